#include "APP/Main/Game/GameLoop.h"

#include "APP/Game/Effect/Race/RaceEffects.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Main/Links/EventSceneLinks.h"
#include "APP/Main/Links/MenuScreenInstall.h"
#include "APP/Network/Download/Downloader.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/Network/MakerService/Manager/NetworkPart.h"
#include "APP/Network/Relay/Proxy.h"
#include "APP/Network/Store/Log.h"

namespace Sys {
namespace {

Net::Parts MakeNetworkParts() {
    Net::Parts parts;
    // What the shop's cabinets cannot reach, the terminal cannot either: its heart beat tells them so at once. What the
    // relay then answers itself, stale copies among them, leaves the terminal offline until the server answers a
    // forwarded request again. A server that fails a request with an error of its own only takes its requester
    // offline.
    parts.relay =
        std::make_shared<Net::Proxy>(Net::RelaySettings{.onServerResult = [](const boost::system::error_code& error) {
            Mode::GameInfo& game = Mode::GameInfo::GetInstance();
            game.GetNetworkStatus().SetServerAway(error.failed());
            if (error.category() == Server::Error::GetServerCategory()) {
                game.SetNetworkError(error);
            }
        }});
    parts.downloader = std::make_shared<Net::Downloader>();
    parts.log = std::make_shared<Net::Log>();
    parts.makerService = Vantu::MakeNetworkPart();
    return parts;
}

}  // namespace

CabinetParts MakeGameParts() {
    // Also for the loops that replace the GameLoop.
    RaceEffects::Install();
    EventSceneLinks::Install();
    InstallMenuScreens();
    return {.makeLoop = [] { return std::make_unique<GameLoop>(); },
            .makeNetworkParts = MakeNetworkParts,
            .initializeMakerService = [] { Vantu::Manager::Initialize(); },
            .finalizeMakerService = Vantu::Manager::Finalize};
}

}  // namespace Sys
