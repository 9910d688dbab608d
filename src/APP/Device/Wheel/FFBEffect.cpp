#include "APP/Device/Wheel/FFBEffect.h"

#include <algorithm>
#include <utility>

#include "APP/Device/Wheel/FFBIo.h"

namespace Sys::Device {
namespace {

bool g_bEnabled = true;

}  // namespace

std::shared_ptr<FFBEffect> FFBEffect::Create() {
    const auto effect = std::make_shared<FFBEffect>();
    effect->m_pController->Add(effect);
    return effect;
}

bool FFBEffect::SetEnable(bool enable) {
    return std::exchange(g_bEnabled, enable);
}

bool FFBEffect::GetEnable() {
    return g_bEnabled;
}

FFBEffect::FFBEffect() : m_pController(ForceFeedBack::GetInstance()) {
    m_pController->SetLevel(ForceFeedBack::kFullLevel);
}

void FFBEffect::TorqueOn(bool fade) {
    if (g_bEnabled) {
        m_pController->SwitchTorque(true, fade);
    }
}

void FFBEffect::TorqueOff(bool fade) {
    if (g_bEnabled) {
        m_pController->SwitchTorque(false, fade);
    }
}

void FFBEffect::SetPosition(float position) {
    m_params.position = std::clamp(position, -1.0f, 1.0f);
    m_bChanged = true;
}

void FFBEffect::SetPositionOffset(float offset) {
    m_fPositionOffset = offset;
    m_bChanged = true;
}

void FFBEffect::SetGainA(float gain) {
    m_params.gainA = std::clamp(gain, 0.0f, 1.0f);
    m_bChanged = true;
}

void FFBEffect::SetGainB(float gain) {
    m_params.gainB = std::clamp(gain, 0.0f, 1.0f);
    m_bChanged = true;
}

void FFBEffect::SetTorque(float torque) {
    m_params.torque = std::clamp(torque, -1.0f, 1.0f);
    m_bChanged = true;
}

void FFBEffect::Vibrate(float amplitude, int frames, int period) {
    m_motion.amplitude = amplitude;
    m_motion.vibrationFrames = frames;
    m_motion.period = std::max(period, 1);
}

void FFBEffect::Push(float value, int frames) {
    m_motion.pushValue = value;
    m_motion.pushFrames = frames;
}

void FFBEffect::SetDirect(float position, float gainA, float gainB, float torque) {
    m_direct = {position, gainA, gainB, torque};
    m_bDirect = true;
}

void FFBEffect::ClearMotion() {
    m_motion = {};
    SetTorque(0);
}

void FFBEffect::Clear() {
    ClearMotion();
    m_params = {};
    m_fPositionOffset = 0;
    m_direct = {};
    m_bDirect = false;
}

void FFBEffect::Reset() {
    Clear();
    m_bChanged = false;
    m_bChecking = false;
    m_pController->Reset();
}

void FFBEffect::StartCheck() {
    m_bChecking = true;
    if (g_bEnabled) {
        m_pController->StartCheck();
    }
}

std::uint16_t FFBEffect::GetHandlePosition() const {
    return FFBIo::GetInstance()->GetHandlePosition();
}

void FFBEffect::Update() {
    m_bChecking = m_bChecking && !m_pController->IsCheckDone();
    UpdateMotion();
    if (m_bDirect) {
        m_pController->SetParams(m_direct);
    } else if (m_bChanged) {
        FFBParams params = m_params;
        params.position += m_fPositionOffset;
        m_pController->SetParams(params);
    }
    m_bDirect = false;
    m_bChanged = false;
}

void FFBEffect::UpdateMotion() {
    if (m_motion.vibrationFrames > 0) {
        m_motion.pushFrames = 0;
        if (--m_motion.vibrationFrames % m_motion.period == 0) {
            m_motion.amplitude = -m_motion.amplitude;
        }
        SetTorque(m_motion.vibrationFrames > 0 ? m_motion.amplitude : 0);
    } else if (m_motion.pushFrames > 0) {
        SetTorque(--m_motion.pushFrames > 0 ? m_motion.pushValue : 0);
    }
}

}  // namespace Sys::Device
