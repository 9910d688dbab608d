// The cabinet's own place in the network, as the operating system has it. Calls on one record must not overlap.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace Sys::Net {

/// Addresses are IPv4, in host byte order.
struct LocalNetworkInfo {
    boost::system::error_code error;  ///< Of the last step that has one; a bad name server sets it without failing.
    std::string interfaceName;        ///< The interface that leads to the outside.
    uint32_t address = 0;
    uint32_t netmask = 0;
    uint32_t gateway = 0;  ///< Of the interface's default route.
    std::vector<uint32_t> nameServers;
    std::string macAddress = "000000000000";
};

/// Fills the record: the address, the interface, the gateway, then the name servers. False when a step fails, and the
/// later fields then keep their values; without a route to the outside the address becomes 0. Nothing is sent.
bool GetLocalNetworkInfo(LocalNetworkInfo& info, const char* resolverFile = "/etc/resolv.conf");

/// Whether the record's interface is unknown, or no longer has the record's address. Cheap enough to poll.
bool IsLocalAddressChanged(const LocalNetworkInfo& info);

/// Forgets the addresses. The interface's name and hardware address stay, and so does the error.
void ClearLocalNetworkInfo(LocalNetworkInfo& info);

}  // namespace Sys::Net
