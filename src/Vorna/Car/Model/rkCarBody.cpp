/*
 * Works out the road plane under the car, the lean of the sprung body and the pose of its four
 * wheels. Two racks integrate pitch and roll in AxlePose; WheelPoses adds the shake to them, sets
 * the body on the given frame and fits the wheels to the ground. Set lean, shake, steer and spin
 * before WheelPoses, because it reads all but the spin. The display, contact and scrape queries
 * then read the poses it stored.
 */
#include "Vorna/Car/Model/rkCarBody.h"

#include "Vorna/Base/rkRandom.h"
#include "Vorna/Car/Model/rkSuspension.h"
#include "Vorna/Course/rkCourseTracker.h"

namespace rk {
namespace {

// EmitPoint relies on each right wheel following its left one.
enum EWheel { kFrontLeft, kFrontRight, kRearLeft, kRearRight };

}  // namespace

void CWheelSet::WheelContact(const Mtx& rotation, Vec3 position, const SCarDimension& dimension,
                             const CCourseTracker& tracker) {
    // Relative to the car: far from the world's origin the points themselves are too coarse for a normal.
    std::array<Vec3, kWheelNum> contacts;
    Vec3 sum;
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        const Vec2 offset = ToPlane(MtxRotate(rotation, dimension.GetCorner(wheel)));
        contacts[wheel] = ToSpace(offset, tracker.GetHeightUnder(ToPlane(position) + offset) - position.y);
        sum += contacts[wheel];
    }
    m_ground.vPoint = position + sum / kWheelNum;
    // Crossing the two diagonals lets all four heights count, even when the points don't lie in
    // one plane. For an upright car the result points up; otherwise the world's up stands in,
    // which also covers a zero vector.
    const Vec3 normal = Cross(contacts[kFrontRight] - contacts[kRearLeft], contacts[kFrontLeft] - contacts[kRearRight]);
    m_ground.vNormal = normal.y > 0.0f ? Normalize(normal) : kUp;
}

Mtx AlignToGround(const Mtx& rotation, Vec3 normal) {
    // The normal must be a unit vector and not parallel to the rotation's z axis, or the cross
    // product has no direction.
    const Vec3 right = Normalize(Cross(normal, rotation.z));
    return MtxFromAxes(right, normal, Cross(right, normal));
}

Mtx MakeDisplayPose(const Mtx& rotation, Vec3 position) {
    // Negating x and z is a half turn about the up axis; negating just one would mirror the model.
    return MtxFromAxes(-rotation.x, rotation.y, -rotation.z, position * kToDisplay);
}

void CRack::SteerRack(const SRackParam& param, float dt, Angle commanded, float input, bool hold) {
    constexpr float kHoldDamping = 0.1f;
    constexpr int kAngleLimit = 11832;  // 65 degrees.

    // In the hold case this drag is the whole torque: the spring, the input and the commanded
    // angle play no part.
    float torque = -m_motion.velocity * kHoldDamping;
    if (!hold) {
        // The input moves the point of rest below the commanded angle. With the default pitch
        // values an input of 10000 gives 0.408 of 0.035 radians, about 0.8 degrees; beyond roughly
        // 24500 the lean grows no further.
        const Angle giveWay = ToAngle(param.fLargestAngle * ClampSigned(input * param.fInputGain, 1.0f));
        const float error = ClampSigned(ToRadians(WrapAngle(m_nAngle + giveWay - commanded)), param.fLargestAngle);
        const float speed = std::abs(m_motion.velocity) / param.fSpeedReference;
        // The table is in units of the reference speed, hence the multiplication. At half of 1.57
        // rad/s the default damping is 1.3 * 1.57, about 2.04.
        const float damping = param.fSpeedReference * UnitTableExtrapolated(param.aDamping, speed);
        torque = -error * param.fStiffness - Sign(m_motion.velocity) * damping;
    }
    m_motion.Step(dt, torque * param.fTorqueScale);
    m_nAngle = WrapAngle(std::clamp(m_nAngle + ToAngle(m_motion.displacement), -kAngleLimit, kAngleLimit));
    m_fOutput = ToRadians(WrapAngle(m_nAngle - commanded)) / param.fLargestAngle;
}

