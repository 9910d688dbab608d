/*
 * Turns the pad's analog slots into an eye and a target, circling the target in one mode and
 * flying freely in the other. Update() runs Orbit() or Fly() and ends in Apply(), which hands the
 * pair to the engine's camera and reads the view back into m_view. The setters for distance, yaw
 * and target only store their values, so the camera shows these after the next Update().
 */
#include "APP/System/Render/ViewCamera.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "engine/Camera/Camera.h"
#include "engine/Math/Math.h"

namespace Sys::Util {
namespace {

using namespace QO::Input;

constexpr int kPressThreshold = 20480;

constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 10000.0f;
constexpr float kZoomIn = 0.9f;
constexpr float kZoomOut = 1.1f;
constexpr float kTurnStep = 655.36f;
constexpr float kLevelPitch = 13107.2f;
constexpr float kMaxPitch = 2 * kLevelPitch;

constexpr float kDefaultMoveSpeed = 2.0f;
constexpr qoAngle kAimStep = 256;
constexpr float kAcceleration = 0.01f;  ///< Of the speed that is still lacking.
constexpr float kCoasting = 0.9f;

bool IsPressed(const qoInputPadState& pad, AnalogSlot slot) {
    return pad.analog[slot] > kPressThreshold;
}

struct Push {
    AnalogSlot slot;
    qoVector3 direction;
};

// List order is priority: at most one direction comes back, so a diagonal push follows one axis.
std::optional<qoVector3> FirstPressed(const qoInputPadState& pad, std::initializer_list<Push> pushes) {
    for (const Push& push : pushes) {
        if (IsPressed(pad, push.slot)) {
            return push.direction;
        }
    }
    return std::nullopt;
}

qoVector3 Normalized(qoVector3 vector) {
    return qoVectorLengthSq(&vector) > 0.0f ? *qoVectorNormalize(&vector, &vector) : vector;
}

}  // namespace

void ViewCamera::Set(int mode, const qoVector3& eye, const qoVector3& target, const qoVector3&) {
    const qoVector3 toTarget = target - eye;
    m_niMode = mode;
    m_eye = eye;
    m_target = target;
    m_fSpeed = 0.0f;
    m_fMoveSpeed = kDefaultMoveSpeed;
    // An orbit takes only the distance from the given eye; Orbit() then places the eye by these
    // angles.
    m_niPitch = static_cast<qoAngle>(kLevelPitch);
    m_niYaw = 0;
    m_fDistance = qoVectorLength(&toTarget);
    Apply();
}

void ViewCamera::SetDistance(float distance) {
    m_fDistance = std::clamp(distance, kMinDistance, kMaxDistance);
}

void ViewCamera::SetYaw(qoAngle yaw) {
    if (yaw < 0) {
        m_niYaw = QO::kFullTurn;
    } else {
        m_niYaw = yaw > QO::kFullTurn ? 0 : yaw;
    }
}

void ViewCamera::Update(const qoInputPadState& pad) {
    if (m_niMode == kOrbit) {
        Orbit(pad);
    } else {
        Fly(pad);
    }
    Apply();
}

void ViewCamera::Get(qoVector3* eye, qoVector3* target, qoVector3* up) const {
    if (eye != nullptr) {
        *eye = m_eye;
    }
    if (target != nullptr) {
        *target = m_target;
    }
    if (up != nullptr) {
        *up = kUp;
    }
}

void ViewCamera::Orbit(const qoInputPadState& pad) {
    if (IsPressed(pad, kAxis1Negative)) {
        m_fDistance *= kZoomIn;
    } else if (IsPressed(pad, kAxis1Positive)) {
        m_fDistance *= kZoomOut;
    }
    SetDistance(m_fDistance);

    if (IsPressed(pad, kAxis2Negative)) {
        SetYaw(static_cast<qoAngle>(m_niYaw + kTurnStep));
    } else if (IsPressed(pad, kAxis2Positive)) {
        // floor() keeps a small undershoot negative: 655 - 655.36 = -0.36 becomes -1, which
        // SetYaw() turns into a full turn, where truncation would give 0.
        SetYaw(static_cast<qoAngle>(std::floor(m_niYaw - kTurnStep)));
    } else if (IsPressed(pad, kAxis3Negative)) {
        m_niPitch = static_cast<qoAngle>(std::min(m_niPitch + kTurnStep, kMaxPitch));
    } else if (IsPressed(pad, kAxis3Positive)) {
        m_niPitch = static_cast<qoAngle>(std::max(m_niPitch - kTurnStep, 0.0f));
    }

    // Pitch has level in the middle of its range. The lower half adds a full turn so that the
    // elevation stays positive: pitch 20000 gives about 6892, pitch 0 gives kFullTurn - 13107.2.
    const float wrap = m_niPitch <= kLevelPitch ? QO::kFullTurn : 0.0f;
    const auto elevation = static_cast<qoAngle>(m_niPitch + wrap - kLevelPitch);
    const float level = qoMathCos(elevation);
    const qoVector3 toEye = {level * qoMathCos(m_niYaw), qoMathSin(elevation), level * qoMathSin(m_niYaw)};
    m_eye = m_target + toEye * m_fDistance;
}

// Apply() comes first because SetTarget() may have moved the target since m_view was read.
void ViewCamera::Fly(const qoInputPadState& pad) {
    // The view's rotation is orthonormal, so its columns are the camera's axes in the world.
    Apply();
    const qoVector3 right = {m_view.m[0][0], m_view.m[1][0], m_view.m[2][0]};
    const qoVector3 up = {m_view.m[0][1], m_view.m[1][1], m_view.m[2][1]};

    const auto aim = FirstPressed(
        pad, {{kAxis0Positive, right}, {kAxis0Negative, -right}, {kAxis1Negative, up}, {kAxis1Positive, -up}});
    if (aim) {
        m_target = m_target + *aim * (qoMathTan(kAimStep) * m_fMoveSpeed);
    }

    const qoVector3 forward = m_target - m_eye;
    const auto move = FirstPressed(
        pad,
        {{kAxis3Negative, forward}, {kAxis3Positive, -forward}, {kAxis2Positive, right}, {kAxis2Negative, -right}});
    if (move) {
        // Closes a hundredth of the gap each frame: towards 2.0 the speed goes 0, 0.02, 0.0398.
        // max() prevents braking here after the top speed was lowered.
        m_fSpeed += std::max(m_fMoveSpeed - m_fSpeed, 0.0f) * kAcceleration;
        m_eye = m_eye + *move * m_fSpeed;
    } else {
        // The eye stands still; only the stored speed decays, so a push resumed soon starts from
        // what is left.
        m_fSpeed *= kCoasting;
    }
    // Carries the target along with the eye, at a fixed distance. A zero forward stays zero
    // instead of being normalized.
    m_target = m_eye + Normalized(forward) * m_fMoveSpeed;
}

void ViewCamera::Apply() {
    qoCameraLookAt(&m_eye, &m_target, &kUp);
    qoCameraGetView(&m_view);
}

}  // namespace Sys::Util
