// The models of a stretch of road.
#pragma once

#include "APP/Game/Course/Environment/StreetLampManager.h"
#include "tools/Course/Scenery/Region.h"
#include "tools/Course/Scenery/Shape.h"

namespace scenery {

struct Roadway {
    Shape deck;       ///< Surface, barriers, tunnels and supports.
    Shape furniture;  ///< Lamps and signs.
    std::vector<Game::StreetLamp> lamps;
};

Roadway BuildRoadway(const Region& region, const Stretch& stretch, const Look& look);

/// Whether the segment from that cut to the next lies in a tunnel.
bool IsInTunnel(const course::Area& area, int cut);

/// Metres by which a tunnel's footprint reaches beyond the road's edges and below its surface.
inline constexpr double kTunnelFootprintMargin = 0.5;

}  // namespace scenery
