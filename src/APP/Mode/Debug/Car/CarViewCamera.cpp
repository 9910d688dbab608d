/*
 * Moves a look-at camera by one pad frame. Step derives the right and up axes from the eye and
 * target, applies the reset chord and the speed keys, then hands the axes to either the orbit or
 * the free step. The orbit step moves the eye on a sphere around the origin and leaves the target
 * alone; the free step moves eye and target and then puts the target back at a fixed reach. The
 * speed scales every movement, and in the free camera it is that reach as well.
 */
#include "APP/Mode/Debug/Car/CarViewCamera.h"

#include <cmath>

#include "engine/Math/Scalar.h"
#include "engine/Math/Vector.h"

namespace Mode {
namespace {

enum Key : std::uint32_t {
    kForward = 0x0001,
    kRightward = 0x0002,
    kBackward = 0x0004,
    kLeftward = 0x0008,
    kNearer = 0x0010,  ///< Orbit: away from the car; free: down.
    kFarther = 0x0020,
    kSlower = 0x0040,
    kFaster = 0x0080,
    kUp = 0x1000,
    kRight = 0x2000,
    kDown = 0x4000,
    kLeft = 0x8000,
};

constexpr std::uint32_t kResetChord = kSlower | kFaster;
constexpr qoAngle kPanAngle = 256;
constexpr float kStepFactor = 0.01f;

float Length(const qoVector3& v) {
    return qoVectorLength(&v);
}

qoVector3 Scaled(const qoVector3& v, float length) {
    const float current = Length(v);
    // A zero vector has no direction to scale and comes back unchanged, which avoids a division by
    // zero.
    return current > 0.0f ? v * (length / current) : v;
}

qoVector3 Unit(const qoVector3& v) {
    return Scaled(v, 1.0f);
}

}  // namespace

int CarViewCamera::GetTurnStep() const {
    // At the initial speed of 360 this is (3.6 + 1) x 32 = 147.2, truncated to 147 units, or about
    // 0.8 degrees a frame.
    return static_cast<int>((m_fSpeed * kStepFactor + 1.0f) * 32.0f);
}

void CarViewCamera::Step(const qoInputPadState& pad, CameraKeys keys, bool canToggleOrbit, bool canChangeSpeed) {
    // The camera's own axes, as the view matrix's inverse turns the screen's.
    const qoVector3 forward = Unit(m_target - m_eye);
    qoVector3 right;
    qoVectorCross(&right, &forward, &m_up);
    right = Unit(right);
    qoVector3 up;
    qoVectorCross(&up, &right, &forward);
    up = Unit(up);

    // Both bits must be in the same frame's pressed set; one key alone does not reset.
    if ((pad.pressed & kResetChord) == kResetChord) {
        m_eye = kHomeEye;
        m_target = {0.0f, 0.0f, 0.0f};
        m_up = {0.0f, 1.0f, 0.0f};
        if (canToggleOrbit) {
            m_bOrbit = !m_bOrbit;
        }
    }
    bool speedChanged = false;
    if (canChangeSpeed) {
        // Faster wins when both keys are held. The second test checks kFaster again because at
        // kMaxSpeed the first one fails, and holding both would otherwise slow the camera.
        if ((pad.held & kFaster) != 0 && m_fSpeed < kMaxSpeed) {
            m_fSpeed += kSpeedStep;
            speedChanged = true;
        } else if ((pad.held & kSlower) != 0 && (pad.held & kFaster) == 0 && m_fSpeed > kMinSpeed) {
            m_fSpeed -= kSpeedStep;
            speedChanged = true;
        }
    }
    if (m_bOrbit) {
        StepOrbit(pad, keys, right, up);
    } else {
        StepFree(pad, keys, right, up, speedChanged);
    }
}

void CarViewCamera::StepOrbit(const qoInputPadState& pad, CameraKeys keys, const qoVector3& right,
                              const qoVector3& up) {
    const float distance = Length(m_eye);
    const float horizontal = std::sqrt(m_eye.x * m_eye.x + m_eye.z * m_eye.z);
    // Taken before this frame's move, so GetElevation reports where the eye was when the frame
    // began. The home eye gives about 1687 units, or 9.3 degrees.
    m_niElevation = qoMathAtan2(m_eye.y, horizontal);

    const float step = m_fSpeed * kStepFactor;
    float next = distance;
    if ((pad.held & kNearer) != 0) {
        next = distance + step;
    } else if ((pad.held & kFarther) != 0 && distance > step) {
        next = distance - step;
    }
    // Moving nearer is refused unless the distance exceeds the step, so the eye cannot reach the
    // origin, where its direction would be lost.
    m_eye = Scaled(m_eye, next);

    const int turn = GetTurnStep();
    // A sideways step of next x tan(turn) along the tangent, scaled back to length next below,
    // turns the eye by exactly the angle turn. This relies on the target being at the origin, as
    // the reset puts it.
    const float move = next * qoMathTan(turn);
    const bool isCursor = keys == CameraKeys::kCursor;
    const bool goesUp = isCursor ? (pad.held & kUp) != 0 : IsPushed(pad, kStickUp);
    const bool goesDown = isCursor ? (pad.held & kDown) != 0 : IsPushed(pad, kStickDown);
    const bool goesLeft = isCursor ? (pad.held & kLeft) != 0 : IsPushed(pad, kStickLeft);
    const bool goesRight = isCursor ? (pad.held & kRight) != 0 : IsPushed(pad, kStickRight);
    // The limit is 256 units short of the vertical 16384. At the vertical, the view direction
    // would be parallel to the up vector and their cross product would give no right axis.
    const bool canRise = m_niElevation + turn < kElevationLimit;
    const bool canSink = m_niElevation - turn > -kElevationLimit;
    // One move a frame, in the order in which the keys are listed for each.
    const auto moveUp = [&] { m_eye = m_eye + up * move; };
    const auto moveDown = [&] { m_eye = m_eye - up * move; };
    if (isCursor) {
        if (goesUp && canRise) {
            moveUp();
        } else if (goesDown && canSink) {
            moveDown();
        } else if (goesLeft) {
            m_eye = m_eye - right * move;
        } else if (goesRight) {
            m_eye = m_eye + right * move;
        }
    } else if (goesLeft) {
        m_eye = m_eye - right * move;
    } else if (goesRight) {
        m_eye = m_eye + right * move;
    } else if (goesDown && canSink) {
        moveDown();
    } else if (goesUp && canRise) {
        moveUp();
    }
    m_eye = Scaled(m_eye, next);
    m_up = {0.0f, 1.0f, 0.0f};
}

void CarViewCamera::StepFree(const qoInputPadState& pad, CameraKeys keys, const qoVector3& right, const qoVector3& up,
                             bool speedChanged) {
    bool changed = speedChanged;
    // With the target at its reach, this step of speed x tan(256 units) swings the view by about
    // 1.4 degrees at any speed.
    const float pan = m_fSpeed * qoMathTan(kPanAngle);
    const bool isCursor = keys == CameraKeys::kCursor;
    if (isCursor) {
        if ((pad.held & kRight) != 0) {
            m_target = m_target + right * pan;
            changed = true;
        } else if ((pad.held & kLeft) != 0) {
            m_target = m_target - right * pan;
            changed = true;
        } else if ((pad.held & kUp) != 0) {
            m_target = m_target + up * pan;
            changed = true;
        } else if ((pad.held & kDown) != 0) {
            m_target = m_target - up * pan;
            changed = true;
        }
    } else if (IsPushed(pad, kStickLeft)) {
        m_target = m_target - right * pan;
        changed = true;
    } else if (IsPushed(pad, kStickRight)) {
        m_target = m_target + right * pan;
        changed = true;
    } else if (IsPushed(pad, kStickDown)) {
        // The stick is reversed against the cursor keys here: down raises the target and up lowers
        // it.
        m_target = m_target + up * pan;
        changed = true;
    } else if (IsPushed(pad, kStickUp)) {
        m_target = m_target - up * pan;
        changed = true;
    }

    const float lift = m_fSpeed * kStepFactor;
    const qoVector3 rise = {0.0f, lift, 0.0f};
    if ((pad.held & kFarther) != 0) {
        m_eye = m_eye + rise;
        // Eye and target rise together, so the camera climbs without tilting.
        m_target = m_target + rise;
        changed = true;
    } else if ((pad.held & kNearer) != 0) {
        m_eye = m_eye - rise;
        m_target = m_target - rise;
        changed = true;
    }

    const qoVector3 ahead = m_target - m_eye;
    if ((pad.held & kForward) != 0) {
        // A twentieth of the way to the target, which is 18 units at a reach of 360.
        m_eye = m_eye + ahead * 0.05f;
        changed = true;
    } else if ((pad.held & kBackward) != 0) {
        m_eye = m_eye + ahead * -0.05f;
        changed = true;
    } else if ((pad.held & kRightward) != 0) {
        m_eye = m_eye + right * lift;
        m_target = m_target + right * lift;
        changed = true;
    } else if ((pad.held & kLeftward) != 0) {
        m_eye = m_eye - right * lift;
        m_target = m_target - right * lift;
        changed = true;
    }
    if (changed) {
        // Puts the target back at m_fSpeed ahead of the eye after any change. Without it, flying
        // forward would close in on the target and the steps would shrink. A speed change comes
        // through here too, so the reach follows the new speed.
        m_target = m_eye + Scaled(m_target - m_eye, m_fSpeed);
    }
}

}  // namespace Mode
