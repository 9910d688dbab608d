/*
 * Turns the steering input and the car's slip into a yaw torque, and shapes a raw wheel position
 * into a limited response. The torque comes from a chain: a demand is built from the wheel and the
 * slip, scaled to a target yaw rate, and compared with the present one. Nothing is stored between
 * calls.
 */
#include "Vorna/Car/Model/rkSteeringSystem.h"

#include <cmath>

namespace rk {
namespace {

// A standing car does not turn on the spot.
constexpr float kFadeInSpeed = 150.0f;
constexpr float kFullSpeed = 6150.0f;

float Square(float x) {
    return x * x;
}

}  // namespace

float CombinedForce(const SSteeringTable& table, const SSteeringInput& input) {
    const float lock =
        LinearByMagnitude(table.lockBySpeed, input.fSpeed) * LinearByMagnitude(table.lockByHighSpeed, input.fSpeed);
    const float demand = lock * input.fResponse * input.fScale + input.fBodySlip * table.fBodySlipGain -
                         FoldedAngleTable(table.aAlign, input.nSlipAngle, table.fAlignGain) -
                         FoldedAngleTable(table.aCatch, input.nSlipAngle, table.fCatchGain);
    const float yawRate = LinearByMagnitude(table.yawRateBySpeed, input.fSpeed) * demand *
                          (input.fWheelspin * table.fWheelspinGain + 1.0f) *
                          Ramp(input.fSpeed, kFullSpeed, kFadeInSpeed);
    // The torque is proportional to the yaw rate still missing, so it changes sign and holds the
    // car back once it turns faster than asked.
    return (yawRate - input.fYawRate) * UnitTable(table.aResponse, std::abs(FoldAngle(input.nSlipAngle)));
}

float SteerCurve(float steering, float gain, float limit) {
    constexpr float kSteepReach = 0.6666667f;
    constexpr float kLinearReach = 0.99f;
    const float reach = limit / gain;  // Where the straight line would meet the limit.
    const float amount = std::abs(steering);

    float response = gain * amount;
    if (reach < kSteepReach) {
        if (amount >= 0.5f * reach) {
            // A parabola that leaves the line at half the reach and touches the limit at one and a
            // half times the reach, which is below full lock here. With gain 2 and limit 1 the
            // reach is 0.5: 0.25 gives 0.5, 0.5 gives 0.875, and 0.75 or more gives 1.
            response = limit - 0.5f * limit * Square(std::max(1.5f - amount / reach, 0.0f));
        }
    } else if (reach < kLinearReach && amount >= 2.0f * reach - 1.0f) {
        // Here the bend starts later and meets the limit exactly at full lock. With gain 1 and
        // limit 0.8 it starts at 0.6, where both pieces give 0.6. The bound on the reach keeps
        // gain - limit above zero; beyond it the straight line stands.
        response = limit - Square(gain) / (gain - limit) * 0.25f * Square(1.0f - amount);
    }
    return Sign(steering) * response;
}

}  // namespace rk
