// Whether a view can see the player's head-light beam on the course. The course's programs light a point only in
// front of a lamp, inside its square and nearer than the beam reaches; a view whose whole frustum lies beyond one of
// those bounds of each lamp, such as the rear-view mirror's, is drawn with the programs' lean forms, which leave the
// beam's reads out and draw the same picture.
#pragma once

#include "engine/Math/Types.h"

namespace Game::HeadLightSight {

/// Of a lamp's clip w: where the programs' beam has faded to nothing.
inline constexpr float kBeamReach = 1000.0f;

/// Whether the lamp, by its view-projection, can light any point that the view-projection's frustum holds (points as
/// rows for both). False only where the frustum's eight corners all lie beyond one bound of the beam: behind the lamp,
/// beyond its reach or outside one side of its square. A view-projection that has no inverse can light anything.
bool CanLight(const qoMatrix& lamp, const qoMatrix& viewProjection);

}  // namespace Game::HeadLightSight
