// The monitor test: one of three full-screen pictures until decide is pressed. No error window covers a picture.
#pragma once

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeMonitorTest final : public TestModeStdMenu {
public:
    enum class Pattern { Menu, ColourBars, CrossHatch, White };

    TestModeMonitorTest();

    void Update() override;
    const char* GetName() const override { return "TestModeMonitorTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    Pattern GetPattern() const { return m_ePattern; }

private:
    Pattern m_ePattern = Pattern::Menu;
};

}  // namespace Mode
