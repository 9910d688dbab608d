/*
 * Reads the panel's keys, counts service presses towards an access code and swaps a screen's
 * sub-screens in for its menu. Show enters a sub-screen as it becomes shown; while it stays shown
 * the owner calls Update, which also writes the sub-screen's values into the settings passed in.
 */
#include "APP/Mode/TestMode/Devices/SubScreens.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "platform/Site/SiteSettings.h"

namespace Mode {

const Sys::Device::GameInput& PanelKeys() {
    static const Sys::Device::GameInput idle;
    const std::shared_ptr<Sys::Device::GameInput>& input = GameInfo::GetInstance().GetGameInput();
    return input ? *input : idle;
}

bool IsPanelPressed(uint32_t bits) {
    return (PanelKeys().GetPanelTrigger() & bits) != 0;
}

TestModeAccessCode::TestModeAccessCode(const char* pressesKey, const char* windowKey)
    : m_niRequired(static_cast<int>(platform::SiteNumber(pressesKey, 0))),
      m_niWindowFrames(static_cast<int>(platform::SiteNumber(windowKey, 0))) {}

bool TestModeAccessCode::Update() {
    // The window runs down before a press is counted: with 60 frames and the first press in frame
    // 0, a press in frame 59 still counts and one in frame 60 starts over.
    if (m_niWindow > 0 && --m_niWindow == 0) {
        m_niPresses = 0;
    }
    if (!IsPanelPressed(Sys::Device::GameInput::kPanelService) || m_niRequired <= 0) {
        return false;
    }
    if (m_niPresses == 0) {
        m_niWindow = m_niWindowFrames;
    }
    return ++m_niPresses >= m_niRequired;
}

void TestModeAccessCode::Reset() {
    m_niPresses = 0;
    m_niWindow = 0;
}

bool TestModeSubScreens::Show(int index, Sys::Setting::SettingData& settings) {
    // Showing the same index again does not re-enter the screen.
    if (index == m_niShown) {
        return false;
    }
    m_niShown = index;
    if (!IsMenuShown()) {
        At(m_niShown).OnEnter(settings);
    }
    return true;
}

void TestModeSubScreens::Update(Sys::Setting::SettingData& settings) {
    TestModeStdMenu& screen = At(m_niShown);
    screen.Update();
    screen.StoreSetting(settings);
}

}  // namespace Mode
