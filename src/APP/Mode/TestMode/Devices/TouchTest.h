// The terminal's touch panel: a test that shows where and whether the panel is touched and switches its use on or off,
// and a calibration that stores the raw coordinates at two targets.
#pragma once

#include "APP/Mode/TestMode/Devices/SubScreens.h"

namespace Mode {

class TestModeTouchInit final : public TestModeStdMenu {
public:
    enum class Step { Waiting, FirstTarget, SecondTarget, Done };

    TestModeTouchInit();

    void Update() override;
    const char* GetName() const override { return "TestModeTouchInit"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    Step GetStep() const { return m_eStep; }

private:
    Step m_eStep = Step::Waiting;
    int m_niLeft = 32;  ///< Raw coordinates.
    int m_niRight = 1328;
    int m_niTop = 32;
    int m_niBottom = 736;
    int m_niFrame = 0;
};

class TestModeTouchTest final : public TestModeStdMenu {
public:
    TestModeTouchTest();

    void Update() override;
    const char* GetName() const override { return "TestModeTouchTest"; }
    const TestModeStdMenu* GetShownSubScreen() const override { return m_subScreens.GetShownScreen(); }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    bool IsCalibrationShown() const { return !m_subScreens.IsMenuShown(); }

private:
    void UpdateOwn();

    TestModeSubScreens m_subScreens;
    Sys::Setting::SettingData m_settings;
    bool m_bApplied;                ///< The touch panel's use, as it holds.
    bool m_bRestartNotice = false;  ///< Switching it on takes effect at the next start.
    int m_niTouchX = 0;             ///< Screen pixels.
    int m_niTouchY = 0;
};

}  // namespace Mode
