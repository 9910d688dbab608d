// The cabinet's number, which card devices and force feedback are fitted, the versus rule, and the hidden switch of
// the offline mode, which reboots the cabinet ten seconds after it was worked.
#pragma once

#include <optional>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "APP/Mode/TestMode/Settings/OfflineSwitch.h"

namespace Mode {

class TestModeGameConfig final : public TestModeStdMenu {
public:
    TestModeGameConfig();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeGameConfig"; }

    enum class Message { None = 0, SwitchedOn = 1, SwitchedOff = 2, Hidden = 3 };
    Message GetMessage() const { return m_eMessage; }

private:
    struct Device {
        int row;
        bool value;
        bool switchedOn;  ///< Its notice shows: its tests stay greyed until the next test mode.
    };

    void FollowDevices();
    void WorkOfflineSwitch();

    std::array<Device, 3> m_devices{};
    OfflineSwitch m_offlineSwitch;
    uint8_t m_ucOffline = 0;
    Message m_eMessage = Message::None;
    bool m_bClearClockOffset = false;
    int m_niFrames = 0;
};

}  // namespace Mode
