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

/// Of a lamp's clip x, y and w: how near a view's eye must be to the lamp for the view to look along the beam. The
/// driver's eye lies about 15 behind the lamps that light the driver's view, the chase camera's about 70 behind the
/// car's and 15 off their axis.
inline constexpr float kNearLamp = 30.0f;

/// Whether a view whose eye is at `eye` looks out from beside the lamp, as the driver's does, so that the beam lights
/// most of what it sees: the eye's clip x, y and w, by the lamp's view-projection, all lie within kNearLamp of 0. A
/// view from further behind and above the car sees the beam light only a small share of its picture.
bool IsNearLamp(const qoMatrix& lamp, const qoVector3& eye);

}  // namespace Game::HeadLightSight
