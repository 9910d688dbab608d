/*
 * Maps developer errors to texts that mostly read as HTTP status lines, through one shared
 * category object.
 */
#include "APP/System/Error/DebugCategory.h"

namespace Sys::Error {
namespace {

// The number in a text is not the code's value: BadRequest has the value 2 and reads 400. General
// has no row, so it answers "Debug error".
constexpr MessageRow kMessages[] = {
    {DebugError::BadRequest, "400 Bad Request"},
    {DebugError::Forbidden, "403 Forbidden"},
    {DebugError::NotFound, "404 Not Found"},
    {DebugError::LengthRequired, "411 Length Required"},
    {DebugError::RequestEntryTooLarge, "413 Request Entry Too Large"},
    {DebugError::NotImplemented, "501 Not Implemented"},
};

}  // namespace

detail::DebugCategory::DebugCategory() : TableCategory("Debug", kMessages, "Debug error") {}

const boost::system::error_category& GetDebugCategory() {
    static const detail::DebugCategory category;
    return category;
}

boost::system::error_code make_error_code(DebugError error) {
    return {static_cast<int>(error), GetDebugCategory()};
}

}  // namespace Sys::Error
