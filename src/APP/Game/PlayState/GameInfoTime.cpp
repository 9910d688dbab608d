// GameInfo: the clock and the calendar.
#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/GameSetting.h"

namespace Mode {
namespace {

constexpr int kWaitingDays = 30;

// Rounds down rather than towards zero, so times before 1970 also fall on the right day: 86399 is
// day 0, 86400 is day 1, and -1 is day -1.
int64_t GetDayNumber(std::time_t time) {
    return std::chrono::floor<std::chrono::days>(std::chrono::seconds(time)).count();
}

}  // namespace

std::time_t GameInfo::GetTime() const {
    return std::chrono::system_clock::to_time_t(m_clock.Utc());
}

Sys::Utility::DateTime GameInfo::GetLocalTime() const {
    Sys::Utility::DateTime now = Sys::Utility::DateTime::Now(m_clock);
    const Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    // The clock offset from the settings counts only in offline mode; otherwise the local time is
    // used as it comes.
    if (settings.mOfflineMode != 0) {
        now.AddSeconds(settings.mClockOffset);
    }
    return now;
}

std::time_t GameInfo::GetLocalTimeT() const {
    return GetLocalTime().ToSeconds();
}

// Moves a UTC time by the local offset, so that GetDayNumber changes at local midnight.
std::time_t GameInfo::ToTime_t(std::time_t time) {
    return time + std::chrono::seconds(Sys::Utility::GetLocalTimeOffset()).count();
}

// Counts calendar days, not spans of 24 hours: 00:01 is one day after 23:59 of the evening before.
int GameInfo::GetDayDiff(std::time_t a, std::time_t b) {
    return static_cast<int>(GetDayNumber(a) - GetDayNumber(b));
}

int GameInfo::GetDays(std::time_t time) const {
    // 0 stands for no time and gives 0 days. A time 10 days back leaves 20, and from 30 days back
    // on the result stays 0.
    return time == 0 ? 0 : std::max(kWaitingDays - GetDayDiff(GetLocalTimeT(), ToTime_t(time)), 0);
}

// True from the next local midnight on, so a time of 23:00 is over one hour later.
bool GameInfo::Is24HourOver(std::time_t time) const {
    return time != 0 && GetDayDiff(GetLocalTimeT(), ToTime_t(time)) > 0;
}

const Sys::Utility::TimeOffsetEntry& GameInfo::GetTimeZoneEntry(size_t index) {
    return Sys::Utility::GetTimeZoneEntry(index);
}

const Sys::Utility::TimeOffsetEntry& GameInfo::GetSummerTimeEntry(size_t index) {
    return Sys::Utility::GetSummerTimeEntry(index);
}

}  // namespace Mode