SWheelPose PoseWheel(const SCarDimension& dimension, int wheel, const Mtx& bodyRotation, Vec3 bodyPosition,
                     float length, Angle steer) {
    const bool isFront = SCarDimension::IsFront(wheel);
    const float side = SCarDimension::GetSide(wheel);
    // The arm is posed by its travel from the ride height, which is zero for a car standing level.
    const SArmPose arm = SuspensionArm(length - dimension.fRideHeight);
    const Vec3 corner = dimension.GetCorner(wheel);
    const float radius = isFront ? dimension.fFrontRadius : dimension.fRearRadius;

    Mtx rotation = MtxRotAxis(static_cast<Angle>(side * arm.nCamber), EAxis::Z);
    if (isFront) {
        // Camber is applied first and steering after it, so the lean turns with the steered wheel.
        rotation = MtxMul(MtxRotAxis(steer, EAxis::Y), rotation);
    }
    return {
        .rotation = MtxMul(bodyRotation, rotation),
        .vCentre = bodyPosition + MtxRotate(bodyRotation, {corner.x - side * arm.fInset, radius - length, corner.z}),
        .vContact = bodyPosition + MtxRotate(bodyRotation, {corner.x, -length, corner.z}),
        .fLength = length,
        .fGroundLength = length,
    };
}

void CCarBody::ChassisInit(const SCarDimension& dimension, const SChassisParam& param) {
    *this = {};
    m_dimension = dimension;
    m_param = param;
}

void CCarBody::ChassisPoseInit() {
    // The copies are needed: ChassisInit clears the whole object before it reads its arguments,
    // and references to the members would then yield default values.
    ChassisInit(SCarDimension(m_dimension), SChassisParam(m_param));
}

void CCarBody::AxlePose(float dt, Vec2 acceleration, bool isInAir) {
    // The racks are integrated explicitly, and a strong rubber band makes a frame long enough to upset them.
    constexpr float kLongestStep = 0.025f;
    dt = std::min(dt, kLongestStep);
    // Accelerating forwards is negative z, which makes the pitch positive and lifts the nose.
    // Accelerating to the right makes the roll positive, so the body leans to the left.
    m_pitch.SteerRack(m_param.pitch, dt, 0, acceleration.z, isInAir);
    m_roll.SteerRack(m_param.roll, dt, 0, -acceleration.x, isInAir);
}

void CCarBody::SetShake(Angle pitch, Angle roll) {
    m_nShakePitch = pitch;
    m_nShakeRoll = roll;
}

void CCarBody::WheelSpinDisplay(Angle steer, float turned) {
    // Shares of the spacing of the spokes. Near a whole spacing a frame the wheel would seem to stand still.
    constexpr float kStillShare = 0.15f;
    constexpr float kBlurShare = 0.375f;

    const float spacing = 2.0f * kPi / static_cast<float>(m_dimension.nSporkNum);
    float shown = std::abs(turned);
    if (shown >= 0.5f * spacing) {
        // Whole spacings look alike, so only the remainder is turned. With 5 spokes, 72 degrees
        // apart, a turn of 100 shows as 28. A turn of 75 leaves 3, too little to be seen, and
        // shows as 27; one of 140 leaves 68 and shows as 27 backwards. Turns under 36 degrees are
        // shown as they are.
        shown = std::fmod(shown, spacing);
        if (shown < kStillShare * spacing) {
            shown = kBlurShare * spacing;
        } else if (shown > (1.0f - kStillShare) * spacing) {
            shown = -kBlurShare * spacing;
        }
    }
    m_nWheelSpin += ToAngle(Sign(turned) * shown);
    m_nSteer = steer;
}

