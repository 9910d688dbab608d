// Keeps the attract shows in step: a cabinet waits at certain screens, for a limited time, until those behind it have
// come as far. At the title all take one cabinet's movie, ranking and seed.
#pragma once

#include "APP/Game/Link/Protocol/LinkState.h"

namespace Mode::Link {

constexpr bool IsAttractState(int state) {
    return IsWithin(state, pb::ModeState_Attract_Event_Wait, pb::ModeState_Attract_Logo);
}

/// Once a frame while the own state is one of those.
void StepAttract(LinkState& link, bool isTimeOver);

}  // namespace Mode::Link
