// The scripts of a map's environment, as the tables that data/Course/Info/EnvParamTools.lua answers from.
#pragma once

#include <string>
#include <vector>

#include "tools/Course/Scenery/ClipLists.h"
#include "tools/Course/Scenery/Palette.h"
#include "tools/Course/Scenery/Region.h"

namespace scenery {

/// A stretch of road in the open where the stage effects show: a glowing ring over it, lanterns that travel along it
/// and fireworks beside it, each an effect set of its own. One in each area that is long enough.
struct EffectSpot {
    int number = 0;  ///< From 1, in the sets' names.
    const course::Area* area = nullptr;
    int middle = 0;  ///< The cut under the ring.
    int first = 0;   ///< The stretch's first and last cuts, where the sets are asked for.
    int last = 0;
};

std::vector<EffectSpot> FindEffectSpots(const Region& region);
/// The names of a spot's three sets, as in "SET_EF_Halo_001".
std::string GetSpotSetName(const char* kind, const EffectSpot& spot);

inline constexpr const char* kHaloSet = "SET_EF_Halo_";
inline constexpr const char* kLanternSet = "SET_RR_Lantern_";
inline constexpr const char* kFireworksSet = "SET_FW_Sky_";

std::string WritePlan(const Region& region);
std::string WriteStages(const Region& region);
std::string WriteTunnels(const Region& region);
std::string WriteShadows(const Region& region);
/// The stage effects' polygons, the tunnels' and those of the clip zones.
std::string WriteEffects(const Region& region, const std::vector<ClipZone>& zones);
std::string WriteFog(const Region& region, const Look& look);

}  // namespace scenery
