#include "APP/Network/Error/ServerCategory.h"

namespace Sys::Server::Error {
namespace {

constexpr Sys::Error::MessageRow kMessages[] = {
    {static_cast<int>(ServerError::Device), "ERROR DEVICE"},
    {static_cast<int>(ServerError::NotAuthenticated), "ERROR AUTH NG"},
    {static_cast<int>(ServerError::TimedOut), "ERROR DNS TIMEOUT"},
    {static_cast<int>(ServerError::HostNotFound), "ERROR DNS HOST NOTFOUND"},
    {static_cast<int>(ServerError::Refused), "ERROR SERVER NG"},
};

}  // namespace

detail::ServerCategory::ServerCategory() : TableCategory("Server", kMessages, "ERROR") {}

const boost::system::error_category& GetServerCategory() {
    static const detail::ServerCategory category;
    return category;
}

boost::system::error_code make_error_code(ServerError error) {
    return {static_cast<int>(error), GetServerCategory()};
}

}  // namespace Sys::Server::Error
