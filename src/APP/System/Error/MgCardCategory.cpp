/*
 * Ties the magnetic card unit's numbers to their texts. make_error_code joins a number to the one
 * shared category, whose message() searches the table below.
 */
#include "APP/System/Error/MgCardCategory.h"

namespace Sys::Error {
namespace {

// Every enumerator has a row; 612, which is no enumerator, would read "MgCard error".
constexpr Sys::Error::MessageRow kMessages[] = {
    {MgCardError::CardJammed, "MAGNETIC CARD R/W Card Jammed"},
    {MgCardError::Write, "MAGNETIC CARD R/W Write error"},
    {MgCardError::Read, "MAGNETIC CARD R/W Read error"},
    {MgCardError::Disconnect, "MAGNETIC CARD R/W Disconnect"},
    {MgCardError::Printer, "MAGNETIC CARD R/W Printer error"},
    {MgCardError::Wrong, "MAGNETIC CARD R/W Wrong"},
    {MgCardError::BatteryVoltage, "MAGNETIC CARD R/W Battery voltage error"},
};

}  // namespace

detail::MgCardCategory::MgCardCategory() : TableCategory("MgCard", kMessages, "MgCard error") {}

const boost::system::error_category& GetMgCardCategory() {
    // The first call builds it; C++ guards this against concurrent callers.
    static const detail::MgCardCategory category;
    return category;
}

boost::system::error_code make_error_code(MgCardError error) {
    return {static_cast<int>(error), GetMgCardCategory()};
}

}  // namespace Sys::Error
