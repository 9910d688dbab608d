// A camera that the developer's pad flies. Every change also sets the engine's camera. Main thread only.
#pragma once

#include "engine/Input/Input.h"
#include "engine/Math/Types.h"

namespace Sys::Util {

class ViewCamera {
public:
    enum Mode : int {
        kFree = 0,   ///< The left stick aims and the right one moves.
        kOrbit = 1,  ///< The left stick zooms and the right one circles the target.
    };

    /// Before the first update. Up is always +Y, whatever is given.
    void Set(int mode, const qoVector3& eye, const qoVector3& target, const qoVector3& up = kUp);

    /// In free flight: the top speed, and the distance of the target.
    void SetMoveSpeed(float speed) { m_fMoveSpeed = speed; }
    void SetDistance(float distance);
    /// A yaw beyond either end of a turn becomes the other end.
    void SetYaw(qoAngle yaw);
    void SetTarget(const qoVector3& target) { m_target = target; }

    /// Once a frame.
    void Update(const qoInputPadState& pad);

    /// Null is skipped.
    void Get(qoVector3* eye, qoVector3* target, qoVector3* up) const;
    const qoMatrix& GetView() const { return m_view; }

private:
    static constexpr qoVector3 kUp = {0.0f, 1.0f, 0.0f};

    void Orbit(const qoInputPadState& pad);
    void Fly(const qoInputPadState& pad);
    void Apply();

    int m_niMode = kFree;
    qoVector3 m_eye;
    qoVector3 m_target;
    qoMatrix m_view = qoMatrix::Identity();
    float m_fSpeed = 0.0f;
    float m_fMoveSpeed = 0.0f;
    qoAngle m_niPitch = 0;  ///< From the lowest elevation.
    qoAngle m_niYaw = 0;
    float m_fDistance = 0.0f;
};

}  // namespace Sys::Util
