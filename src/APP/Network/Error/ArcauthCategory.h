// The category of E-numbers 510 to 519: the authentication with the arcade network has failed.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Arcauth::Error {

enum class ArcauthError {
    NotConfigured = 510,
    Refused = 511,
    TimedOut = 512,
    HostNotFound = 513,
    NoConnection = 514,
    Certificate = 515,
    BadReply = 516,
    BadGameServer = 517,
};

namespace detail {

class ArcauthCategory final : public Sys::Error::TableCategory {
public:
    ArcauthCategory();
};

}  // namespace detail

const boost::system::error_category& GetArcauthCategory();
boost::system::error_code make_error_code(ArcauthError error);

}  // namespace Sys::Arcauth::Error

template <>
struct boost::system::is_error_code_enum<Sys::Arcauth::Error::ArcauthError> : std::true_type {};
