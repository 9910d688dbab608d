// The cabinet's identity and software above a short menu: the locale, the clock and the resets, which open as
// sub-screens that edit this screen's copy of the settings.
#pragma once

#include <array>
#include <memory>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeOther final : public TestModeStdMenu {
public:
    enum SubScreen : int { kNone = -1, kClock = 0, kReset = 1 };

    TestModeOther();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeOther"; }
    const TestModeStdMenu* GetShownSubScreen() const override;

private:
    std::array<std::shared_ptr<TestModeStdMenu>, 2> m_subScreens;
    int m_niActive = kNone;
    Sys::Setting::SettingData m_settings;
};

}  // namespace Mode
