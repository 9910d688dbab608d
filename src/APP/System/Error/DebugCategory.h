// The category of E-numbers 1 to 99: failures that concern developers rather than operators.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Error {

enum class DebugError {
    General = 1,
    BadRequest = 2,
    Forbidden = 3,
    NotFound = 4,
    LengthRequired = 5,
    RequestEntryTooLarge = 6,
    NotImplemented = 7,
};

namespace detail {

class DebugCategory final : public TableCategory {
public:
    DebugCategory();
};

}  // namespace detail

const boost::system::error_category& GetDebugCategory();

/// Lets a DebugError be assigned to, and compared with, an error code.
boost::system::error_code make_error_code(DebugError error);

}  // namespace Sys::Error

template <>
struct boost::system::is_error_code_enum<Sys::Error::DebugError> : std::true_type {};
