/*
 * Steps a damped spring once per call, spends the pending force and yields the offset from its
 * rest point.
 */
#include "APP/Game/Event/Scene/CameraShake.h"

namespace {

constexpr float kGravity = -9.8f;
constexpr float kStiffness = -0.9f;
// Equals -1 / (1 - 0.3), so it depends on the damping; it cancels the resting offset of about
// -0.0173.
constexpr float kRestScale = -1.4285714f;

qoVector3 Add(const qoVector3& v, float s) {
    return {v.x + s, v.y + s, v.z + s};
}

}  // namespace

void CSC_Shake::Update() {
    const float pull = kGravity / m_fRate;
    m_velocity = (m_velocity + m_force) * (1.0f - m_fDamping);
    m_velocity = Add(m_velocity, pull);
    m_offset = m_offset + m_velocity * (1.0f / m_fRate);
    m_velocity = m_velocity + m_offset * (kStiffness * m_fRate);
    m_output = Add(m_offset, pull * kRestScale * (1.0f / (-kStiffness * m_fRate)));
    m_force = {};
}
