/*
 * Builds a renderer camera from the car's present state: from the driver's place, from behind,
 * from the side, or looking backwards for the mirror. GetMyCarCamera picks one of the first three;
 * every view works out a rotation and an eye in mm and hands them to MakeRenderCamera. The
 * driver's and the chase view share CCameraSway for the head's movement and GetBlur for speed. In
 * these frames x points right, y up and z backwards, so a camera looks along -z.
 */
#include "Vorna/Camera/rkMyCarCamera.h"

#include "Vorna/Camera/rkRaceCamera.h"
#include "Vorna/Car/Player/rkMyCar.h"

namespace rk {
namespace {

/// How the driver's head moves: the tremor of speed in degrees, and the pull of the car's accelerations in m/s².
struct CCameraSway {
    explicit CCameraSway(const CMyCar& car) {
        constexpr SVibrationParam kTremor{{{{320.0f * kKmh, 0.07f}, {294.0f * kKmh, 0.05f}, {250.0f * kKmh, 0.025f}}},
                                          0.003f};
        constexpr float kLateralShare = 1.0f;
        constexpr float kLongitudinalShare = 0.25f;
        const SMyCarState& state = car.GetState();
        // The tremor is worked out from distance and speed, not from time.
        const std::array<float, 2> tremor = Vibration(kTremor, car.GetOdo() * kToMetres, state.fSpeed);
        fPitch = tremor[0];
        fYaw = tremor[1];
        // The car's x axis points right and its z axis backwards, hence the minus signs. The
        // longitudinal part is cut to a quarter here, before the cameras apply their own factors.
        fLeftward = -state.vFeltAcceleration.x * kLateralShare;
        fForward = -state.vFeltAcceleration.z * kLongitudinalShare;
    }

