// The I/O board's tests: a menu that opens the calibration of the controls (drive cabinet), the touch panel's test
// (terminal), the switch test, the lamp test, and the camera test behind an access code of the service switch.
#pragma once

#include "APP/Mode/TestMode/Devices/SubScreens.h"

namespace Mode {

/// Every switch, pedal and coin of the cabinet as it stands; it has no cursor, and decide and up together leave it.
class TestModeSwitchTest final : public TestModeStdMenu {
public:
    TestModeSwitchTest();

    void Update() override;
    const char* GetName() const override { return "TestModeSwitchTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    int GetShownCoins() const { return m_niShownCoins; }

private:
    void DrawAxis(int y, int value, int okAbove) const;

    int m_niHandleRest = 0;
    int m_niAccelRest = 0;
    int m_niBrakeRest = 0;
    int m_niLastCoins = 0;   ///< As the board counted them.
    int m_niShownCoins = 0;  ///< 0 to 999.
};

/// Each lamp is set while its row is being edited, and keeps that state afterwards; the exit switches all off.
class TestModeLampTest final : public TestModeStdMenu {
public:
    enum Shade { kOff, kRed, kGreen, kBlue, kWhite };

    TestModeLampTest();

    void Update() override;
    const char* GetName() const override { return "TestModeLampTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
};

class TestModeIoTest final : public TestModeStdMenu {
public:
    enum SubScreen { kCalibration, kTouchTest, kSwitchTest, kLampTest, kCameraTest };
    enum class Unlock { Locked, JustUnlocked, Acknowledged };

    TestModeIoTest();

    void Update() override;
    const char* GetName() const override { return "TestModeIoTest"; }
    const TestModeStdMenu* GetShownSubScreen() const override { return m_subScreens.GetShownScreen(); }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    const TestModeSubScreens& GetSubScreens() const { return m_subScreens; }
    Unlock GetUnlock() const { return m_eUnlock; }

private:
    int ChooseSubScreen();

    TestModeSubScreens m_subScreens;
    Sys::Setting::SettingData m_settings;
    TestModeAccessCode m_cameraCode{"test_mode.camera_presses", "test_mode.camera_window"};
    Unlock m_eUnlock = Unlock::Locked;
    int m_niNoticeFrame = 0;
};

}  // namespace Mode
