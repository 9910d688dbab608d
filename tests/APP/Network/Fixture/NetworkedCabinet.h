// Makes the test's own process a cabinet in a shop, with a game server and a monitor whose tools are simulated.
//
//     test::NetworkedCabinet cabinet;    // before the first thread; the working directory is now a scratch one
//     cabinet.Start();                   // Sys::Network is initialized, checked and authenticated
#pragma once

#include <atomic>
#include <optional>

#include "APP/Network/Core/Network.h"
#include "APP/Network/Core/Parts.h"
#include "APP/System/Monitor/Client.h"
#include "APP/System/Monitor/Queues.h"
#include "APP/System/Monitor/Server.h"
#include "platform/Tools/SimulatedRunner.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Host/Paths.h"
#include "rig/Network/ShopNetwork.h"
#include "rig/Server/GameServer.h"

namespace test {

inline constexpr char kDriveSerial[] = "280810000001";
inline constexpr char kTerminalSerial[] = "280811000002";
inline constexpr char kRelaySerial[] = "280819000003";

class NetworkedCabinet {
public:
    NetworkedCabinet();
    ~NetworkedCabinet();

    /// Replaces the game server, keeping its database and port. The settings' directory, host and port are filled in.
    void RestartServer(rig::GameServerSettings settings = {});

    /// Initializes the network afresh with these further lines in site.conf, starts it, and answers Settle().
    Sys::Network::StatusWords Start(const std::string& serial = kDriveSerial, const Sys::Net::Parts& parts = {},
                                    const std::string& siteSettings = {});

    /// Steps the network until it is no longer checking. Throws when that never happens.
    Sys::Network::StatusWords Settle();

    rig::ScratchDirectory directory;
    rig::ShopNetwork shop;
    rig::ShopHost& host = shop.AddHost();
    rig::CertificateAuthority authority;
    std::optional<rig::GameServer> server;
    std::shared_ptr<platform::SimulatedRunner> tools = std::make_shared<platform::SimulatedRunner>();
    std::atomic<bool> hasMonitorEnded = false;

private:
    rig::NetworkNamespace::Visit m_visit = host.Enter();
    Sys::Monitor::Queues m_queues;
    Sys::Monitor::Client m_client;  ///< Keeps the queues open for every Initialize.
    Sys::Monitor::Server m_monitor{{.runner = tools, .terminate = [this] { hasMonitorEnded = true; }}};
};

}  // namespace test
