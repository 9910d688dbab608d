#include "APP/Main/Game/GameLoop.h"

#include "APP/Network/Download/Downloader.h"
#include "APP/Network/Relay/Proxy.h"
#include "APP/Network/Store/Log.h"

namespace Sys {
namespace {

Net::Parts MakeNetworkParts() {
    Net::Parts parts;
    parts.relay = std::make_shared<Net::Proxy>();
    parts.downloader = std::make_shared<Net::Downloader>();
    parts.log = std::make_shared<Net::Log>();
    return parts;
}

}  // namespace

CabinetParts MakeGameParts() {
    return {.makeLoop = [] { return std::make_unique<GameLoop>(); }, .makeNetworkParts = MakeNetworkParts};
}

}  // namespace Sys
