/*
 * Replays a recorded run as a car that can leave its line. FollowTrail puts one tracker on the
 * recorded place for the current trail time; UpdatePose then adds the sidestep and the knock,
 * moves the second tracker there and derives position, velocity and rotation. Traffic changes the
 * sidestep, contacts change the knock, and a new wall contact can also turn the trail time back.
 * Advance moves that time on by the pace, so boost, rubber band and recovery alter how fast the
 * run is replayed, not the recorded samples.
 */
#include "Vorna/Ghost/rkTrailCar.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Hit/rkHitDriver.h"
#include "Vorna/Rival/rkLanePlanner.h"

namespace rk {
namespace {

constexpr float kDodgeRoom = 2500.0f;  // To either side of the trail.
constexpr float kDodgeStretch = 1.4f;
constexpr float kLengthwiseKnockShare = 0.25f;
constexpr float kWalkingSpeed = 1388.8889f;

}  // namespace

bool TrailCar::Init(int index, const STrailParam& param, const char* trailPath) {
    m_pParam = &param;
    m_nIndex = index;
    m_trail.SetPath(trailPath);
    if (!m_trail.Load() || !m_trail.IsPlayable()) {
        return false;
    }
    // Has to come before Reset, which already reads the samples. Passing true smooths the traffic
    // hits too, as the race has its own traffic.
    m_trail.SmoothHits(true);
    m_recovery.Init(param.tuning.fRecoveryMin, param.tuning.fRecoveryDuration);
    m_body.ChassisInit(param.dimension);
    m_hitBody.Bind(param.shape, index, param.eCarType);
    m_band.Init(&param.band, EBandKind::Player);
    Reset();
    return true;
}

void TrailCar::Reset() {
    m_fTime = 0.0f;
    m_trail.PlaceAtStart(m_route, m_trailTracker);
    m_tracker = m_trailTracker;
    // The scale is set again here because the assignment replaces the whole integrator.
    m_dodge = {.fScale = kDodgeStretch};
    m_fDodge = 0.0f;
    m_knock = {};
    m_vKnock = {};
    // Recovery and band are reset before UpdatePose, which reads both through GetPace.
    m_recovery.RecoveryReset();
    m_band.Reset();
    m_body.ChassisPoseInit();

    FollowTrail();
    UpdatePose();
    // Equal positions make PoseWheels roll the wheels by nothing on this first call.
    m_vPreviousPosition = m_vPosition;
    m_hitBody.Init(m_rotation, m_vPosition);
    m_sound.Start(m_trail.GetMaxSpeed(), kRivalEngineGain);
    m_sound.SetBand(m_sample.fSpeed);
    PoseWheels();
    KeepBand();
}

/// Frames of the trail to a frame of the race. The boost that the run had is taken out, and its own put in.
float TrailCar::GetPace() const {
    constexpr float kSlowest = 0.3f;
    constexpr float kFastest = 4.0f;
    // A recorded boost of 2 halves the pace; one of 0.2 would give 5 and is held at 4. The test
    // also keeps a zero boost out of the division.
    const float unboost = m_sample.fBoost > 0.0f ? std::clamp(1.0f / m_sample.fBoost, kSlowest, kFastest) : 1.0f;
    return unboost * m_band.fBoost * m_recovery.GetFactor();
}

void TrailCar::Physics(std::span<const SCarPosition> traffic) {
    constexpr float kDampingPerStiffness = 1.5f;
    constexpr float kMostStiffness = 400.0f;  // Beyond it a step of one frame would overshoot.
    if (IsAtEnd()) {
        return;
    }
    m_vPreviousPosition = m_vPosition;
    FollowTrail();
    Steer(GetAvoidance(traffic));

    // The lower bound keeps the square root below real. A heavier car gets a softer spring and so
    // returns to its line more slowly.
    const float stiffness = std::min(kMostStiffness, std::max(0.0f, m_pParam->tuning.fSpring / m_pParam->fMass));
    // The damping is below the critical 2 * sqrt(stiffness): at a stiffness of 100 it is about
    // 12.2 instead of 20, so a knocked car swings a little past its line before it settles.
    m_knock.Step(FrameClock().fStep,
                 m_vKnock * -stiffness - m_knock.velocity * std::sqrt(kDampingPerStiffness * stiffness));
    m_vKnock += m_knock.displacement;
    UpdatePose();
}

void TrailCar::FollowTrail() {
    // Must be read before the tracker moves: the direction comes from the way between the two
    // points, the length from the recorded speed.
    const Vec2 before = m_trailTracker.GetWorldPoint();
    m_sample = m_trail.GetSampleAt(m_fTime);
    WalkTracker(m_trailTracker, m_sample.fOdo, m_sample.fPX);
    m_vTrailVelocity = Normalize(m_trailTracker.GetWorldPoint() - before) * m_sample.fSpeed;
}

float TrailCar::GetAvoidance(std::span<const SCarPosition> traffic) const {
    constexpr float kClearCost = 200.0f;
    constexpr float kTrailPreference = 0.5f;

    // The room ends at the road's edge, except where the run itself went further.
    const float line = m_sample.fPX;
    // With the line at 1000 and the cleared edge at -800, the room begins at -800, not -1500. With
    // the line at -1200 it begins at -1200, so the line itself is never shut out.
    const float left = std::min(std::max(line - kDodgeRoom, m_tracker.GetLeftEdge() + kEdgeClearance), line);
    const float right = std::max(std::min(line + kDodgeRoom, m_tracker.GetRightEdge() - kEdgeClearance), line);
    SCarPosition own = GetLinkInfo();
    // The planner gets the place without the knock, which the spring takes back by itself.
    own.fPx = line + m_fDodge;
    own.fPxSpeed = m_dodge.velocity * kDodgeStretch;

    CLanePlanner planner;
    planner.FieldInit(own, CLanePlanner::EForesight::Trail);
    planner.FieldAddEdges(left, right);
    planner.FieldAddCars(traffic);
    planner.FieldSpread();
    // With little in the way, the field is set up anew with nothing but a pull towards the
    // recorded line, which ends the sidestep.
    if (planner.GetOwnCost() < kClearCost) {
        planner.FieldInit(own);
        planner.FieldAddPreference(line, kTrailPreference);
    }
    return planner.FieldSteer();
}

void TrailCar::Steer(float steering) {
    constexpr float kDodgeLimit = 3000.0f;
    constexpr float kFenceStiffness = 53.033333f;
    constexpr float kFullAgilitySpeed = 16666.666f;
    constexpr float kResponse = 3.7f;
    constexpr float kSlideResponseLoss = 0.5f;
    constexpr float kSlideSpeed = 2700.0f;
    constexpr float kMostDodgeSpeed = 4300.0f;

    // The last step may have gone past the limit, so the clamp comes before the fence. At 3000 the
    // fence pushes back with 500 * 53.03, about 26,500.
    m_fDodge = ClampSigned(m_fDodge, kDodgeLimit);
    const float fence = std::max(std::abs(m_fDodge) - kDodgeRoom, 0.0f) * kFenceStiffness;
    const float agility = Ramp(m_sample.fSpeed, kFullAgilitySpeed, kWalkingSpeed);
    const float response = kResponse - kSlideResponseLoss * SineEaseOut(std::abs(m_dodge.velocity), kSlideSpeed, 0.0f);
    // Draws the sideways speed towards the steered one: from rest, with full steering and agility,
    // 3.7 * 4300 gives 15,910.
    m_dodge.Step(FrameClock().fStep,
                 -response * (m_dodge.velocity - steering * kMostDodgeSpeed * agility) - fence * Sign(m_fDodge));
    m_fDodge += m_dodge.displacement;
}

// Works from the sample and the offsets, not from the last pose, so it can run again after each
// contact in a frame without adding anything twice.
void TrailCar::UpdatePose() {
    constexpr float kFullTurnSpeed = 8333.333f;
    // The odometer runs against the road's z axis, hence the minus; the velocity below keeps the
    // axis's own sign.
    WalkTracker(m_tracker, m_sample.fOdo - m_vKnock.z * kLengthwiseKnockShare, m_sample.fPX + m_fDodge + m_vKnock.x);
    m_vPosition = m_tracker.GetRoadPoint() + kUp * m_sample.fHeight;

    const Vec2 offsetVelocity{m_knock.velocity.z * kLengthwiseKnockShare, m_knock.velocity.x + m_dodge.velocity};
    const Vec2 trailVelocity = m_vTrailVelocity * GetPace();
    m_vVelocity = ToSpace(trailVelocity) + m_tracker.ToWorldAxes(offsetVelocity);

    // The nose turns by as much as the car's way departs from the trail's, which keeps the recorded drifts.
    SEuler angles = m_sample.rot;
    const float share = Ramp(Length(trailVelocity), kFullTurnSpeed, kWalkingSpeed);
    angles.y += LerpAngle(0, WrapAngle(HeadingOf(ToPlane(m_vVelocity)) - HeadingOf(trailVelocity)), share);
    m_rotation = EulerToMtx(angles);
}

void TrailCar::UpdateHits() {
    m_hitBody.Update(m_rotation, m_vPosition, IsAtEnd() ? Vec3{} : m_vVelocity);
}

void TrailCar::Collide() {
    if (!IsAtEnd() && m_hitBody.car.bHit) {
        m_vKnock += m_tracker.ToRoadAxes(m_hitBody.car.vPush);
        m_knock.velocity += m_tracker.ToRoadAxes(m_hitBody.car.vImpulse);
        // The tracker must stand at the pushed place before ApplyHits hands it to HitWalls.
        UpdatePose();
    }
}

void TrailCar::ApplyHits() {
    constexpr float kLongestPush = 5000.0f;  // A trail that runs far outside the road is brought back gently.
    if (IsAtEnd()) {
        return;
    }
    HitWalls(m_hitBody, m_vPreviousPosition, m_tracker);
    const SWallHit& wall = m_hitBody.wall;
    if (!wall.bWall) {
        return;
    }
    const Vec2 push = m_tracker.ToRoadAxes(wall.vPush);
    // Only the sideways part becomes a knock; the lengthwise part acts through the trail time
    // below.
    m_vKnock.x += ClampSigned(push.x, kLongestPush);

    // Only a new contact sets the car back on its trail: one that lasted would pin it there for good.
    const float speed = Length(m_vVelocity);
    // A negative product also means that the speed is not zero, which the division below relies
    // on.
    if (!wall.bWallPrev && Dot(wall.vPush, m_vVelocity) < 0.0f) {
        const float odo = m_sample.fOdo - ClampSigned(push.z, kLongestPush);
        m_fTime = m_trail.FindTimeAtOdo(m_trail.GetSamples(), 0.0f, odo, m_fTime);
        m_sample = m_trail.GetSampleAt(m_fTime);
        WalkTracker(m_trailTracker, m_sample.fOdo, m_sample.fPX);
        // The share of speed left after the hit: an impulse that takes 0.4 of the speed along the
        // way leaves 0.6. The recovery turns it into a slower pace.
        const float kept = 1.0f + Dot(wall.vImpulse, m_vVelocity) / (speed * speed);
        m_recovery.RecoveryHit(std::min(1.0f, std::max(m_pParam->tuning.fWallMin, kept)));
    }
    UpdatePose();
}

void TrailCar::PoseWheels() {
    const float rolled = Length(m_vPosition - m_vPreviousPosition);
    m_wheelSet.WheelContact(m_rotation, m_vPosition, m_pParam->dimension, m_tracker);
    m_body.WheelSpinDisplay(0, rolled / m_pParam->dimension.fFrontRadius);
    m_body.WheelPoses(m_rotation, m_vPosition, m_wheelSet.GetGround());
}

void TrailCar::Advance(const CSoundListener& listener) {
    if (IsAtEnd()) {
        return;
    }
    PoseWheels();
    m_sound.Update(listener, m_vPosition, m_vVelocity, m_sample.fSpeed);
    m_recovery.RecoveryStep();
    // Comes last, so that wheels and sound still belong to the sample this frame was posed from.
    m_fTime += FrameClock().fStep / kFramePeriod * GetPace();
}

SInfoCarDisp TrailCar::GetDisplay() const {
    return m_body.GetDisplay(m_pParam->eCarType, Length(m_vVelocity));
}

SInfoCarEffect TrailCar::GetEffectPoints() const {
    constexpr SLineTable kSmokeByAlignment{0.8f, 0.93f, 0.0f, 0.99f};
    SInfoCarEffect effect = m_body.GetEffectPoints();
    effect.vVelocity = m_vVelocity;
    // A nearly standing car has no steady direction of travel, so the slip from the body is kept.
    if (Length(m_vVelocity) > kWalkingSpeed) {
        const float alignment = Dot(Normalize(ToPlane(m_rotation.z)), Normalize(ToPlane(m_vVelocity)));
        effect.SetRearSlip(LinearByMagnitude(kSmokeByAlignment, alignment));
    }
    return effect;
}

SCarPosition TrailCar::GetLinkInfo() const {
    // The trail's rates hold for its own time; the pace turns them into race speeds, and at the
    // end into zero.
    const float pace = IsAtEnd() ? 0.0f : GetPace();
    return {m_nIndex,          m_pParam->eCarType,
            GetOdo(),          m_trail.GetOdoRate(m_fTime) * pace,
            m_tracker.GetPx(), m_trail.GetPxRate(m_fTime) * pace};
}

}  // namespace rk
