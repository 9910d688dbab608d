// A shop's LAN, out of reach of the host's network: a router with a switch, and an eth0 for each cabinet.
//
//     rig::ShopNetwork shop;                   // before the first thread starts
//     rig::ShopHost& terminal = shop.AddHost();
//     const auto visit = terminal.Enter();     // sockets, threads and rig::Process now belong to the terminal
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "rig/Network/NetworkNamespace.h"

namespace rig {

/// One machine of the shop.
class ShopHost : public NetworkNamespace {
public:
    explicit ShopHost(uint32_t address) : m_address(address) {}

    uint32_t Address() const { return m_address; }  ///< IPv4, in host byte order.
    std::string AddressText() const;

private:
    uint32_t m_address;
};

/// Throws NamespacesUnavailable where the machine does not allow it.
class ShopNetwork {
public:
    static constexpr uint32_t kRouterAddress = 0xC0A80A01;     ///< 192.168.10.1
    static constexpr uint32_t kFirstHostAddress = 0xC0A80A0B;  ///< 192.168.10.11
    static constexpr uint32_t kNetmask = 0xFFFFFF00;

    ShopNetwork();

    /// Everyone's default gateway, and the place for the servers that stand for the outside world. It forwards nothing.
    const ShopHost& Router() const { return m_router; }

    /// Plugs in a machine with the next address, and returns once its link is up.
    ShopHost& AddHost();

    /// Pulls a machine's cable at the switch, or plugs it in again. The machine keeps its address and its routes.
    void SetCable(const ShopHost& host, bool isPluggedIn);

private:
    ShopHost m_router{kRouterAddress};
    std::deque<ShopHost> m_hosts;
};

}  // namespace rig
