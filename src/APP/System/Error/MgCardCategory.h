// The category of the magnetic card unit's E-numbers.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Error {

// The numbers have gaps, 605 to 610 and 612, so they cannot serve as an index into the message
// table.
enum class MgCardError {
    CardJammed = 602,
    Write = 603,
    Read = 604,
    Disconnect = 611,
    Printer = 613,
    Wrong = 614,
    BatteryVoltage = 615,
};

namespace detail {

class MgCardCategory final : public Sys::Error::TableCategory {
public:
    MgCardCategory();
};

}  // namespace detail

const boost::system::error_category& GetMgCardCategory();
boost::system::error_code make_error_code(MgCardError error);

}  // namespace Sys::Error

// Lets a plain enumerator such as MgCardError::Read convert to an error code.
template <>
struct boost::system::is_error_code_enum<Sys::Error::MgCardError> : std::true_type {};
