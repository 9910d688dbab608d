#include "rig/Network/ShopNetwork.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <thread>

namespace rig {
namespace {

constexpr std::chrono::seconds kLinkTimeout(30);
constexpr std::chrono::milliseconds kPollInterval(1);

/// The name of the switch port that the host's cable goes into.
std::string PortOf(const ShopHost& host) {
    return "port" + std::to_string(host.Address() & ~ShopNetwork::kNetmask);
}

std::string WithPrefixLength(const ShopHost& host) {
    return host.AddressText() + "/" + std::to_string(std::popcount(ShopNetwork::kNetmask));
}

bool IsLinkUp(const ShopHost& host, const std::string& interface) {
    const auto visit = host.Enter();
    ifreq request{};
    interface.copy(request.ifr_name, IFNAMSIZ - 1);
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const bool isUp = ::ioctl(socket, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING);
    ::close(socket);
    return isUp;
}

/// The kernel notices a carrier some time after the command, and drops frames until it has.
void AwaitLink(const ShopHost& host, const std::string& interface) {
    const auto deadline = std::chrono::steady_clock::now() + kLinkTimeout;
    while (!IsLinkUp(host, interface)) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("The link of " + interface + " at " + host.AddressText() + " does not come up.");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

std::string ShopHost::AddressText() const {
    const in_addr address{htonl(m_address)};
    char text[INET_ADDRSTRLEN];
    return ::inet_ntop(AF_INET, &address, text, sizeof(text));
}

ShopNetwork::ShopNetwork() {
    // A fixed hardware address, or the switch would take that of whichever port has the lowest, and change it.
    m_router.Configure({"link add switch address 02:00:00:00:00:01 type bridge mcast_snooping 0",
                        "address add " + WithPrefixLength(m_router) + " dev switch", "link set switch up"});
}

ShopHost& ShopNetwork::AddHost() {
    ShopHost& host = m_hosts.emplace_back(kFirstHostAddress + static_cast<uint32_t>(m_hosts.size()));
    m_router.Configure({"link add " + PortOf(host) + " master switch type veth peer name eth0 netns " + host.Path()});
    host.Configure({"address add " + WithPrefixLength(host) + " broadcast + dev eth0", "link set eth0 up",
                    "route add default via " + m_router.AddressText()});
    SetCable(host, true);
    return host;
}

void ShopNetwork::SetCable(const ShopHost& host, bool isPluggedIn) {
    m_router.Configure({"link set " + PortOf(host) + (isPluggedIn ? " up" : " down")});
    if (isPluggedIn) {
        AwaitLink(host, "eth0");
        AwaitLink(m_router, PortOf(host));
        AwaitLink(m_router, "switch");
    }
}

}  // namespace rig
