/*
 * Turns eye, direction, roll and field of view into the renderer's view matrix, and blends such
 * records. CGoalSweep must be started from a renderer camera; it then keeps that record fixed,
 * while Step advances a timer and GetCamera blends towards a view of the car.
 */
#include "Vorna/Camera/rkRaceCamera.h"

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkFrameClock.h"

namespace rk {
namespace {

constexpr float kWideFov = 73.0f;

}  // namespace

SRenderCamera MakeRenderCamera(const Mtx& rotation, Vec3 eye, float fov) {
    return {MtxInverse(MtxFromAxes(rotation.x, rotation.y, rotation.z, eye * kToDisplay)), fov, kDefaultNearClip};
}

SRenderCamera CameraToRender(const SRaceCamera& camera) {
    // View points from the target to the eye, so its negative is the looking direction.
    const Mtx rotation = MtxMul(MtxLookAt({}, -camera.View, kUp), MtxRotAxis(camera.Roll, EAxis::Z));
    return MakeRenderCamera(rotation, camera.PCam, camera.Fov * kDegree);
}

SRaceCamera BlendCamera(const SRaceCamera& a, const SRaceCamera& b, float t) {
    const Vec3 view = Lerp(a.View, b.View, t);
    // Opposite directions can cancel out, for instance halfway; a zero vector has no direction, so
    // the first view is kept.
    return {Lerp(a.PCam, b.PCam, t), Length(view) > 0.0f ? Normalize(view) : a.View, LerpAngle(a.Roll, b.Roll, t),
            Lerp(a.Fov, b.Fov, t)};
}

SRaceCamera LookAtCamera(const SRaceCamera& eye, Vec3 target, float fov) {
    return {eye.PCam, Normalize(eye.PCam - target), 0, fov};
}

SRenderCamera GetMapRunnerCamera(Vec3 position, Angle heading) {
    constexpr Vec3 kEyeOffset{0.0f, 2100.0f, 8000.0f};
    constexpr int kAboutFace = 0x7fff;
    const Mtx rotation = MtxRotAxis(WrapAngle(heading + kAboutFace), EAxis::Y);
    return MakeRenderCamera(rotation, position + MtxRotate(rotation, kEyeOffset), kWideFov * kDegree);
}

void CGoalSweep::Start(const SRenderCamera& camera) {
    // Undoes MakeRenderCamera to recover the eye, the direction and the degrees. Roll is the angle
    // of the camera's right axis against that of a level camera looking the same way.
    const Mtx pose = MtxInverse(camera.view);
    const Mtx level = MtxLookAt({}, -pose.z, kUp);
    const Angle roll = ToAngle(std::atan2(Dot(pose.x, level.y), Dot(pose.x, level.x)));
    m_fixed = {pose.t / kToDisplay, pose.z, roll, camera.fFov / kDegree};
    m_fTimer = 0.0f;
    m_bStarted = true;
}

void CGoalSweep::Step() {
    m_fTimer += FrameClock().fStep;
}

SRenderCamera CGoalSweep::GetCamera(Vec3 carPosition) const {
    constexpr float kSweepSeconds = 1.0f;
    const SRaceCamera watching = LookAtCamera(m_fixed, carPosition, kWideFov);
    return CameraToRender(BlendCamera(m_fixed, watching, SineEaseOut(m_fTimer, kSweepSeconds, 0.0f)));
}

}  // namespace rk
