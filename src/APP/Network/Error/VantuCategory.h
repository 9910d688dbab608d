// The category of E-numbers 530 to 549: failures of the maker's network service.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Vantu::Error {

enum class VantuError {
    RouterTimedOut = 530,
    RouterNotFound = 531,
    TimedOut = 532,
    HostNotFound = 533,
    Refused = 534,
    AuthTimedOut = 535,
    RouterRegistration = 536,
    Board = 537,
};

namespace detail {

class VantuCategory final : public Sys::Error::TableCategory {
public:
    VantuCategory();
};

}  // namespace detail

const boost::system::error_category& GetVantuCategory();
boost::system::error_code make_error_code(VantuError error);

}  // namespace Sys::Vantu::Error

template <>
struct boost::system::is_error_code_enum<Sys::Vantu::Error::VantuError> : std::true_type {};
