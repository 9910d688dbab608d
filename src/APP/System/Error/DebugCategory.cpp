#include "APP/System/Error/DebugCategory.h"

namespace Sys::Error {
namespace {

constexpr MessageRow kMessages[] = {
    {static_cast<int>(DebugError::BadRequest), "400 Bad Request"},
    {static_cast<int>(DebugError::Forbidden), "403 Forbidden"},
    {static_cast<int>(DebugError::NotFound), "404 Not Found"},
    {static_cast<int>(DebugError::LengthRequired), "411 Length Required"},
    {static_cast<int>(DebugError::RequestEntryTooLarge), "413 Request Entry Too Large"},
    {static_cast<int>(DebugError::NotImplemented), "501 Not Implemented"},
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
