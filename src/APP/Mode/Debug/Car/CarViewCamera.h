// The car viewer's camera: an orbit camera that circles the origin, where the car stands, or a free camera that
// flies, both driven by the development pad. Angles are 16-bit units, 65536 a turn. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Input/Input.h"
#include "engine/Math/Types.h"

namespace Mode {

/// Which of the pad's keys steer the camera: the cursor keys on the effect page, the first stick elsewhere.
enum class CameraKeys { kStick, kCursor };

class CarViewCamera {
public:
    static constexpr qoVector3 kHomeEye = {107.639f, 25.4f, 112.443f};
    static constexpr float kInitialSpeed = 360.0f;
    static constexpr float kMinSpeed = 5.0f;
    static constexpr float kMaxSpeed = 500.0f;
    static constexpr float kSpeedStep = 5.0f;
    static constexpr int kElevationLimit = 16128;  ///< Just short of straight up or down.
    /// A stick half-axis counts as pushed beyond this, of 32767.
    static constexpr int kStickPushed = 15000;

    enum Stick : int {
        kStickDown,
        kStickUp,
        kStickLeft,
        kStickRight,
        kStick2Down,
        kStick2Up,
        kStick2Left,
        kStick2Right
    };

    static bool IsPushed(const qoInputPadState& pad, int stick) { return pad.analog[stick] > kStickPushed; }

    /// One frame. `canToggleOrbit`: the reset chord also switches between orbit and free; `canChangeSpeed`: the
    /// speed keys act.
    void Step(const qoInputPadState& pad, CameraKeys keys, bool canToggleOrbit, bool canChangeSpeed);

    /// The rotation step of the camera and of the light: (speed x 0.01 + 1) x 32 units, truncated.
    int GetTurnStep() const;

    const qoVector3& GetEye() const { return m_eye; }
    const qoVector3& GetTarget() const { return m_target; }
    const qoVector3& GetUp() const { return m_up; }
    bool IsOrbit() const { return m_bOrbit; }
    float GetSpeed() const { return m_fSpeed; }
    int GetElevation() const { return m_niElevation; }

    void Place(const qoVector3& eye, const qoVector3& target) {
        m_eye = eye;
        m_target = target;
    }
    void SetSpeed(float speed) { m_fSpeed = speed; }

private:
    void StepOrbit(const qoInputPadState& pad, CameraKeys keys, const qoVector3& right, const qoVector3& up);
    void StepFree(const qoInputPadState& pad, CameraKeys keys, const qoVector3& right, const qoVector3& up,
                  bool speedChanged);

    qoVector3 m_eye = kHomeEye;
    qoVector3 m_target = {0.0f, 0.0f, 0.0f};
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    bool m_bOrbit = true;
    float m_fSpeed = kInitialSpeed;  ///< 5 to 500: distance units a hundred frames, and the free camera's reach.
    int m_niElevation = 0;           ///< Of the eye above the plane through the origin.
};

}  // namespace Mode
