// The network tests: the cabinet's network status with a renewal and a new registration, the in-shop check (cable,
// shop router, gateway, and the terminal's link or the hops to the shop router), the terminal's online check, and a
// Wi-Fi test behind an access code of the service switch. The network object runs the checks; the screens start them
// and show what its status record holds.
#pragma once

#include <boost/system/error_code.hpp>

#include "APP/Mode/TestMode/Devices/SubScreens.h"

namespace Mode {

class TestModeNetworkStatus final : public TestModeStdMenu {
public:
    enum class State { Idle, Renewing, Registering, Shown };

    static constexpr int kShownFrames = 60;

    TestModeNetworkStatus();

    void Update() override;
    const char* GetName() const override { return "TestModeNetworkStatus"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    State GetState() const { return m_eState; }

private:
    State m_eState = State::Idle;
    int m_niDelay = 0;
    int m_niFrame = 0;
    int m_niPcbId = 0;
};

class TestModeLocalNetworkCheck final : public TestModeStdMenu {
public:
    TestModeLocalNetworkCheck();

    void Update() override;
    const char* GetName() const override { return "TestModeLocalNetworkCheck"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    bool IsStarted() const { return m_bStarted; }

private:
    bool m_bStarted = false;
    int m_niPcbId = 0;
};

class TestModeOnlineNetworkCheck final : public TestModeStdMenu {
public:
    TestModeOnlineNetworkCheck();

    void Update() override;
    const char* GetName() const override { return "TestModeOnlineNetworkCheck"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    bool IsStarted() const { return m_bStarted; }

private:
    bool m_bStarted = false;
    int m_niFrame = 0;
};

class TestModeWiFiTest final : public TestModeStdMenu {
public:
    enum class Display { Idle, Checking, Failed, Passed };

    TestModeWiFiTest();

    void Update() override;
    const char* GetName() const override { return "TestModeWiFiTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    Display GetDisplay() const { return m_eDisplay; }
    const boost::system::error_code& GetError() const { return m_error; }  ///< Of the last failed check.

private:
    bool m_bChecking = false;
    Display m_eDisplay = Display::Idle;
    int m_niFrame = 0;
    boost::system::error_code m_error;
};

class TestModeNetworkTest final : public TestModeStdMenu {
public:
    enum SubScreen { kStatus, kLocalCheck, kOnlineCheck, kWiFiTest };
    enum class WiFiItem { Hidden, Shown, Entered };

    TestModeNetworkTest();

    void Update() override;
    const char* GetName() const override { return "TestModeNetworkTest"; }
    const TestModeStdMenu* GetShownSubScreen() const override { return m_subScreens.GetShownScreen(); }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    const TestModeSubScreens& GetSubScreens() const { return m_subScreens; }
    WiFiItem GetWiFiItem() const { return m_eWiFiItem; }

private:
    int ChooseSubScreen() const;

    TestModeSubScreens m_subScreens;
    Sys::Setting::SettingData m_settings;
    TestModeAccessCode m_wiFiCode{"test_mode.wifi_presses", "test_mode.wifi_window"};
    WiFiItem m_eWiFiItem = WiFiItem::Hidden;
    int m_niFrame = 0;
};

}  // namespace Mode
