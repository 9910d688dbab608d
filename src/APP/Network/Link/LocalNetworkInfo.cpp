#include "APP/Network/Link/LocalNetworkInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/udp.hpp>
#include <boost/regex.hpp>
#include <fstream>
#include <optional>

#include "common/ByteReader.h"
#include "platform/Site/SiteSettings.h"

namespace Sys::Net {
namespace {

namespace ip = boost::asio::ip;
using boost::system::error_code;

constexpr char kRouteProbeSetting[] = "route_probe_address";
constexpr char kDefaultRouteProbe[] = "203.0.113.1";
constexpr size_t kRouteBufferBytes = 8192;

class DatagramSocket {
public:
    explicit DatagramSocket(int family, int protocol = 0)
        : m_descriptor(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol)) {}
    ~DatagramSocket() {
        if (IsOpen()) {
            ::close(m_descriptor);
        }
    }
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

struct Route {
    bool isDefault = false;
    uint32_t interfaceIndex = 0;
    uint32_t gateway = 0;
};

error_code LastError() {
    return {errno, boost::system::system_category()};
}

uint32_t ToAddress(const sockaddr& address) {
    return ntohl(std::bit_cast<sockaddr_in>(address).sin_addr.s_addr);
}

std::optional<ifreq> AskInterface(const std::string& name, unsigned long question) {
    ifreq request{};
    name.copy(request.ifr_name, IFNAMSIZ - 1);
    const DatagramSocket socket(AF_INET);
    return ::ioctl(socket.Get(), question, &request) == 0 ? std::optional(request) : std::nullopt;
}

/// Connecting a datagram socket sends nothing, but makes the system choose the route and with it the source address.
bool ReadAddress(LocalNetworkInfo& info) {
    const auto probe = ip::make_address_v4(platform::SiteSetting(kRouteProbeSetting, kDefaultRouteProbe), info.error);
    if (info.error) {
        return false;
    }
    boost::asio::io_context ioService;
    ip::udp::socket socket(ioService);
    socket.open(ip::udp::v4(), info.error);
    if (info.error) {
        return false;
    }
    socket.connect(ip::udp::endpoint(probe, 0), info.error);
    info.address = info.error ? 0 : socket.local_endpoint().address().to_v4().to_uint();
    return !info.error;
}

std::string ReadMacAddress(const std::string& interfaceName) {
    const ifreq answer = AskInterface(interfaceName, SIOCGIFHWADDR).value_or(ifreq{});
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.ifr_hwaddr.sa_data);
    char text[sizeof("000000000000")];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
    return text;
}

void ReadInterface(LocalNetworkInfo& info) {
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0) {
        return;
    }
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(first, ::freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && ToAddress(*entry->ifa_addr) == info.address) {
            info.interfaceName = entry->ifa_name;
            info.netmask = entry->ifa_netmask ? ToAddress(*entry->ifa_netmask) : 0;
            info.macAddress = ReadMacAddress(info.interfaceName);
            return;
        }
    }
}

bool RequestRoutes(const DatagramSocket& socket) {
    static std::atomic<uint32_t> sequence = 0;
    const struct {
        nlmsghdr header;
        rtmsg everything;
    } request{.header = {.nlmsg_len = sizeof(request),
                         .nlmsg_type = RTM_GETROUTE,
                         .nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP,
                         .nlmsg_seq = sequence++,
                         .nlmsg_pid = static_cast<uint32_t>(::getpid())}};
    return ::send(socket.Get(), &request, sizeof(request), 0) >= 0;
}

