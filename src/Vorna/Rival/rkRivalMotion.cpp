/*
 * Stands a car whose place on the course is decided elsewhere on its springs and on the ground
 * under its wheels. Init and then Reset come first. After them VerticalStep integrates the height,
 * Pose turns the tracker's place and that height into a rotation and a position, and Finish leans
 * the body and sets the wheels from both. Pose also keeps the ground's normal for its next call to
 * compare with.
 */
#include "Vorna/Rival/rkRivalMotion.h"

#include "Vorna/Course/rkCourseTracker.h"

namespace rk {

void CRivalMotion::Init(const SCarParam& car, const SSuspensionParam& suspension) {
    m_fMass = car.fMass;
    m_vertical.fInverseMass = 1.0f / car.fMass;
    m_suspension.Init(suspension);
    m_body.ChassisInit(car.dimension);
}

void CRivalMotion::Reset(const CCourseTracker& tracker) {
    m_vertical.Stop();
    m_fHeight = m_body.GetDimension().fRideHeight;
    m_body.ChassisPoseInit();
    // Set before Pose, which compares the ground with it: a normal left from the car's former
    // place would kick the springs.
    m_vNormal = tracker.GetSurfaceNormal();
    Pose(tracker, 0);
    Finish(0.0f, {}, 0, 0.0f);
}

void CRivalMotion::VerticalStep(float dt) {
    constexpr float kCeiling = 4000.0f;
    const float rideHeight = m_body.GetDimension().fRideHeight;
    // Twice the speed, as on the player's car, whose dampers these are.
    const float load = m_suspension.SuspensionForce(m_fHeight - rideHeight, 2.0f * m_vertical.velocity);
    m_vertical.Step(dt, load - m_fMass * kGravity);
    m_fHeight += m_vertical.displacement;

    const SSuspensionParam& param = m_suspension.GetParam();
    if (m_fHeight > kCeiling) {
        // Only upward speed is taken away; the height is left alone and the car comes down by
        // itself.
        m_vertical.velocity = std::min(m_vertical.velocity, 0.0f);
    } else if (m_fHeight <= rideHeight + param.fMinLength) {
        m_fHeight = rideHeight + param.fMinLength;
        m_vertical.velocity = std::max(m_vertical.velocity, -param.fBottomingSpeed);
    }
}

void CRivalMotion::Pose(const CCourseTracker& tracker, Angle yaw) {
    const Mtx heading = MtxRotAxis(WrapAngle(tracker.GetRoadHeading() + kHalfTurn + yaw), EAxis::Y);
    m_wheelSet.WheelContact(heading, tracker.GetRoadPoint(), m_body.GetDimension(), tracker);
    const SGroundPlane& ground = m_wheelSet.GetGround();

    // Where the road bends up or down the body tries to go straight on, and the springs take up the difference.
    constexpr float kBumpShare = 0.5f;
    const Vec3 travel = ToSpace(tracker.GetRoadDirection() * tracker.GetOdoSpeed());
    // Over a crest the normal tips towards the travel, so the product is positive and the car
    // rises on its springs; in a dip it is negative and presses the car down.
    m_vertical.velocity += kBumpShare * Dot(travel, ground.vNormal - m_vNormal);
    m_vNormal = ground.vNormal;

    m_rotation = AlignToGround(heading, m_vNormal);
    m_vPosition = ground.GetPointAbove(tracker.GetRoadPoint(), m_fHeight);
}

void CRivalMotion::Finish(float dt, Vec2 acceleration, Angle steer, float distance) {
    constexpr float kLeanShare = 0.7f;
    m_body.AxlePose(dt, acceleration * kLeanShare, m_suspension.IsInAir());
    m_body.WheelSpinDisplay(steer, distance / m_body.GetDimension().fFrontRadius);
    m_body.WheelPoses(m_rotation, m_vPosition, m_wheelSet.GetGround());
}

}  // namespace rk
