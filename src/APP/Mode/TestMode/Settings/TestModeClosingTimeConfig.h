// The shop's closing time, which the terminal hands to the drive cabinets: none, one for every day, or one per
// weekday, in quarter hours. Beside each time stands the window in which no play begins, from a quarter before to
// half an hour after. A drive cabinet only shows them.
#pragma once

#include <array>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeClosingTimeConfig final : public TestModeStdMenu {
public:
    static constexpr int kNoHour = 24;
    static constexpr int kWeekdays = 7;
    static constexpr int kEveryDay = 7;  ///< The index of the every-day time.

    struct Time {
        int hour = kNoHour;
        int quarter = 0;
    };

    TestModeClosingTimeConfig();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeClosingTimeConfig"; }

    const Time& GetTime(int day) const { return m_times[day]; }
    int GetEditPosition() const { return m_niPosition; }

private:
    static constexpr int kIdle = -2;
    static constexpr int kArmed = -1;

    void EditTimes();
    void EditHour(Time& time, uint32_t repeat, int next, int afterNone);
    void EndEditing();
    void DrawTimes();

    int m_niType = 0;
    std::array<Time, kWeekdays + 1> m_times{};
    int m_niPosition = kIdle;
};

/// The event mode, its distance and the number of cabinets that an event takes, with the state that each linked drive
/// cabinet reports. A drive cabinet only shows them, and writes nothing.
class TestModeEventModeConfig final : public TestModeStdMenu {
public:
    TestModeEventModeConfig();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeEventModeConfig"; }

    bool IsShortOfCabinets() const { return m_bShortage; }

private:
    void SetValueColour(int row) const override;

    int m_niPcbId = -1;
    bool m_bShortage = false;
};

}  // namespace Mode
