// How the steering wheel turns the car. There are no front tyres: the wheel asks for a yaw rate, the slip angle takes
// some of it back, and the difference to the present yaw rate becomes a torque.
#pragma once

#include <array>

#include "Vorna/Base/rkCurves.h"

namespace rk {

struct SSteeringTable {
    /// Over the slip angle from nothing to a quarter turn.
    using AngleTable = std::array<float, 31>;

    SLineTable lockBySpeed;      ///< The wheel's authority grows from walking pace...
    SLineTable lockByHighSpeed;  ///< ...and is trimmed again on fast roads.
    AngleTable aAlign{};         ///< Turns the nose back towards the direction of travel.
    AngleTable aCatch{};         ///< Joins in only when a slide threatens to become a spin.
    AngleTable aResponse{};      ///< Torque for each rad/s of missing yaw rate.
    SLineTable yawRateBySpeed;   ///< rad/s for a demand of 1.
    float fAlignGain = 1.0f;
    float fCatchGain = 1.0f;
    float fBodySlipGain = 0.0f;   ///< Demand for each degree of body slip: helps the car into a bend.
    float fWheelspinGain = 0.0f;  ///< Extra yaw rate under full wheelspin.
};

struct SSteeringInput {
    float fResponse = 0.0f;  ///< The wheel, -1..1, positive to the left.
    float fYawRate = 0.0f;   ///< rad/s, positive to the left.
    Angle nSlipAngle = 0;
    float fSpeed = 0.0f;      ///< mm/s.
    float fBodySlip = 0.0f;   ///< Degrees.
    float fScale = 1.0f;      ///< The car's steering scale.
    float fWheelspin = 0.0f;  ///< 0..1.
};

/// The yaw torque that the steering asks for.
float CombinedForce(const SSteeringTable& table, const SSteeringInput& input);

/// The wheel's response: rises with the given gain and bends into the limit by full lock.
float SteerCurve(float steering, float gain, float limit);

}  // namespace rk
