// Cameras in the library's own terms, and their conversion for the renderer.
#pragma once

#include "Vorna/Interface/rkCarRecords.h"

namespace rk {

inline constexpr float kDefaultNearClip = 5.0f;  ///< Display units.

struct SRaceCamera {
    Vec3 PCam;                    ///< The eye, mm.
    Vec3 View{0.0f, 0.0f, 1.0f};  ///< Unit vector from what is looked at towards the eye.
    Angle Roll = 0;
    float Fov = 0.0f;  ///< Vertical, degrees.
};

/// A camera at `eye` (mm) that looks along the rotation's -z. The field of view is in radians.
SRenderCamera MakeRenderCamera(const Mtx& rotation, Vec3 eye, float fov);

SRenderCamera CameraToRender(const SRaceCamera& camera);
SRaceCamera BlendCamera(const SRaceCamera& a, const SRaceCamera& b, float t);
/// Keeps the record's eye.
SRaceCamera LookAtCamera(const SRaceCamera& eye, Vec3 target, float fov);

/// The course viewer's camera, behind and above a runner that faces along `heading`.
SRenderCamera GetMapRunnerCamera(Vec3 position, Angle heading);

/// At the goal the camera stays behind and turns to watch the car drive away.
class CGoalSweep {
public:
    void Start(const SRenderCamera& camera);  ///< From the camera of that moment.
    void Step();                              ///< Once a frame.
    bool IsStarted() const { return m_bStarted; }
    SRenderCamera GetCamera(Vec3 carPosition) const;

private:
    SRaceCamera m_fixed;
    float m_fTimer = 0.0f;
    bool m_bStarted = false;
};

}  // namespace rk
