// What a cabinet tells the others about itself, taken from the play state and the settings.
#pragma once

#include <ctime>

#include "APP/Game/Link/Protocol/LinkState.h"

namespace Mode::Link {

void MakeGuestCar(pb::Car& car);

/// In every frame: the player, the car, the attract show and the heart beat.
void ReportPlay(pb::Message& message, std::uint32_t frameNumber);

/// A drive cabinet's devices and updates, or the terminal's settings. They go out when the second has changed, and
/// in every frame of a batch setting; the receivers keep them in between.
void ReportCabinet(pb::Message& message, std::time_t now, bool isNewSecond);

}  // namespace Mode::Link
