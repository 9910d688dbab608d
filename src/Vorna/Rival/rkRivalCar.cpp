/*
 * Moves a rival by integrating its velocity in the road's axes and writing the result to the
 * tracker as odo and px; the pose in the world follows from the tracker. Hits work the other way:
 * they move the hit body in the world, and Finish carries its place back into the tracker. The
 * planar velocity is kept unscaled. GetSpeedScale, which holds the record's scale, the band factor
 * and the boost, turns it into ground speed, so a ground speed that comes from outside has to be
 * divided by it.
 */
#include "Vorna/Rival/rkRivalCar.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Hit/rkHitDriver.h"

namespace rk {
namespace {

/// The drive fades out over the last 7 % before the speed it aims at.
constexpr float kFadeSlope = 14.285716f;

}  // namespace

void CRivalCar::Init(int index, const SRivalParam& param, const CAreaProcessorBase& processor) {
    m_pParam = &param;
    m_nIndex = index;
    m_band.Init(&param.band, EBandKind::Cpu);
    m_motion.Init(param, param.suspension);
    m_hitBody.Bind(param.shape, index, param.eCarType);
    m_tracker.SetProcessor(&processor);
}

void CRivalCar::Place(const SCoursePos& start, float speed) {
    m_tracker.Place(start);
    m_command = {};
    m_band.Reset();
    // Must come before the division below, which uses the scale set here, and after the reset of
    // the band, whose boost it reads. With a scale of 1.1 a speed of 33000 is stored as -30000.
    ApplyBandFactor(1.0f);
    m_planar.Stop();
    m_planar.velocity.z = -speed / GetSpeedScale();
    m_nYaw = 0;
    m_nSteer = 0;
    m_motion.Reset(m_tracker);
    m_vPreviousPosition = m_motion.GetPosition();
    m_hitBody.Init(m_motion.GetRotation(), m_motion.GetPosition());
    m_sound.Start(m_pParam->drive.fFadeSpeed * m_pParam->fSpeedScale, kRivalEngineGain);
    m_sound.SetBand(speed);
    SyncBand();
}

float CRivalCar::GetLocalStep() const {
    return FrameClock().fStep * GetSpeedScale();
}

Vec3 CRivalCar::GetVelocity() const {
    return m_tracker.ToWorldAxes(m_planar.velocity) * GetSpeedScale();
}

void CRivalCar::ApplyBandFactor(float factor) {
    m_fScale = factor * m_band.fBoost;
}

void CRivalCar::Step(const SRivalCommand& command) {
    constexpr float kSteerableFromSpeed = 555.55554f;
    constexpr float kSteerablePerSpeed = 0.000048f;

    m_command = command;
    if (IsHeld()) {
        return;
    }
    ApplyBandFactor(command.fBandFactor);
    m_tracker.RememberPosition();
    m_vPreviousPosition = m_motion.GetPosition();

    m_motion.VerticalStep(FrameClock().fStep);
    LateralAndDrive(command.fTargetSpeed, command.fSteering);
    // Rises from 0 at 556 mm/s to 1 at about 21389 and is then squared: halfway, at 10972, it
    // gives only a quarter. The step above still steered with the factor of the previous frame.
    const float steerable = Clamp01((Length(m_planar.velocity) - kSteerableFromSpeed) * kSteerablePerSpeed);
    m_fSpeedFactor = steerable * steerable;

    m_tracker.SetOdoPx(GetOdo() - m_planar.displacement.z, m_tracker.GetPx() + m_planar.displacement.x);
    UpdateHeading();
    m_motion.Pose(m_tracker, m_nYaw);
}

/// Along the car's z, so negative when it drives the car on.
float CRivalCar::DriveForce(float speed, float target) const {
    const SRivalDrive& drive = m_pParam->drive;
    float force = drive.fBrake;
    if (speed <= 0.0f) {
        force = -drive.fBrake;
    } else if (speed <= target) {
        const float fade = drive.fFadeSpeed < 1.0f ? 1.0f : Clamp01((1.0f - speed / drive.fFadeSpeed) * kFadeSlope);
        force = -std::clamp(drive.fPower / std::max(speed, 1.0f) + drive.fOffset, 0.0f, drive.fCap) * fade;
    }
    // Brake and drive both fade near the target, so the speed settles instead of jumping between
    // them: at 96.5 % of the target half the force is left. A target below 1 is not divided by and
    // leaves the force unfaded.
    return target < 1.0f ? force : force * std::min(std::abs(1.0f - speed / target) * kFadeSlope, 1.0f);
}

void CRivalCar::LateralAndDrive(float targetSpeed, float steering) {
    constexpr float kLateralResponse = 3.8f;
    constexpr float kSlideResponseLoss = 0.6f;
    constexpr float kSlideSpeed = 2700.0f;
    constexpr float kMostLateralSpeed = 5000.0f;

    const Vec2 velocity = m_planar.velocity;
    const float response = kLateralResponse - kSlideResponseLoss * SineEaseOut(std::abs(velocity.x), kSlideSpeed, 0.0f);
    // Pulls the sideways speed towards the one steered for, at most 5000 mm/s. Without steering it
    // aims at 0, so a slide dies away.
    const float lateral = -response * (velocity.x - steering * m_fSpeedFactor * kMostLateralSpeed);
    m_planar.Step(GetLocalStep(), {DriveForce(-velocity.z, targetSpeed) * m_pParam->fLongitudinalGain,
                                   lateral * m_pParam->fLateralGain});
}

void CRivalCar::UpdateHeading() {
    // The nose points into the bend ahead, which makes a car on rails look as if it drifted.
    constexpr float kLookPerSpeed = 0.000012f;
    constexpr float kLongestLook = 36000.0f;
    constexpr float kLookSpan = 20000.0f;
    constexpr float kLeastForwardSpeed = 1000.0f;
    constexpr float kYawPerDrift = 1.3f;
    constexpr float kSteerPerDrift = 2.0f;
    constexpr float kCounterSteer = 0.67f;

    const Vec2 velocity = m_planar.velocity;
    const float look = std::min(Length(velocity) * kLookPerSpeed, 1.0f) * kLongestLook;
    const Angle turn = WrapAngle(m_tracker.GetHeadingAt(look, kLookSpan) - m_tracker.GetRoadHeading());
    // Taking at least 1000 mm/s forward keeps a crawling car from turning sideways: 100 mm/s of
    // slide at a standstill reads as 1 in 10.
    const Angle drift = HeadingOf({std::max(-velocity.z, kLeastForwardSpeed), -velocity.x});
    m_nYaw = WrapAngle(turn + m_command.nYawOffset + static_cast<int>(kYawPerDrift * drift));
    m_nSteer = WrapAngle(static_cast<int>(kSteerPerDrift * drift - kCounterSteer * turn));
    // Speed squared times the turn per mm of road. The integrator does not know of bends, so
    // Finish adds this for the body's motion.
    m_fBendAcceleration = -Dot(velocity, velocity) * ToRadians(turn) / std::max(look, kLookSpan);
}

void CRivalCar::RegistHitBody() {
    // A held car is updated too: it may still be registered, and must not keep the contacts of an earlier frame.
    m_hitBody.Update(m_motion.GetRotation(), m_motion.GetPosition(), IsHeld() ? Vec3{} : GetVelocity());
}

void CRivalCar::AfterHit() {
    const SCarContact& hit = m_hitBody.car;
    if (IsHeld() || !hit.bHit) {
        return;
    }
    m_hitBody.Move(hit.vPush * (kPushGain - 1.0f));
    // The traffic shoves a rival aside but does not slow it down.
    if (hit.nPartner < kFirstTrafficIndex) {
        // The impulse is in ground speed, hence the division by the scale that GetVelocity
        // multiplies by.
        m_planar.velocity += m_tracker.ToRoadAxes(hit.vImpulse) * (kImpulseGain / GetSpeedScale());
    }
}

void CRivalCar::AfterWallHit() {
    if (!IsHeld()) {
        HitWalls(m_hitBody, m_vPreviousPosition, m_tracker);
    }
}

void CRivalCar::Finish(const CSoundListener& listener) {
    if (IsHeld()) {
        m_sound.Update(listener, m_motion.GetPosition(), {}, 0.0f);
        return;
    }
    if (m_hitBody.car.bHit || m_hitBody.wall.bWall) {
        m_tracker.SetWorldPoint(ToPlane(m_hitBody.vPosition));
        m_motion.Pose(m_tracker, m_nYaw);
    }
    // The furthest odo never falls here, even when a hit throws the car back.
    m_tracker.SetReferenceOdo(std::max(GetOdo(), GetFurthestOdo()));
    m_motion.Finish(GetLocalStep(), m_planar.acceleration + Vec2{0.0f, m_fBendAcceleration}, m_nSteer,
                    Length(m_planar.displacement));
    m_sound.Update(listener, m_motion.GetPosition(), GetVelocity(), GetSpeed());
}

void CRivalCar::SyncBand() {
    if (!IsHeld()) {
        m_band.fProgress = GetOdo();
    }
}

SInfoCarDisp CRivalCar::GetCarDisp() const {
    constexpr float kBrakeLampShare = 0.35f;
    SInfoCarDisp disp = m_motion.GetBody().GetDisplay(m_pParam->eCarType, IsHeld() ? 0.0f : GetSpeed());
    // Positive z is braking, as the car drives along -z. The share keeps the lamp dark during the
    // weak braking near the target speed.
    disp.bBrakeLamp = m_planar.acceleration.z > kBrakeLampShare * m_pParam->drive.fBrake;
    disp.bHeadLamp = !m_command.bBlink;
    return disp;
}

SInfoCarEffect CRivalCar::GetEffectInfo() const {
    SInfoCarEffect effect = m_motion.GetBody().GetEffectPoints();
    effect.vVelocity = IsHeld() ? Vec3{} : GetVelocity();
    effect.bSmokeBurst = m_command.bBlown;
    return effect;
}

SCarPosition CRivalCar::GetPosition() const {
    // A held car still reports the speed it had, and goes on with it when released.
    const Vec2 velocity = m_planar.velocity * GetSpeedScale();
    return {m_nIndex, m_pParam->eCarType, GetOdo(), -velocity.z, m_tracker.GetPx(), velocity.x};
}

}  // namespace rk
