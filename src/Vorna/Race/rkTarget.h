// Sets up the opponent of a target race from its recorded trail.
#pragma once

#include "Vorna/Race/rkRivals.h"

namespace rk {

/// Adds the ghost of the set-up's trail. Without a trail, or with one that does not fit the race, it adds nothing.
void AddTargetGhost(const SConfig& config, ERegion region, CRivals& rivals);

}  // namespace rk
