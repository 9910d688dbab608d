/*
 * Plays a short force-feedback sequence on the wheel. ClickHandle zeroes the wheel's position,
 * gains and torque, and Update then counts frames through the slack and hold phases, writing a new
 * feel at each change. The wheel is looked up afresh each time, and without one the countdown
 * still runs.
 */
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"

#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"

namespace Mode {

MenuDriveUtil& MenuDriveUtil::GetInstance() {
    static MenuDriveUtil instance;
    return instance;
}

void MenuDriveUtil::Apply(const Feel& feel) {
    const std::shared_ptr<Sys::Device::FFBEffect> wheel = GameInfo::GetInstance().GetFFBEffect();
    if (wheel == nullptr) {
        return;
    }
    wheel->SetPosition(feel.centre);
    wheel->SetGainA(feel.gainA);
    wheel->SetGainB(feel.gainB);
    wheel->SetTorque(feel.force);
}

void MenuDriveUtil::ClickHandle() {
    Sys::Printf(Sys::kLogInfo, "MenuDriveUtil::ClickHandle[%d]\n", m_niUpdateCount);
    m_niPhase = kSlack;
    m_niFramesLeft = m_niClickFrames;
    Apply({0.0f, 0.0f, 0.0f, 0.0f});
}

void MenuDriveUtil::Update() {
    ++m_niUpdateCount;
    if (m_niPhase == kSlack && m_niFramesLeft > 0) {
        if (const auto wheel = GameInfo::GetInstance().GetFFBEffect()) {
            wheel->SetGainA(m_fRamp);
        }
        m_fRamp += m_fRampStep;
        // With three slack frames, the click's feel is applied in the third Update after
        // ClickHandle and the resting feel in the 63rd.
        if (--m_niFramesLeft == 0) {
            Apply(m_click);
            m_niPhase = kHold;
            m_niFramesLeft = kHoldFrames;
        }
    } else if (m_niPhase == kHold && m_niFramesLeft > 0) {
        if (--m_niFramesLeft == 0) {
            Apply({0.0f, kRestGainA, kRestGainB, 0.0f});
            m_niPhase = kIdle;
        }
    }
}

// During the slack phase the new feel already applies to the current click; the new frame count
// waits for the next ClickHandle.
void MenuDriveUtil::SetClickParam(int frames, float centre, float gainA, float gainB, float force) {
    m_niClickFrames = frames;
    m_click = {centre, gainA, gainB, force};
}

}  // namespace Mode
