/*
 * Moves one traffic car along the course and poses it for display. A locally driven car keeps its
 * state in the road's axes: Decide turns the list of cars into a target speed and steering, Step
 * integrates them and moves the tracker, and Pose derives the world rotation, position and
 * velocity. Hits then change the hit body and the planar velocity, and Finish carries a moved hit
 * body back to the tracker. A linked car is not driven here: its pose comes ready from a record
 * such as WriteLinkRecord fills.
 */
#include "Vorna/Traffic/rkOtherCar.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Car/Param/rkSpeedWeights.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Hit/rkHitDriver.h"

namespace rk {
namespace {

constexpr std::uint32_t kBrakeLampBit = 1;

// Accelerations, mm/s².
constexpr float kRatedDrive = 2500.0f;
constexpr float kHardestBraking = 7000.0f;

/// Soft springs: the body leans by the largest angle at 0.8 g.
constexpr SRackParam MakeBodySpring(float largestAngle) {
    // The first value is 1 / (0.8 * 9800 mm/s²) = 1 / 7840, so an acceleration of 0.8 g scales to
    // 1.
    return {0.00012755101f, largestAngle, 2.0f, 15.0f, 1.0f, {0.0f, 0.5f, 1.0f}};
}
constexpr SChassisParam kChassis{.pitch = MakeBodySpring(0.03837778f), .roll = MakeBodySpring(0.06977778f)};

/// The nearest car in a strip of road, between two distances from `own`.
const SCarPosition* FindCarInLane(const SCarPosition& own, std::span<const SCarPosition> traffic, float px, float from,
                                  float to) {
    constexpr float kLaneHalfWidth = 2200.0f;
    const SCarPosition* nearest = nullptr;
    for (const SCarPosition& other : traffic) {
        const float distance = other.fOdo - own.fOdo;
        if (other.nIndex != own.nIndex && distance > from && distance < to &&
            std::abs(other.fPx - px) < kLaneHalfWidth) {
            nearest = &other;
            // Shrinking the range makes each later match a nearer one. With a negative `from` the
            // rearmost car wins, so such a call tells whether the strip is free, not who is next.
            to = distance;
        }
    }
    return nearest;
}

}  // namespace

void COtherCarBase::InitBody(int index, const SOtherSpec& spec) {
    // Kept by pointer: the spec must outlive the car, since posing and display read it in later
    // frames.
    m_pSpec = &spec;
    m_bBrakeLamp = false;
    m_body.ChassisInit(spec.dimension, kChassis);
    m_hitBody.Bind(*spec.pShape, index, spec.eCarType);
}

void COtherCarBase::UpdateHits() {
    m_hitBody.Update(m_rotation, m_vPosition, m_vVelocity);
}

void COtherCarBase::RequestVoice(const CSoundListener& listener, CVoicePools& pools) {
    m_sound.Update(listener, m_vPosition, m_vVelocity);
    m_sound.RequestVoice(pools);
}

SInfoCarDisp COtherCarBase::GetDisplay() const {
    SInfoCarDisp disp = m_body.GetDisplay(m_pSpec->eCarType, Length(m_vVelocity));
    disp.bBrakeLamp = m_bBrakeLamp;
    return disp;
}

bool COtherCarBase::GetSound(SSoundTraffic& out) const {
    if (m_sound.HasVoice()) {
        out = m_sound.GetRecord();
    }
    return m_sound.HasVoice();
}

void COtherCar::Init(int index, int serial, const SOtherSpec& spec, const CAreaProcessorBase& processor,
                     float variation) {
    InitBody(index, spec);
    m_nSerial = serial;
    m_fVariation = variation;
    m_tracker.SetProcessor(&processor);
    m_sound.Start(spec.eCarType, variation);
}

void COtherCar::Place(const SCoursePos& start, float speed) {
    m_tracker.Place(start);
    m_planar = {.velocity = {-speed, 0.0f}};
    m_nPreviousHeading = m_tracker.GetRoadHeading();
    Pose();
    m_vPreviousPosition = m_vPosition;
    m_hitBody.Init(m_rotation, m_vPosition);
    Finish();
}

void COtherCar::Decide(SOtherSlot& slot, std::span<const SCarPosition> traffic) const {
    constexpr float kLaneLookAhead = 120000.0f;
    constexpr float kBendSpeedShare = 0.75f;  // Of what an untuned racer manages.
    constexpr float kNoticeDistance = 40000.0f;
    constexpr float kFollowDistance = 18000.0f;
    constexpr float kPassingAdvantage = 8.0f * kKmh;
    constexpr float kFullLockError = 1200.0f;

    const SCarPosition own = GetPosition();
    const STrafficEntry lanes = GetTrafficEntry(m_tracker.GetArea(), m_tracker.GetAz());
    const SAreaPosition aheadPlace = m_tracker.LocateOdo(own.fOdo + kLaneLookAhead);
    const STrafficEntry ahead = GetTrafficEntry(*aheadPlace.area, aheadPlace.az);
    const auto getUsableLane = [&](int lane) {
        lane = std::max(std::min(lane, ahead.highestLane), ahead.lowestLane);
        return std::max(std::min(lane, lanes.highestLane), lanes.lowestLane);
    };
    // The limits here are applied last, so the lane exists under the car. Lane 3 with 0 to 2 ahead
    // becomes 2, 120 m early; with 0 to 1 ahead and 2 to 3 here it becomes 1, then 2.
    slot.nLane = getUsableLane(slot.nLane);
    slot.fTargetSpeed =
        std::min(slot.fCruiseSpeed, kBendSpeedShare * SpeedWeights{}.GetSpeed(m_tracker.GetArea(), m_tracker.GetAz()));

    if (const SCarPosition* leader = FindCarInLane(own, traffic, lanes.lanePx[slot.nLane], 0.0f, kNoticeDistance)) {
        // Traffic keeps left and passes on the right.
        const int passingLane = getUsableLane(slot.nLane + 1);
        const bool isWorthPassing = leader->fSpeed < slot.fTargetSpeed - kPassingAdvantage;
        // In the rightmost usable lane the passing lane is clamped back to the car's own. The
        // search then finds the leader itself, so the car follows without a separate test.
        if (isWorthPassing &&
            !FindCarInLane(own, traffic, lanes.lanePx[passingLane], -kFollowDistance, kNoticeDistance)) {
            slot.nLane = passingLane;
        } else {
            // The follower matches the leader's speed at a gap of 18 m. At 9 m behind a car doing
            // 20 m/s it aims for 10; at 36 m the doubled speed is capped by its own target.
            const float room = (leader->fOdo - own.fOdo) / kFollowDistance;
            slot.fTargetSpeed = std::min(slot.fTargetSpeed, std::max(leader->fSpeed, 0.0f) * room);
        }
    }
    slot.fSteering = ClampSigned((lanes.lanePx[slot.nLane] - own.fPx) / kFullLockError, 1.0f);
}

void COtherCar::Step(float targetSpeed, float steering) {
    constexpr float kSpeedResponse = 1.5f;
    constexpr float kLateralResponse = 3.0f;
    constexpr float kSteerSlope = 0.06f;  // Sideways speed at full lock, over the speed along the road.
    constexpr float kBrakeLampShare = 0.45f;

    const Vec2 velocity = m_planar.velocity;
    // Forward speed is -velocity.z, so the sum is the speed still lacking. Target 20000 and speed
    // 21000 give -1000 * 1.5 = -1500 mm/s², which also lights the brake lamp, whose threshold is
    // 0.45 * 2500 = 1125.
    const float drive = std::clamp((targetSpeed + velocity.z) * kSpeedResponse, -kHardestBraking, kRatedDrive);
    const float lateral = (steering * kSteerSlope * std::abs(velocity.z) - velocity.x) * kLateralResponse;
    m_planar.Step(FrameClock().fStep, {-drive, lateral});
    m_bBrakeLamp = -drive > kBrakeLampShare * kRatedDrive;

    m_vPreviousPosition = m_vPosition;
    // Saved before the tracker moves: Finish takes the turn rate from the difference, which would
    // be zero if this were read later.
    m_nPreviousHeading = m_tracker.GetRoadHeading();
    m_tracker.RememberPosition();
    m_tracker.SetOdoPx(GetOdo() - m_planar.displacement.z, m_tracker.GetPx() + m_planar.displacement.x);
    Pose();
}

// The floor on the forward speed keeps a slow car from swinging round: 200 mm/s across at 1000
// along counts as 200 / 5000, not 200 / 1000.
Angle COtherCar::GetDrift() const {
    constexpr float kLeastForwardSpeed = 5000.0f;
    return HeadingOf({std::max(-m_planar.velocity.z, kLeastForwardSpeed), -m_planar.velocity.x});
}

// Reads the tracker and the planar velocity, so it must run after they change. The wheels' contact
// comes first, because rotation and height are taken from the ground plane it yields.
void COtherCar::Pose() {
    const Mtx heading = MtxRotAxis(WrapAngle(m_tracker.GetRoadHeading() + kHalfTurn + GetDrift()), EAxis::Y);
    m_wheelSet.WheelContact(heading, m_tracker.GetRoadPoint(), m_pSpec->dimension, m_tracker);
    const SGroundPlane& ground = m_wheelSet.GetGround();
    m_rotation = AlignToGround(heading, ground.vNormal);
    m_vPosition = ground.GetPointAbove(m_tracker.GetRoadPoint(), m_pSpec->dimension.fRideHeight);
    m_vVelocity = m_tracker.ToWorldAxes(m_planar.velocity);
}

void COtherCar::ApplyHits() {
    const SCarContact& hit = m_hitBody.car;
    if (hit.bHit) {
        // Moves the hit body alone; Finish brings the tracker after it. The push is added gain - 1
        // times, so a gain of 1 would leave the body where it is.
        m_hitBody.Move(hit.vPush * (kPushGain - 1.0f));
        m_planar.velocity += m_tracker.ToRoadAxes(hit.vImpulse) * kImpulseGain;
    }
}

void COtherCar::Collide() {
    HitWalls(m_hitBody, m_vPreviousPosition, m_tracker);
    m_planar.velocity += m_tracker.ToRoadAxes(m_hitBody.wall.vImpulse);
}

void COtherCar::Finish() {
    if (m_hitBody.car.bHit || m_hitBody.wall.bWall) {
        m_tracker.SetWorldPoint(ToPlane(m_hitBody.vPosition));
        Pose();
    }
    const float turnRate =
        ToRadians(WrapAngle(m_tracker.GetRoadHeading() - m_nPreviousHeading)) * FrameClock().fInverse;
    // A curve adds sideways acceleration that the road's axes do not show: 20000 mm/s at 0.1 rad/s
    // is 2000 mm/s², and the body leans by it.
    m_body.AxlePose(FrameClock().fStep, m_planar.acceleration + Vec2{0.0f, turnRate * m_planar.velocity.z}, false);
    m_body.WheelSpinDisplay(GetDrift(), -m_planar.displacement.z / m_pSpec->dimension.fFrontRadius);
    m_body.WheelPoses(m_rotation, m_vPosition, m_wheelSet.GetGround());
}

void COtherCar::WriteLinkRecord(SOtherLinkRecord& record) const {
    record = {
        .rotation = MtxToEuler(m_body.GetRotation()),
        .position = m_vPosition,
        .odo = GetOdo(),
        .px = m_tracker.GetPx(),
        .steer = m_body.GetSteer(),
        .wheelSpin = m_body.GetWheelSpin(),
        .soundSeed = m_fVariation,
        .lamps = m_bBrakeLamp ? kBrakeLampBit : 0,
        .carType = m_pSpec->eCarType,
        .serial = m_nSerial,
        .areaId = m_tracker.GetArea().id,
        .velocity = m_vVelocity,
    };
}

SCarPosition COtherCar::GetPosition() const {
    return {GetIndex(), m_pSpec->eCarType, GetOdo(), -m_planar.velocity.z, m_tracker.GetPx(), m_planar.velocity.x};
}

void CLxOtherCar::Attach(const SOtherLinkRecord& record) {
    m_sound.Start(m_pSpec->eCarType, Clamp01(record.soundSeed));
    SetPose(record);
    m_hitBody.Init(m_rotation, m_vPosition);
    Finish();
}

void CLxOtherCar::SetPose(const SOtherLinkRecord& record) {
    m_rotation = EulerToMtx(record.rotation);
    m_vPosition = record.position;
    m_vVelocity = record.velocity;
    m_bBrakeLamp = (record.lamps & kBrakeLampBit) != 0;
    m_body.SetWheels(record.steer, record.wheelSpin);
}

void CLxOtherCar::Finish() {
    // There is no tracker to ask for the road, so the plane is rebuilt from the pose: one ride
    // height below the car, with the car's own up axis as its normal.
    const SGroundPlane ground{m_vPosition - m_rotation.y * m_pSpec->dimension.fRideHeight, m_rotation.y};
    m_body.WheelPoses(m_rotation, m_vPosition, ground);
}

}  // namespace rk
