// The category of E-numbers 500 to 509: failures of the shop's own network.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Net::Error {

enum class NetworkError {
    RouterDisconnected = 501,
    RouterMismatch = 502,
    NoAddress = 503,
    WrongAddress = 504,
    Disconnected = 505,
};

namespace detail {

class NetworkCategory final : public Sys::Error::TableCategory {
public:
    NetworkCategory();
};

}  // namespace detail

const boost::system::error_category& GetNetworkCategory();

/// Lets a NetworkError be assigned to, and compared with, an error code.
boost::system::error_code make_error_code(NetworkError error);

}  // namespace Sys::Net::Error

template <>
struct boost::system::is_error_code_enum<Sys::Net::Error::NetworkError> : std::true_type {};