/// Nothing unless it is an IPv4 route of the main table.
std::optional<Route> ParseRoute(common::ByteReader reader) {
    const auto header = reader.Read<rtmsg>();
    if (header.rtm_family != AF_INET || header.rtm_table != RT_TABLE_MAIN) {
        return std::nullopt;
    }
    Route route{.isDefault = header.rtm_dst_len == 0};
    while (!reader.IsAtEnd()) {
        const auto attribute = reader.Read<rtattr>();
        common::ByteReader value(reader.ReadBytes(attribute.rta_len - sizeof(attribute)));
        reader.Align(RTA_ALIGNTO);
        if (attribute.rta_type == RTA_OIF) {
            route.interfaceIndex = value.Read<uint32_t>();
        } else if (attribute.rta_type == RTA_GATEWAY) {
            route.gateway = value.ReadBigEndian<uint32_t>();
        }
    }
    return route;
}

/// The dump comes in as many datagrams as it takes, with the main table anywhere among the others.
std::optional<std::vector<Route>> ReadRoutes(error_code& error) {
    const DatagramSocket socket(AF_NETLINK, NETLINK_ROUTE);
    if (!socket.IsOpen() || !RequestRoutes(socket)) {
        error = LastError();
        return std::nullopt;
    }
    std::vector<Route> routes;
    for (std::array<uint8_t, kRouteBufferBytes> buffer;;) {
        const ssize_t size = TEMP_FAILURE_RETRY(::recv(socket.Get(), buffer.data(), buffer.size(), 0));
        if (size < 0) {
            error = LastError();
            return std::nullopt;
        }
        common::ByteReader reader(buffer.data(), size);
        do {
            const auto header = reader.Read<nlmsghdr>();
            const common::ByteSpan body = reader.ReadBytes(header.nlmsg_len - sizeof(header));
            if (!reader.IsOk() || header.nlmsg_type == NLMSG_ERROR) {
                return std::nullopt;
            }
            if (header.nlmsg_type == NLMSG_DONE) {
                return routes;
            }
            if (const auto route = ParseRoute(common::ByteReader(body))) {
                routes.push_back(*route);
            }
            if (!(header.nlmsg_flags & NLM_F_MULTI)) {
                return routes;
            }
            reader.Align(NLMSG_ALIGNTO);
        } while (!reader.IsAtEnd());
    }
}

bool ReadGateway(LocalNetworkInfo& info) {
    auto routes = ReadRoutes(info.error);
    if (!routes) {
        return false;
    }
    const uint32_t index = ::if_nametoindex(info.interfaceName.c_str());
    std::erase_if(*routes, [index](const Route& route) { return index == 0 || route.interfaceIndex != index; });
    if (!routes->empty()) {
        const auto found = std::ranges::find_if(*routes, &Route::isDefault);
        info.gateway = found != routes->end() ? found->gateway : 0;
    }
    return true;
}

bool ReadNameServers(LocalNetworkInfo& info, const char* resolverFile) {
    info.nameServers.clear();
    std::ifstream file(resolverFile);
    if (!file) {
        info.error = LastError();
        return false;
    }
    const boost::regex nameServerLine(R"(\s*nameserver\s+(\S+)\s*)", boost::regex::icase);
    for (std::string line; std::getline(file, line);) {
        if (boost::smatch match; boost::regex_match(line, match, nameServerLine)) {
            const ip::address address = ip::make_address(match[1].str(), info.error);
            if (!info.error && address.is_v4()) {
                info.nameServers.push_back(address.to_v4().to_uint());
            }
        }
    }
    return true;
}

}  // namespace

bool GetLocalNetworkInfo(LocalNetworkInfo& info, const char* resolverFile) {
    if (!ReadAddress(info)) {
        return false;
    }
    ReadInterface(info);
    return ReadGateway(info) && ReadNameServers(info, resolverFile);
}

bool IsLocalAddressChanged(const LocalNetworkInfo& info) {
    if (info.interfaceName.empty()) {
        return true;
    }
    const auto answer = AskInterface(info.interfaceName, SIOCGIFADDR);
    return !answer || ToAddress(answer->ifr_addr) != info.address;
}

void ClearLocalNetworkInfo(LocalNetworkInfo& info) {
    info.address = 0;
    info.netmask = 0;
    info.gateway = 0;
    info.nameServers.clear();
}

}  // namespace Sys::Net
