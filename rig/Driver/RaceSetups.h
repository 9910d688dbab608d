// Ready-made set-ups for races without the game around them: an untuned automatic car, played with a card.
#pragma once

#include "Vorna/vorna.h"

namespace rig {

rk::SConfig TimeAttackSetup(int stage);
/// Reads the number of rivals from the story text under the working directory.
rk::SConfig StorySetup(int episode);
/// Against the CPU, recording the run.
rk::SConfig TargetSetup(int ramp);
/// Without linked cabinets.
rk::SConfig BattleSetup(int ramp, float distance);

}  // namespace rig