    float fPitch;
    float fYaw;
    float fLeftward;
    float fForward;
};

Mtx Turned(const Mtx& frame, float pitchDegrees, float yawDegrees, float rollDegrees = 0.0f) {
    return MtxMul(frame,
                  EulerToMtx({DegreesToAngle(pitchDegrees), DegreesToAngle(yawDegrees), DegreesToAngle(rollDegrees)}));
}

std::array<float, 2> GetBlur(float speed) {
    // Blur begins at 72222.2 mm/s, which is 260 km/h, and reaches 0.96 at 77777.8 mm/s, which is
    // 280 km/h.
    constexpr SLineTable kBlurBySpeed{0.0f, 72222.2f, 0.96f, 77777.8f};
    const float blur = LinearByMagnitude(kBlurBySpeed, speed);
    return {blur, blur};
}

SRenderCamera GetFirstPersonCamera(const CMyCar& car) {
    constexpr float kEyeHeight = 800.0f;
    constexpr float kEyeSetBack = 600.0f;
    constexpr float kFov = 0.9075712f;
    constexpr float kPitchPerAcceleration = 0.5f;
    constexpr float kSlopeShare = 0.5f;
    constexpr float kYawPerAcceleration = 0.05f;
    constexpr float kRollPerSlip = -5.5f;

    const SMyCarState& state = car.GetState();
    const CCameraSway sway(car);
    // The view follows half of a hill, so that the road ahead stays on the screen and the hill is still felt.
    const float downhill = std::asin(ClampSigned(state.rotation.z.y, 1.0f)) / kDegree;
    // Starting from the level frame drops the road's banking and slope; half of the slope is then
    // put back as pitch. On a 10 degree descent z.y is positive, downhill is 10 and the view tips
    // down by 5. The clamp above keeps a component that rounding took past 1 from making asin
    // return not-a-number. A body slip of 2 degrees adds 2 degrees of yaw and -11 of roll.
    const Mtx rotation =
        Turned(AlignToGround(state.rotation, kUp),
               kPitchPerAcceleration * sway.fForward + sway.fPitch - kSlopeShare * downhill,
               kYawPerAcceleration * sway.fLeftward + sway.fYaw + state.fBodySlip, kRollPerSlip * state.fBodySlip);
    // The eye is placed with the car's full rotation, not the levelled one, so it stays at the
    // same spot in the car on slopes and banking.
    const Vec3 eye{0.0f, car.GetParam().camera.fEyeHeight + kEyeHeight, kEyeSetBack};
    SRenderCamera camera = MakeRenderCamera(rotation, state.vPosition + MtxRotate(state.rotation, eye), kFov);
    camera.afBlur = GetBlur(state.fSpeed);
    return camera;
}

/// Takes some of the road's banking and slope out of the car's frame.
Mtx Steadied(const Mtx& rotation) {
    constexpr float kBankingRemoved = 0.5f;
    constexpr float kSlopeRemoved = 0.4f;
    const Mtx level = AlignToGround(rotation, kUp);
    // Blending leaves the axes neither of unit length nor perpendicular, so up and right are
    // rebuilt from cross products. A 10 degree slope keeps about 6 degrees, a 10 degree banking
    // about 5.
    const Vec3 back = Normalize(Lerp(rotation.z, level.z, kSlopeRemoved));
    const Vec3 up = Normalize(Cross(back, Lerp(rotation.x, level.x, kBankingRemoved)));
    return MtxFromAxes(Cross(up, back), up, back);
}

/// An eye that hangs beyond a wall clips away everything up to that wall.
float GetChaseNearClip(const CCourseTracker& tracker, Vec3 backwards, float distance) {
    constexpr float kLeastSideways = 0.001f;
    constexpr float kSteepSideways = 0.85f;
    constexpr float kSlantAtSteep = 0.68f;

    // How far the boom points across the course, positive to the right: 0 along the course, up to
    // 1 straight across. Near 0 the division by the slant below would blow up, so the default clip
    // is returned.
    const float sideways = Dot(ToPlane(backwards), tracker.GetLateral());
    const float amount = std::abs(sideways);
    if (amount <= kLeastSideways) {
        return kDefaultNearClip;
    }
    // The slant stays below the true sideways share except at 0 and 1, so the clip reaches further
    // than plain geometry asks. With a share of 0.425 the slant is 0.34, and an eye 1000 mm beyond
    // the edge clips at about 2941 mm instead of 2353.
    const float slant = amount < kSteepSideways ? MapClamped(amount, 0.0f, kSteepSideways, 0.0f, kSlantAtSteep)
                                                : MapClamped(amount, kSteepSideways, 1.0f, kSlantAtSteep, 1.0f);
    const float px = tracker.GetPx() + sideways * distance;
    // Negative while the eye is between both edges; the default clip then wins.
    const float beyond = std::max(tracker.GetLeftEdge() - px, px - tracker.GetRightEdge());
    return std::max(kDefaultNearClip, beyond / slant * kToDisplay);
}

SRenderCamera GetChaseCamera(const CMyCar& car) {
    constexpr float kDistance = 5000.0f;
    constexpr float kAimHeight = 1400.0f;
    constexpr float kHeightPerDistance = 0.08f;
    constexpr float kYawPerSlip = -1.5f;
    constexpr float kBounceShare = 0.75f;
    constexpr float kAimPerLeftward = 15.0f;
    constexpr float kAimPerForward = 40.0f;
    constexpr float kFov = 1.0122910f;

    const SMyCarState& state = car.GetState();
    const CCameraSway sway(car);
    const float distance = car.GetParam().camera.fChaseDistance + kDistance;
    // With both of the car's camera parameters at zero the distance is 5000 and the height 1800
    // mm.
    const float height = car.GetParam().camera.fChaseHeight + kAimHeight + kHeightPerDistance * distance;
    const Mtx boom = Turned(Steadied(state.rotation), sway.fPitch, sway.fYaw + kYawPerSlip * state.fBodySlip);

    const Vec3 ground = car.GetBody().GetMeanContact();
    // How far the body stands above its ride height, measured from the mean contact point. The eye
    // takes three quarters of it: a body 40 mm up lifts the eye by 30 mm, so the car still moves a
    // little on the screen.
    const float bounce = Dot(state.vPosition - ground, state.rotation.y) - car.GetParam().dimension.fRideHeight;
    const Vec3 eye = ground + state.rotation.y * (kBounceShare * bounce) + MtxRotate(boom, {0.0f, height, distance});
    // The aim is a point 1400 mm above the ground at the near end of the boom. A height of 1800
    // over 5000 mm looks down by about 4.6 degrees; forward sway raises the aim and leftward sway
    // shifts it to the left.
    const float lookDown = std::atan2(height - kAimHeight - sway.fForward * kAimPerForward, distance);
    const float lookLeft = std::atan2(sway.fLeftward * kAimPerLeftward, distance);

    SRenderCamera camera = MakeRenderCamera(Turned(boom, -lookDown / kDegree, lookLeft / kDegree), eye, kFov);
    camera.fNearClip = GetChaseNearClip(car.GetTracker(), boom.z, distance);
    camera.afBlur = GetBlur(state.fSpeed);
    return camera;
}

SRenderCamera GetSideCamera(const CMyCar& car) {
    constexpr Vec3 kEye{3700.0f, -200.0f, 0.0f};
    constexpr float kFov = 1.3089970f;
    const SMyCarState& state = car.GetState();
    // The quarter turn brings the camera's backward axis onto the car's right-hand axis, so from
    // 3700 mm to the right it looks back at the car.
    return MakeRenderCamera(MtxMul(state.rotation, MtxRotAxis(kQuarterTurn, EAxis::Y)),
                            state.vPosition + MtxRotate(state.rotation, kEye), kFov);
}

}  // namespace

SRenderCamera GetMyCarCamera(const CMyCar& car, EView view) {
    switch (view) {
    case EView::First:
        return GetFirstPersonCamera(car);
    case EView::Etc:
        return GetSideCamera(car);
    // Any view other than the two above gets the chase camera.
    default:
        return GetChaseCamera(car);
    }
}

SRenderCamera GetMirrorCamera(const CMyCar& car) {
    constexpr Vec3 kEye{0.0f, 1300.0f, 700.0f};
    constexpr Vec3 kLook{0.0f, -1.0f, 10.0f};
    constexpr SLineTable kShakeBySpeed{0.0f, 220.0f * kKmh, 0.18f, 330.0f * kKmh};
    constexpr float kShakePeriodsPerMetre = 0.0025f;
    constexpr float kFov = 0.4503f;

    const SMyCarState& state = car.GetState();
    const float shake =
        LinearByMagnitude(kShakeBySpeed, state.fSpeed) * Noise(car.GetOdo() * kToMetres * kShakePeriodsPerMetre);
    // The look vector points backwards and about 6 degrees down. It is some 10 units long, so a
    // shake of 0.18 tilts it by about one degree. Using the world's up keeps the horizon level
    // when the car banks.
    const Mtx rotation = MtxLookAt({}, MtxRotate(state.rotation, kLook) - kUp * shake, kUp);
    return MakeRenderCamera(rotation, car.GetBody().GetMeanContact() + MtxRotate(state.rotation, kEye), kFov);
}

}  // namespace rk
