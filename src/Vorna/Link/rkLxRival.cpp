/*
 * Keeps the last state received from a linked cabinet and derives from it what this cabinet draws,
 * hits and plays. Nothing here integrates motion: SetLinkData stores the packet and its rotation
 * matrix, and the later calls of the frame read those, so it has to come first. Reset goes back to
 * the unlinked state.
 */
#include "Vorna/Link/rkLxRival.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Base/rkResponse.h"
#include "Vorna/Car/Model/rkCarBody.h"

namespace rk {
namespace {

constexpr float kPerRevolution = 0.00011112346f;  ///< 1 at the highest engine speed that a car reports.
constexpr float kIdleFrequency = 11000.0f;
constexpr float kFrequencyRange = 17000.0f;

}  // namespace

void CLxRival::Init(int index, const SCarParam& param) {
    m_param = param;
    m_hitBody.Bind(m_param.shape, index, m_param.eCarType);
    // The band control gets a pointer into this object's own copy of the parameters, so that copy
    // must stay in place while the band is in use.
    m_band.Init(&m_param.band, EBandKind::Player);
    m_sound.Reset(kRivalEngineGain);
    Reset();
}

void CLxRival::Reset() {
    m_isLinked = false;
    m_state = {};
    m_rotation = {};
    m_hitBody.Init(m_rotation, m_state.position);
    m_band.Reset();
}

void CLxRival::SetLinkData(const SLxCarState& state) {
    m_isLinked = true;
    m_state = state;
    // Converted once per packet, then shared by the hit body, the wheels and the contact points.
    m_rotation = EulerToMtx(state.rotation);
}

void CLxRival::UpdateHitBody() {
    m_hitBody.Update(m_rotation, m_state.position, m_state.velocity);
}

void CLxRival::UpdateSound(const CSoundListener& listener) {
    // Rises linearly: engine speed 0 gives 11000, and about 8999, where the first product reaches
    // 1, gives 28000.
    const float frequency = m_state.engineSpeed * kPerRevolution * kFrequencyRange + kIdleFrequency;
    m_sound.Place(listener, m_state.position, m_state.velocity, HzToCentOf(frequency));
}

SInfoCarDisp CLxRival::GetCarDispInfo() const {
    // Only a warning; the display is still filled, from the zeroed state.
    if (!m_isLinked) {
        Print("warning (CLxRival::GetCarDispInfo) Link does not work yet.\n");
    }
    SInfoCarDisp disp;
    disp.eCarType = m_param.eCarType;
    disp.bDraw = true;
    disp.body = MakeDisplayPose(m_rotation, m_state.position);
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        const SWheelPose pose =
            PoseWheel(m_param.dimension, wheel, m_rotation, m_state.position, m_state.travel[wheel], m_state.steer);
        disp.wheel[wheel] = MakeDisplayPose(pose.rotation, pose.vCentre);
        disp.anWheelAngle[wheel] = SCarDimension::IsFront(wheel) ? m_state.frontSpin : m_state.rearSpin;
    }
    // Speed over radius is the rate of a wheel that rolls without slipping; the front radius
    // serves all wheels.
    disp.afWheelRate.fill(Length(m_state.velocity) / m_param.dimension.fFrontRadius);
    disp.bBrakeLamp = m_state.brakeLamp != 0;
    disp.bHeadLamp = m_state.headLamp != 0;
    return disp;
}

SInfoCarEffect CLxRival::GetEffectInfo() const {
    SInfoCarEffect effect;
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        // Worked out in the car's own frame, then rotated, moved to the car's position and only
        // then scaled to display units.
        const Vec3 contact = m_param.dimension.GetCorner(wheel) - kUp * m_state.contactHeight[wheel];
        effect.avContact[wheel] = (MtxRotate(m_rotation, contact) + m_state.position) * kToDisplay;
    }
    return effect;
}

SSampleInfo CLxRival::GetSampleInfo() const {
    if (!m_isLinked) {
        Print("warning (CLxRival::GetSampleInfo) Link does not work yet.\n");
    }
    return {.fOdo = m_state.odo,
            .fPX = m_state.px,
            .fHeight = m_state.height,
            .fSpeed = Length(m_state.velocity),
            .rot = m_state.rotation,
            .eAreaId = m_state.areaId,
            .fBoost = FrameClock().fScale,
            .nHitId = kNoPartner,
            .nHitType = static_cast<std::int16_t>(m_param.eCarType)};
}

}  // namespace rk
