/*
 * Builds the simulated shop around the test's process and steps the network through its start-up
 * check. The constructor equips the cabinet, then starts the server and the monitor; Start writes
 * the site settings, issues the cabinet's certificate and initializes the network, and Settle
 * polls until the check ends.
 */
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"

#include "platform/Site/SiteSettings.h"
#include "tests/Support/TestSupport.h"

namespace test {
namespace {

constexpr std::uint16_t kServerPort = 8443;
constexpr int kCabinetCount = 5;

}  // namespace

NetworkedCabinet::NetworkedCabinet() {
    authority.EquipCabinet(directory.Path(), {}, kTerminalSerial);
    RestartServer();
    m_monitor.Start();
    Sys::Monitor::Queues::Unlink();  // Or a test that crashes would leave them behind, using up the quota.
}

NetworkedCabinet::~NetworkedCabinet() {
    // Runs before the members are destroyed, so the network stops while the server, queues and
    // monitor still exist.
    Sys::Network::Finalize();
}

void NetworkedCabinet::RestartServer(rig::GameServerSettings settings) {
    settings.directory = directory.Path() / "server";
    settings.host = shop.Router().AddressText();
    settings.port = kServerPort;
    // The server is built and started during a visit to the router, whose address it listens on;
    // the visit ends with this function.
    const auto visit = shop.Router().Enter();
    // emplace destroys the old server before it builds the new one, so the same port can be used
    // again.
    server.emplace(authority, std::move(settings));
    server->Start();
}

Sys::Network::StatusWords NetworkedCabinet::Start(const std::string& serial, const Sys::Net::Parts& parts,
                                                  const std::string& siteSettings) {
    WriteFile(platform::kSiteSettingsFile, server->GetSiteSettings() + siteSettings);
    authority.IssueCabinet(directory.Path(), serial);
    if (!Sys::Network::Initialize(kCabinetCount, parts)) {
        throw std::runtime_error("the network did not initialize");
    }
    Sys::Network::Start(serial);
    return Settle();
}

Sys::Network::StatusWords NetworkedCabinet::Settle() {
    Sys::Network::StatusWords words{};
    // The condition does the work: each evaluation takes one step of the check, and the last
    // step's words are returned.
    const bool hasSettled = WaitUntil([&] {
        Sys::Network::CheckNetwork(words);
        return !Sys::Network::IsChecking();
    });
    if (!hasSettled) {
        throw std::runtime_error("the network is still checking");
    }
    return words;
}

}  // namespace test
