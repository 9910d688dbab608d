// Enters plays into the operator's bookkeeping. A race is counted once, however often it is reported.
#pragma once

#include "APP/Game/PlayState/Records/ModeId.h"

namespace Mode {

void CountRace(PlayMode mode);
void CountEventRace();

/// A car was created. That counts here only after a guest's race; the menus count the cars as such.
void CountRegistration();

}  // namespace Mode
