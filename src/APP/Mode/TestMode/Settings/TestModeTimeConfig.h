// The cabinet's clock. It never sets the system clock: the operator's time is the local time plus an offset in
// seconds, which the play state adds while the cabinet runs offline. The global screen also chooses the time zone and
// the summer time, and edits the clock only in offline mode. An edit stays on the screen until it is set.
#pragma once

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "APP/System/Time/DateTime.h"

namespace Mode {

class TestModeTimeConfig final : public TestModeStdMenu {
public:
    TestModeTimeConfig();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeTimeConfig"; }

    Sys::Utility::DateTime GetEditedTime() const;

private:
    Sys::Utility::DateTime m_now;
    int32_t m_niCommittedOffset = 0;
    int32_t m_niEditedOffset = 0;
};

class TestModeGlobalTimeConfig final : public TestModeStdMenu {
public:
    TestModeGlobalTimeConfig();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeGlobalTimeConfig"; }

    struct Zone {
        int zoneIndex = 36;
        int summerIndex = 0;
        int32_t clockOffset = 0;  ///< Seconds.
        int zoneHours = 0;
        int zoneMinutes = 0;
        int summerHours = 0;
        int summerMinutes = 0;
    };
    const Zone& GetEdited() const { return m_edited; }
    Sys::Utility::DateTime GetEditedTime() const;

private:
    int64_t ZoneCorrection() const;
    void StepZone(bool summer);

    Sys::Utility::DateTime m_now;
    Zone m_edited;
    Zone m_committed{.zoneIndex = 0};
    bool m_bOffline = false;
    bool m_bChanged = false;
};

}  // namespace Mode
