// A small damped spring that shakes a scene's camera: an event kicks it, and every scene frame it moves and yields an
// offset that the camera adds to its eye and its target. Main thread.
#pragma once

#include "engine/Math/Types.h"

class CSC_Shake {
public:
    virtual ~CSC_Shake() = default;

    /// Added once by the next Update; a second call before it replaces the first.
    void SetForce(float x, float y, float z) { m_force = {x, y, z}; }
    /// One spring step, also without a force.
    void Update();
    /// Of the last Update. Never quite zero: the spring hangs under a constant pull.
    qoVector3 GetOffset() const { return m_output; }

private:
    static constexpr float kDamping = 0.3f;
    static constexpr float kRate = 30.0f;  ///< Steps a second of the spring's own time.

    float m_fDamping = kDamping;
    float m_fRate = kRate;
    qoVector3 m_velocity;
    qoVector3 m_offset;
    qoVector3 m_force;
    qoVector3 m_output;
};
