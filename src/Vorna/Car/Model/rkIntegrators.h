// The integrators that turn forces into motion.
#pragma once

#include "Vorna/Base/rkCurves.h"

namespace rk {

/// One degree of freedom (float) or two (Vec2).
template <class Value>
struct SIntegrator {
    float fInverseMass = 1.0f;
    float fScale = 1.0f;  ///< Stretches the displacement.
    Value velocity{};
    Value acceleration{};
    Value displacement{};  ///< Of the last step.

    void Step(float dt, Value force) {
        const Value before = velocity;
        acceleration = force * fInverseMass;
        velocity += acceleration * dt;
        displacement = (before + velocity) * (0.5f * dt * fScale);
    }

    void Stop() {
        velocity = {};
        acceleration = {};
        displacement = {};
    }
};

inline void LimitSpeed(SIntegrator<Vec2>& integrator, float limit) {
    const float speed = Length(integrator.velocity);
    if (speed > limit) {
        integrator.velocity *= limit / speed;
        integrator.acceleration = {};
    }
}

/// A car's motion in its own axes.
struct CIntegrators {
    SIntegrator<float> vertical;
    SIntegrator<Vec2> planar;
    SIntegrator<float> yaw;  ///< Radians, positive to the left.

    void Init(float mass) {
        *this = {};
        vertical.fInverseMass = 1.0f / mass;
        planar.fInverseMass = 1.0f / mass;
    }
    Vec3 GetVelocity() const { return ToSpace(planar.velocity, vertical.velocity); }
    Vec3 GetDisplacement() const { return ToSpace(planar.displacement, vertical.displacement); }
    void SetVelocity(Vec3 velocity) {
        planar.velocity = ToPlane(velocity);
        vertical.velocity = velocity.y;
    }
};

}  // namespace rk