Vec3 CCarBody::WheelPoses(const Mtx& frame, Vec3 position, const SGroundPlane& ground) {
    constexpr float kLeastUprightness = 0.1f;
    const SEuler lean{.x = WrapAngle(m_pitch.GetAngle() + m_nShakePitch),
                      .z = WrapAngle(m_roll.GetAngle() + m_nShakeRoll)};
    m_rotation = MtxMul(frame, EulerToMtx(lean));

    // The lengths run along the body's own down axis, so a corner's height above the plane is
    // divided by the cosine between that axis and the normal. The lower bound keeps a car on its
    // side from dividing by zero.
    const float uprightness = std::max(Dot(m_rotation.y, ground.vNormal), kLeastUprightness);
    const float height = ground.GetHeightOf(position);
    std::array<float, kWheelNum> lengths;
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        lengths[wheel] =
            (height + Dot(MtxRotate(m_rotation, m_dimension.GetCorner(wheel)), ground.vNormal)) / uprightness;
    }
    // The body is raised until its shortest suspension is at the minimum travel. Pushing along the
    // normal by lift times uprightness lengthens every suspension by exactly the lift: 30 mm at an
    // uprightness of 0.99 needs a push of 29.7 mm.
    const float lift = std::max(m_dimension.fRideHeight + m_param.fMinTravel - std::ranges::min(lengths), 0.0f);
    const Vec3 push = ground.vNormal * (lift * uprightness);
    m_bScraping = lift > 0.0f;
    m_vPosition = position + push;

    const float longest = m_dimension.fRideHeight + m_param.fMaxTravel;
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        const float groundLength = lengths[wheel] + lift;
        SWheelPose& pose = m_aWheel[wheel];
        // A wheel whose road is out of reach hangs at the longest length without contact.
        // PoseWheel writes the shortened length into fGroundLength, so the real distance has to be
        // set after it.
        pose = PoseWheel(m_dimension, wheel, m_rotation, m_vPosition, std::min(groundLength, longest), m_nSteer);
        pose.fGroundLength = groundLength;
        pose.bContact = groundLength <= longest;
    }
    return push;
}

Vec3 CCarBody::EmitPoint() const {
    constexpr float kMargin = 0.2f;
    constexpr float kSpread = 0.6f;
    // The end with the shortest suspension is the one closest to the road; a tie goes to the rear.
    const bool isRear = std::min(m_aWheel[kRearLeft].fLength, m_aWheel[kRearRight].fLength) <=
                        std::min(m_aWheel[kFrontLeft].fLength, m_aWheel[kFrontRight].fLength);
    const int left = isRear ? kRearLeft : kFrontLeft;
    return Lerp(m_aWheel[left].vContact, m_aWheel[left + 1].vContact, kMargin + kSpread * Random());
}

Vec3 CCarBody::GetMeanContact() const {
    Vec3 sum;
    for (const SWheelPose& wheel : m_aWheel) {
        // Summed relative to the body, as large world coordinates would cost precision.
        sum += wheel.vContact - m_vPosition;
    }
    return m_vPosition + sum / kWheelNum;
}

SInfoCarDisp CCarBody::GetDisplay(int carType, float speed) const {
    SInfoCarDisp disp{
        .eCarType = carType, .bDraw = true, .body = MakeDisplayPose(m_rotation, m_vPosition), .bHeadLamp = true};
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        disp.wheel[wheel] = MakeDisplayPose(m_aWheel[wheel].rotation, m_aWheel[wheel].vCentre);
        // The conversion wraps a negative angle by whole turns of 65536, so it keeps its
        // direction.
        disp.anWheelAngle[wheel] = static_cast<std::uint16_t>(m_nWheelSpin);
        disp.afWheelRate[wheel] = speed / m_dimension.fFrontRadius;
    }
    return disp;
}

SInfoCarEffect CCarBody::GetEffectPoints() const {
    SInfoCarEffect effect;
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        effect.avContact[GetEffectSlot(wheel)] = m_aWheel[wheel].vContact * kToDisplay;
    }
    return effect;
}

}  // namespace rk
