/*
 * Supplies the texts for errors outside the other categories. An OtherError becomes a code by way
 * of make_error_code, and the code's message() is looked up in the rows below.
 */
#include "APP/System/Error/OtherCategory.h"

namespace Sys::Error {
namespace {

constexpr Sys::Error::MessageRow kMessages[] = {
    {OtherError::RevisionMismatch, "Revision mismatcｈ"},
    {OtherError::DuplicateTerminal, "Duplicate TRELVO Terminal error"},
    {OtherError::DuplicateBoardId, "Duplicate Board ID error"},
    {OtherError::EventModeConnection, "Event Mode Connection error"},
    {OtherError::TouchPanel, "Touchpanel error"},
    {OtherError::SaveDataLost, "Save data lost"},
};

}  // namespace

detail::OtherCategory::OtherCategory() : TableCategory("Other", kMessages, "Other error") {}

const boost::system::error_category& GetOtherCategory() {
    // One object for the whole program, since codes of two instances would not be equal.
    static const detail::OtherCategory category;
    return category;
}

boost::system::error_code make_error_code(OtherError error) {
    return {static_cast<int>(error), GetOtherCategory()};
}

}  // namespace Sys::Error
