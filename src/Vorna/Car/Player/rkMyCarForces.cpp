// The force stage of the player's car. Forces are in car axes, x to the right and z backwards: the engine's is
// negative.
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Car/Player/rkMyCar.h"

namespace rk {
namespace {

float Square(float x) {
    return x * x;
}

/// The last few km/h come ever more slowly, although the top speed stays what it is.
float GetHighSpeedFade(float speed) {
    struct SFade {
        float fUpTo;
        float fShare;
    };
    // The limits are 302, 308 and 314 km/h and must rise, as the first row that holds the speed
    // wins: 306 km/h gets 0.8, anything above 314 gets 0.5.
    constexpr SFade kFades[] = {{83888.89f, 1.0f}, {85555.55f, 0.8f}, {87222.22f, 0.65f}};
    constexpr float kTopShare = 0.5f;
    for (const SFade& fade : kFades) {
        if (speed <= fade.fUpTo) {
            return fade.fShare;
        }
    }
    return kTopShare;
}

}  // namespace

// Takes the spring's force from the distance to the ride height and the speed of that change, then
// moves the car along its up axis by what is left after the weight. The weight counts only with
// the upright share of that axis. The local step must not be 0, since the height change is divided
// by it.
float CMyCar::WheelLoad() {
    const float dt = GetLocalStep();
    const float load = m_suspension.SuspensionForce(m_state.fHeight - m_pParam->dimension.fRideHeight,
                                                    m_fHeightChange / dt + m_motion.vertical.velocity);
    m_motion.vertical.Step(dt, load - GetWeight() * m_state.rotation.y.y);
    return load;
}

// The order matters. The slip is found first, from the wheel speed the last drivetrain step left
// behind; the body slip needs both that slip and the curve radius; the yaw torque needs the body
// slip. All forces are worked out from the old velocities before the planar and yaw motions are
// stepped.
void CMyCar::ApplyForces(float tyreLoad) {
    UpdateSpeeds();
    const Vec2 velocity = m_motion.planar.velocity;
    const float localSpeed = Length(velocity);
    m_state.slip = TireSlip(m_pParam->tyre, HeadingOf(velocity), localSpeed, m_transmission.GetWheelSpeed(),
                            -velocity.z, tyreLoad);
    const STyreForce tyreForce = TireForce(m_pParam->tyre, m_state.slip);
    m_fCurveRadius = GetCurveRadius();
    m_state.fBodySlip = GetBodySlip();

    const SMyCarInput& input = m_state.input;
    // The brakes act on the wheels through the drivetrain. The car's body feels them by way of the
    // tyre force, so this value is not added to the planar force.
    const float brakeForce =
        CurveEaseOut(m_pParam->brakeCurve, m_state.fSpeed) * GetWeight() * input.fBrake * m_pParam->fBrakeScale;
    m_transmission.DrivetrainStep(GetLocalStep(), {.fThrottle = input.fAccel,
                                                   .nGear = input.nGear,
                                                   .fBrakeForce = brakeForce,
                                                   .fLoadForce = -tyreForce.fLongitudinal,
                                                   .fRoadSpeed = localSpeed});

    const float yawTorque = GetYawTorque(localSpeed);
    const Vec2 force = GetPlanarForce(tyreForce, localSpeed);
    if (input.bSlowDown) {
        SlowDown();
    }
    m_motion.planar.Step(GetLocalStep(), force);
    // Yaw has a step of its own, stretched by the band's boost and the yaw factor, so turning can
    // be quickened without changing how the car moves along.
    m_motion.yaw.Step(FrameClock().fStep * m_band.fBoost * m_pParam->factors.fYaw, yawTorque);
}

// The sharpest bend of three overlapping stretches of road counts, so the radius is already small
// near a curve. Curvatures of 1/400000, 1/250000 and 0 give 250000 mm. With no curvature at all a
// very large radius stands in for the division by 0.
float CMyCar::GetCurveRadius() const {
    constexpr float kOffsets[] = {0.0f, 40000.0f, -40000.0f};
    constexpr float kHalfWindow = 50000.0f;
    constexpr float kStraightRadius = 1e8f;
    float curvature = 0.0f;
    for (const float offset : kOffsets) {
        curvature = std::max(curvature, std::abs(m_tracker.GetCurvature(offset, kHalfWindow)));
    }
    return curvature > 0.0f ? 1.0f / curvature : kStraightRadius;
}

float CMyCar::GetBodySlip() const {
    // Felt slip grows with the first ten degrees of the real one, and is kept small on fast roads.
    constexpr float kSlipKnee = 9.9999f;
    constexpr float kSlipPeak = 10.0f;
    constexpr float kSlipFadeEnd = 24.0f;
    constexpr float kFullDegrees = 5.0f;
    constexpr SLineTable kLimitByRadius{1.6f, 150000.0f, 0.4f, 550000.0f};
    constexpr float kLimitKnee = 0.8f;

    const float degrees = ToDegrees(m_state.slip.nAngle);
    const float felt = kFullDegrees * SineOrCosineEase(std::abs(degrees), 0.0f, kSlipKnee, kSlipPeak, kSlipFadeEnd);
    // The limit is 1.6 at a radius of 150 m and 0.4 at 550 m. At 350 m it is 1, and the soft
    // limiting sets in at 0.8.
    const float limit = LinearByMagnitude(kLimitByRadius, m_fCurveRadius);
    return Sign(degrees) * SoftLimitScaled(felt, kLimitKnee * limit, limit);
}

// Turns the steering into a torque, then fades that torque out as the yaw rate nears a limit that
// falls with speed.
float CMyCar::GetYawTorque(float localSpeed) const {
    constexpr float kWheelspinStart = -0.2f;
    constexpr float kWheelspinFull = -0.45f;
    constexpr float kLiftOffGain = 0.13f;  // Lifting off or braking lets the car turn a little faster.
    constexpr float kMostLiftOff = 0.07f;
    constexpr float kLimitFade = 0.15f;
    constexpr float kTorqueScale = 0.4f;

    const SVehicleParam& param = *m_pParam;
    const SMyCarInput& input = m_state.input;
    const float coasting = 1.0f - input.fAccel;
    const float gain = coasting * param.fSteerGainCoast + input.fBrake * param.fSteerGainBrake + param.fSteerGain;
    const float yawRate = m_motion.yaw.velocity;
    const SSteeringInput steering = {
        .fResponse = SteerCurve(input.fSteering, gain, 1.0f),
        .fYawRate = yawRate,
        .nSlipAngle = m_state.slip.nAngle,
        .fSpeed = m_state.fSpeed,
        .fBodySlip = m_state.fBodySlip,
        .fScale = param.factors.fSteering,
        .fWheelspin = Ramp(m_state.slip.fRatio, kWheelspinFull, kWheelspinStart),
    };
    const float torque = CombinedForce(param.steering, steering) * m_state.fLoadRatio;

    const SYawLimit& rule = param.yawLimit;
    // Half off the throttle gives 1 + 0.5 * 0.13 = 1.065; fully off would give 1.13 but is held at
    // 1.07.
    const float liftOff = 1.0f + std::clamp((coasting + input.fBrake) * kLiftOffGain, 0.0f, kMostLiftOff);
    // The least speed keeps the limit from growing without bound as the car comes to a stand.
    const float limit = kGravity * rule.fGain * liftOff /
                        (std::max(rule.fLeastSpeed, localSpeed) * rule.fSpeedScale + rule.fSpeedOffset);
    // Room is counted in the direction of the torque. With a limit of 1 and a rate of 0.9, more of
    // the same turn has 0.1 left and is weakened, while countersteering has 1.9 and keeps its full
    // torque.
    const float room = limit - (torque > 0.0f ? yawRate : -yawRate);
    return torque * SineEaseOut(room, kLimitFade * limit, 0.0f) * kTorqueScale;
}

// Extra sideways grip in a curve, given only on the side of the road where px and the curvature
// have the same sign; elsewhere the rate is 1.
float CMyCar::MuRate() const {
    constexpr float kStraightCurvature = 1e-6f;
    constexpr float kFullOutside = 0.3f;  // Of the way from the road's middle to its edge.
    constexpr float kMostShare = 0.4f;
    constexpr int kDebugColumn = 40;
    constexpr int kDebugRow = 13;

    const SMuRateParam& rule = m_pParam->muRate;
    const float curvature = m_tracker.GetCurvature(0.5f * rule.fLookOffset, rule.fWindow);
    const float px = m_tracker.GetPx();
    float rate = 1.0f;
    if (std::abs(curvature) >= kStraightCurvature && px * curvature > 0.0f) {
        const float edge = px > 0.0f ? m_tracker.GetRightEdge() : m_tracker.GetLeftEdge();
        // Grows from the road's middle and is full at 0.3 of the way to the edge: at 0.15 of the
        // way the share is 0.2, from 0.3 on it is 0.4.
        const float share = Ramp(std::abs(px), kFullOutside * std::abs(edge), 0.0f) * kMostShare;
        rate = std::min(rule.fCap, share * rule.fRadius * std::abs(curvature) + 1.0f);
    }
    PagePrint(kDebugColumn, kDebugRow, "MuRate= %f  ", rate);
    return rate;
}

float CMyCar::GetScrubForce(float lateralForce, float muRate) const {
    constexpr float kCapLossPerMuRate = 0.45f;
    const SScrubParam& scrub = m_pParam->scrub;
    const float grip = Clamp01(Lerp(m_pParam->fGripBraking, m_pParam->fGripPower, m_state.input.fAccel));
    const float bySpeed = Ramp(m_state.fSpeed, Lerp(scrub.stock.fFull, scrub.tuned.fFull, grip),
                               Lerp(scrub.stock.fNone, scrub.tuned.fNone, grip));
    // A higher MuRate narrows the angle: a rate of 1 leaves 0.55 of fAngleCap, a rate of 1.4
    // leaves 0.37.
    const float cap = std::sin((1.0f - kCapLossPerMuRate * muRate) * scrub.fAngleCap);
    const float slip = ToRadians(m_state.slip.nAngle);
    // Never above 0, which is the sign of the engine's force in these axes.
    return -std::abs(std::cos(slip) * scrub.fShare * bySpeed * lateralForce * ClampSigned(std::sin(slip), cap));
}

Vec2 CMyCar::GetPlanarForce(const STyreForce& tyreForce, float localSpeed) const {
    constexpr float kCoastGrip = 0.1f;
    constexpr float kThrottleLinearity = -0.5f;

    const SVehicleParam& param = *m_pParam;
    const float longitudinalScale = Square(param.factors.fPower / param.factors.fSpeed);
    const float lateralScale = Square(param.factors.fGrip / param.factors.fSpeed);
    const float gravityScale = 1.0f / Square(param.factors.fSpeed);

    const float muRate = MuRate();
    const float throttle = BlendSquareClamped(m_state.input.fAccel, kThrottleLinearity, 1.0f, 0.0f);
    const float lateral = muRate * ((1.0f - throttle) * kCoastGrip + 1.0f) * tyreForce.fLateral;
    const Vec2 resistance = Normalize(m_motion.planar.velocity) * param.resistance.At(localSpeed);
    // The planar part of the world's up axis, seen from the car, points uphill and is subtracted
    // below. It fades with speed, so a standing car is not pulled downhill. fSlopeSpeed must not
    // be 0.
    const Vec2 uphill = ToPlane(MtxUnrotate(m_state.rotation, kUp)) *
                        (gravityScale * GetWeight() * Clamp01(localSpeed / param.fSlopeSpeed));

    float along =
        (tyreForce.fLongitudinal - resistance.z) * longitudinalScale + GetScrubForce(lateral, muRate) * lateralScale;
    // Only a driving force is faded, so braking keeps its strength at high speed. Drive and
    // resistance shrink together, which leaves the speed where they balance unchanged.
    if (tyreForce.fLongitudinal < 0.0f) {
        along *= GetHighSpeedFade(m_state.fSpeed);
    }
    return {along - uphill.z * param.fSlopeMix, (lateral - resistance.x) * lateralScale - uphill.x};
}

// Scales the whole velocity, so its direction is kept. Above 5 km/h the car loses 100 km/h per
// second: at 20000 mm/s and a step of 1/60 s the factor is about 0.977. Below that each call takes
// off 4 %, which also avoids dividing by a speed of 0.
void CMyCar::SlowDown() {
    constexpr float kDeceleration = 27777.777f;
    constexpr float kWalkingSpeed = 1388.89f;
    constexpr float kCreepDecay = 0.96f;
    const float speed = m_state.fSpeed;
    m_motion.planar.velocity *=
        speed > kWalkingSpeed ? std::max(speed - kDeceleration * FrameClock().fStep, 0.0f) / speed : kCreepDecay;
}

}  // namespace rk
