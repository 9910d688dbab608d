// The maker service's manager as the modes see it: its status in the play state, and the start-up's update client.
#pragma once

#include <memory>

#include "APP/Game/PlayState/Records/CabinetRecords.h"
#include "APP/Mode/StartUp/UpdateClient.h"

namespace Mode {

VantuStatus ReadVantuStatus();

std::shared_ptr<UpdateClient> MakeVantuUpdateClient();

}  // namespace Mode
