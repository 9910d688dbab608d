#include "APP/Network/Error/NetworkCategory.h"

namespace Sys::Net::Error {
namespace {

constexpr Sys::Error::MessageRow kMessages[] = {
    {static_cast<int>(NetworkError::RouterDisconnected), "Content Router Disconnect"},
    {static_cast<int>(NetworkError::RouterMismatch), "Content Router mismach"},
    {static_cast<int>(NetworkError::NoAddress), "Not get IP address"},
    {static_cast<int>(NetworkError::WrongAddress), "IP Address error"},
    {static_cast<int>(NetworkError::Disconnected), "Network disconnection error"},
};

}  // namespace

detail::NetworkCategory::NetworkCategory() : TableCategory("Network", kMessages, "Network error") {}

const boost::system::error_category& GetNetworkCategory() {
    static const detail::NetworkCategory category;
    return category;
}

boost::system::error_code make_error_code(NetworkError error) {
    return {static_cast<int>(error), GetNetworkCategory()};
}

}  // namespace Sys::Net::Error
