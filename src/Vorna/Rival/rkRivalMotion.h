// How a CPU car that moves in course coordinates sits on the road: on its springs, leaning, with its wheels down.
#pragma once

#include "Vorna/Car/Model/rkCarBody.h"
#include "Vorna/Car/Model/rkSuspension.h"
#include "Vorna/Car/Param/rkCarParam.h"

namespace rk {

class CRivalMotion {
public:
    /// The suspension's parameters must outlive the model.
    void Init(const SCarParam& car, const SSuspensionParam& suspension);
    /// Puts the car at rest over the tracker's place.
    void Reset(const CCourseTracker& tracker);

    void VerticalStep(float dt);
    /// Stands the car over the tracker's place, turned from the road's direction by the yaw.
    void Pose(const CCourseTracker& tracker, Angle yaw);
    /// Ends the frame: the acceleration is in car axes, and the distance is what the wheels rolled.
    void Finish(float dt, Vec2 acceleration, Angle steer, float distance);

    const Mtx& GetRotation() const { return m_rotation; }
    Vec3 GetPosition() const { return m_vPosition; }
    const CCarBody& GetBody() const { return m_body; }

private:
    float m_fMass = kCarMass;
    CSuspension m_suspension;
    SIntegrator<float> m_vertical;  ///< Relative to the road.
    float m_fHeight = 0.0f;
    CWheelSet m_wheelSet;
    CCarBody m_body;
    Mtx m_rotation;
    Vec3 m_vPosition;
    Vec3 m_vNormal = kUp;
};

}  // namespace rk
