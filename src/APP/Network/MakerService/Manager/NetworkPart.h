// The manager as the network core drives it: the board's and the shop's settings, the cycle, and the game server that
// the service names.
#pragma once

#include <memory>

#include "APP/Network/Core/Parts.h"

namespace Sys::Vantu {

/// Calls the manager's instance; without one it does nothing and reads as idle.
std::shared_ptr<Net::MakerServicePart> MakeNetworkPart();

}  // namespace Sys::Vantu
