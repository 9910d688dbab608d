/*
 * Computes the force of a spring and damper from the body's height and speed, and the pose of a
 * wheel on its swinging arm. The spring part also records whether the car is in the air or on its
 * bump stops, and keeps the previous answer so that a landing shows as a change between two calls.
 */
#include "Vorna/Car/Model/rkSuspension.h"

#include <cmath>

namespace rk {
namespace {

// The rest values belong together: a 390 arm dropping 150 reaches 360 sideways, at 4117 angle
// units or about 22.6 degrees. Change one alone and a wheel at zero travel no longer has zero
// inset and camber.
constexpr float kArmLength = 390.0f;
constexpr float kArmRestDrop = 150.0f;
constexpr float kArmRestReach = 360.0f;
constexpr int kArmRestAngle = 4117;
constexpr float kCamberPerArmAngle = -0.45f;

}  // namespace

void CSuspension::Init(const SSuspensionParam& param) {
    *this = {};
    m_pParam = &param;
}

float CSuspension::SuspensionSpring(float length) {
    // Must come before the new flags are set. A second call in the same frame would overwrite the
    // old state and lose the landing.
    m_bWasInAir = m_bInAir;
    m_bWasBottomedOut = m_bBottomedOut;
    m_bInAir = length > m_pParam->fMaxLength;
    m_bBottomedOut = length <= m_pParam->fMinLength;
    // Below the bump stop the spring force stops growing. Between the rest and the maximum length
    // the compression is negative; the caller's floor at zero keeps that from pulling the car
    // down.
    const float compression = m_pParam->fRestLength - std::max(length, m_pParam->fMinLength);
    return m_bInAir ? 0.0f : compression * (compression * m_pParam->fProgressiveRate + m_pParam->fSpringRate);
}

float CSuspension::SuspensionForce(float length, float speed) {
    const float spring = SuspensionSpring(length);
    return m_bInAir ? 0.0f : std::max(spring + UniformTable(m_pParam->compression, m_pParam->extension, speed), 0.0f);
}

SArmPose SuspensionArm(float travel) {
    // The clamp keeps the argument within the domain of asin for travel outside -240 to 540.
    const float angle = std::asin(ClampSigned((kArmRestDrop - travel) / kArmLength, 1.0f));
    return {kArmRestReach - std::cos(angle) * kArmLength,
            static_cast<Angle>((ToAngle(angle) - kArmRestAngle) * kCamberPerArmAngle)};
}

SArmDisplay SuspensionArmDisplay(float lowering) {
    const SArmPose pose = SuspensionArm(-lowering / kToDisplay);
    return {pose.fInset * kToDisplay, ToDegrees(pose.nCamber)};
}

}  // namespace rk
