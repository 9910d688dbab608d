// The race library's tables of each area, derived from the road's geometry. Millimetres, as the library has them.
#pragma once

#include "Vorna/Course/rkArea.h"
#include "tools/Course/Network.h"

#include <vector>

namespace course {

/// Each table but the walls ends with the entry that reaches the end of the area.
struct RaceTables {
    float branchPointAz = 0.0f;
    float guidePointAz = 0.0f;
    std::vector<rk::SSection> sections;
    std::array<std::vector<rk::SEdgeZone>, 2> edgeZones;
    std::array<std::vector<rk::SLateralZone>, 2> lateralZones;
    std::vector<rk::SMarkerPoint> markers;
    std::array<std::vector<rk::SValueRange>, 2> sideRanges;
    std::vector<rk::SSpeedProfile> speedProfile;
    std::vector<rk::STrafficEntry> traffic;
    std::vector<rk::SIndexEntry> trafficPoints;
    std::vector<rk::SValueRange> flagRanges;
    std::vector<rk::SKindRange> kindRanges;
    std::array<std::vector<rk::SValueRange>, 2> valueRanges;
    std::vector<rk::SMark> marks;
    std::vector<rk::SWallOutline> walls;
};

inline float ToMillimetres(double metres) {
    return static_cast<float>(metres * rk::kMetre);
}

/// Indexed by area id.
std::vector<RaceTables> BuildRaceTables(const AreaTable& areas);

}  // namespace course
