/*
 * Reduces the motion of the tyres to a slip angle and a slip ratio, then looks up the forces for
 * them. The slip carries its load and rolling direction along, so the second step needs nothing
 * but the tables and the slip.
 */
#include "Vorna/Car/Model/rkTyre.h"

#include <cmath>

namespace rk {

STyreSlip TireSlip(const STyreTable& tyre, Angle travelAngle, float speed, float wheelSpeed, float groundSpeed,
                   float load) {
    STyreSlip slip;
    slip.fLoad = load;
    // The wheels decide the direction if they turn; locked wheels take it from the ground.
    slip.bForward = wheelSpeed != 0.0f ? wheelSpeed > 0.0f : groundSpeed >= 0.0f;

    const float wheel = std::abs(wheelSpeed);
    // Ground moving against the wheels counts as standing still, which gives full wheelspin.
    const float ground = std::max(slip.bForward ? groundSpeed : -groundSpeed, 0.0f);
    // Wheels at 8000 over ground at 10000 give 0.2. The low speed as least divisor shrinks the
    // ratio near standstill.
    slip.fRatio = (ground - wheel) / std::max({wheel, ground, tyre.fLowSpeed});

    const float fade = std::min(std::abs(speed) / tyre.fLowSpeed, 1.0f);
    slip.nAngle = static_cast<Angle>(FoldAngle(travelAngle) * kQuarterTurn * fade);
    return slip;
}

STyreForce TireForce(const STyreTable& tyre, const STyreSlip& slip) {
    // The tables see only the size of the angle; its sign picks the side of the lateral force
    // below.
    const float angle = std::abs(slip.nAngle) / static_cast<float>(kQuarterTurn);
    const float lateral = Table2D(tyre.lateralByAngle, tyre.lateralByRatio, angle, slip.fRatio);
    const float longitudinal = Table2D(tyre.longitudinalByAngle, tyre.longitudinalByRatio, angle, slip.fRatio);
    return {
        .fLateral = (slip.nAngle > 0 ? -lateral : lateral) * slip.fLoad * tyre.fLateralScale,
        .fVertical = slip.fLoad,
        .fLongitudinal = (slip.bForward ? longitudinal : -longitudinal) * slip.fLoad * tyre.fLongitudinalScale,
    };
}

}  // namespace rk
