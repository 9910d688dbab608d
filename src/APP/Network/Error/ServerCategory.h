// The category of E-numbers 520 to 529: the game server cannot be reached, or refuses a request.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Server::Error {

enum class ServerError {
    Device = 520,
    NotAuthenticated = 521,
    TimedOut = 522,
    HostNotFound = 523,
    Refused = 524,
};

namespace detail {

class ServerCategory final : public Sys::Error::TableCategory {
public:
    ServerCategory();
};

}  // namespace detail

const boost::system::error_category& GetServerCategory();
boost::system::error_code make_error_code(ServerError error);

}  // namespace Sys::Server::Error

template <>
struct boost::system::is_error_code_enum<Sys::Server::Error::ServerError> : std::true_type {};
