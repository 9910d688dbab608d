// The category of the E-numbers from 2401 on: what belongs to no other.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Error {

enum class OtherError {
    RevisionMismatch = 2401,
    DuplicateTerminal = 2402,
    DuplicateBoardId = 2403,
    EventModeConnection = 2404,
    TouchPanel = 2405,
    SaveDataLost = 2406,  ///< Every copy of a saved record was damaged.
};

namespace detail {

class OtherCategory final : public Sys::Error::TableCategory {
public:
    OtherCategory();
};

}  // namespace detail

const boost::system::error_category& GetOtherCategory();
boost::system::error_code make_error_code(OtherError error);

}  // namespace Sys::Error

template <>
struct boost::system::is_error_code_enum<Sys::Error::OtherError> : std::true_type {};
