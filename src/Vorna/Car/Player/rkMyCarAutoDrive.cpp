/*
 * Drives the car towards a target place across the road and a target speed, by turning the car's
 * state into pedals, gear and steering each frame. Init must come before Step, because it fills
 * the px history from which the sideways motion is predicted.
 */
#include "Vorna/Car/Player/rkMyCarAutoDrive.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Car/Player/rkMyCar.h"

namespace rk {
namespace {

constexpr float kFirstTargetSpeed = 27777.8f;
constexpr int kFirstGear = 2;
constexpr float kThrottleLead = 600.0f;  // The throttle starts to close this far below the target speed.
constexpr float kPedalPerSpeed = 0.001f;
constexpr float kSteeringPerDegree = 0.05f;

}  // namespace

void CMyCarAutoDrive::Init(const CMyCar& car) {
    m_controls = {.nGear = kFirstGear};
    m_afPx.fill(car.GetTracker().GetPx());
    SetTarget(0.0f, kFirstTargetSpeed);
}

void CMyCarAutoDrive::SetTarget(float px, float speed) {
    m_fTargetPx = px;
    m_fTargetSpeed = speed;
}

void CMyCarAutoDrive::Step(const CMyCar& car) {
    const float excess = car.GetSpeed() - m_fTargetSpeed;
    m_controls.nGear = car.GetAutomaticGear();
    // Full throttle up to 600 mm/s below the target, none from 400 above it. The brake starts at
    // the target and is full 1000 above, so at 200 over both pedals are at 0.2.
    m_controls.fAccel = Clamp01(1.0f - (excess + kThrottleLead) * kPedalPerSpeed);
    m_controls.fBrake = Clamp01(excess * kPedalPerSpeed);

    // Newest first; the new list is complete before it is assigned, so the old values move down
    // intact.
    m_afPx = {car.GetTracker().GetPx(), m_afPx[0], m_afPx[1]};
    // Steering is positive to the left, and 20 degrees gives full lock.
    m_controls.fSteering = ClampSigned(-GetSteeringAngle(car) * kSteeringPerDegree, 1.0f);
}

float CMyCarAutoDrive::PredictPx() const {
    constexpr float kLeadSeconds = 0.4f;
    constexpr float kChangeWeight = 0.08f;
    const float speed = (m_afPx[0] - m_afPx[1]) * FrameClock().fInverse;
    const float speedBefore = (m_afPx[1] - m_afPx[2]) * FrameClock().fInverse;
    return m_afPx[0] + kLeadSeconds * speed + kChangeWeight * (speed - speedBefore);
}

/// Degrees, positive to the right.
float CMyCarAutoDrive::GetSteeringAngle(const CMyCar& car) const {
    constexpr float kLookFromKmh = 30.0f;
    constexpr float kLookMetresPerKmh = 0.17777778f;
    constexpr float kLeastLookMetres = 10.0f;
    constexpr float kMostLookMetres = 150.0f;
    constexpr float kLookSpan = 5000.0f;
    constexpr float kCorrectionDegrees = 12.0f;
    constexpr float kFullCorrectionError = 4000.0f;
    constexpr float kToleratedError = 300.0f;
    constexpr float kEdgeDistance = 2000.0f;

    const CCourseTracker& tracker = car.GetTracker();
    // The look-ahead stays at 10 m up to about 86 km/h; at 120 km/h it is 16 m.
    const float look =
        std::clamp((car.GetSpeed() * kToKmh - kLookFromKmh) * kLookMetresPerKmh, kLeastLookMetres, kMostLookMetres);
    const Angle heading = HeadingOf(ToPlane(-car.GetState().rotation.z));
    const float toRoad = ToDegrees(WrapAngle(heading - tracker.GetHeadingAt(look * kMetre, kLookSpan)));

    const float error = m_fTargetPx - PredictPx();
    const float toTarget = Sign(error) * SineEaseOut(std::abs(error), kFullCorrectionError, kToleratedError);
    // Zero when both edges are 2 m or more away, -1 at the right edge. There it cancels a full
    // pull to the right, leaving the car to follow the road.
    const float fromEdges = SineEaseOut(tracker.GetRightEdge() - tracker.GetPx(), kEdgeDistance, 0.0f) -
                            SineEaseOut(tracker.GetPx() - tracker.GetLeftEdge(), kEdgeDistance, 0.0f);
    return toRoad + kCorrectionDegrees * (toTarget + fromEdges);
}

}  // namespace rk
