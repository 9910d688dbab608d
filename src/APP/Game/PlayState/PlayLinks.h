// What the play state needs of the parts that are built on top of it. The start-up code fills it in
// (GameInfo::GetLinks); whatever is left as it is does nothing. Main thread only.
#pragma once

#include <functional>

#include "APP/Game/PlayState/Records/CabinetRecords.h"

namespace boost::system {
class error_code;
}

namespace k529::protobuf {
class GhostCar;
}

namespace rk {
struct SConfigCarInfo;
}

namespace Mode {

struct PlayLinks {
    /// The linked-play manager: how many cabinets take part in the versus race.
    std::function<int()> getVersusCount = [] { return 0; };

    /// The linked-play manager: tells the other cabinets whether this one may be challenged (Vs_Allow or Vs_Deny).
    std::function<void(bool allow)> sendVersusState = [](bool) {};

    /// The car display's getCarShapeInfo. `shape` arrives with the car's type and the standard tyre positions.
    std::function<void(rk::SConfigCarInfo& shape, int carId, int aero, bool tireOption)> getCarShapeInfo =
        [](rk::SConfigCarInfo&, int, int, bool) {};

    /// The default-ghost manager: a random ghost of the level.
    std::function<void(k529::protobuf::GhostCar& ghost, int level)> pickDefaultGhost = [](k529::protobuf::GhostCar&,
                                                                                          int) {};

    /// The maker-service client.
    std::function<VantuStatus()> getVantuStatus = [] { return VantuStatus(); };

    /// Those who keep a player's state of their own: SetDefault has begun a new play.
    std::function<void()> onNewPlay = [] {};

    /// The error window.
    std::function<void(const boost::system::error_code&)> showError = [](const boost::system::error_code&) {};
};

}  // namespace Mode
