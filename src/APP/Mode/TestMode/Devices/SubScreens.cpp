#include "APP/Mode/TestMode/Devices/SubScreens.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"

namespace Mode {

const Sys::Device::GameInput& PanelKeys() {
    static const Sys::Device::GameInput idle;
    const std::shared_ptr<Sys::Device::GameInput>& input = GameInfo::GetInstance().GetGameInput();
    return input ? *input : idle;
}

bool IsPanelPressed(uint32_t bits) {
    return (PanelKeys().GetPanelTrigger() & bits) != 0;
}

bool TestModeSubScreens::Show(int index, Sys::Setting::SettingData& settings) {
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
