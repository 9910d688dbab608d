// The player car's four tyres as one: how far they slip, and the force that the slip earns.
#pragma once

#include "Vorna/Base/rkCurves.h"

namespace rk {

struct STyreTable {
    float fLowSpeed = 1.0f;  ///< mm/s. Slip fades out below it, where it would be all noise.
    // Each force is the product of a table over the slip angle (in quarter turns) and one over the slip ratio.
    SPointTable lateralByAngle;
    SPointTable lateralByRatio;
    SPointTable longitudinalByAngle;
    SPointTable longitudinalByRatio;
    float fLateralScale = 1.0f;
    float fLongitudinalScale = 1.0f;
};

struct STyreSlip {
    Angle nAngle = 0;  ///< Positive when the car travels to the right of where it points.
    bool bForward = true;
    float fRatio = 0.0f;  ///< -1 for spinning wheels, 1 for locked ones.
    float fLoad = 0.0f;
};

/// In car axes: x to the right, z backwards.
struct STyreForce {
    float fLateral = 0.0f;
    float fVertical = 0.0f;
    float fLongitudinal = 0.0f;
};

/// The travel angle is atan2(vx, vz) in car axes; the wheel and ground speeds are positive forwards.
STyreSlip TireSlip(const STyreTable& tyre, Angle travelAngle, float speed, float wheelSpeed, float groundSpeed,
                   float load);
STyreForce TireForce(const STyreTable& tyre, const STyreSlip& slip);

}  // namespace rk
