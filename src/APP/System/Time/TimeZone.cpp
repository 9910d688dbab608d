/*
 * Builds the table of time zones and adds the chosen zone and summer time into one offset from
 * UTC. Outside the Japanese edition, GetLocalTimeOffset asks the installed source for both table
 * indexes at each call, so a new answer counts from the next call on.
 */
#include "APP/System/Time/TimeZone.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

#include "APP/System/Text/Encoding.h"
#include "APP/System/Version/VersionInfo.h"

namespace Sys::Utility {
namespace {

constexpr std::chrono::hours kJapanOffset{9};
constexpr int kMinutesPerHour = 60;
constexpr int kZoneStepMinutes = 30;

std::atomic<TimeZoneChoice (*)()> g_timeZoneSource = nullptr;

// Division and remainder both truncate toward zero, so -570 minutes give -9 and -30. The sign in
// the text comes from the whole offset, because -30 minutes have an hour of 0, which has no sign.
TimeOffsetEntry MakeZone(int offsetMinutes) {
    TimeOffsetEntry zone{offsetMinutes / kMinutesPerHour, offsetMinutes % kMinutesPerHour};
    zone.text = offsetMinutes < 0 ? "－" : offsetMinutes > 0 ? "＋" : "　";
    zone.text += Sys::Utility::AsciiToFullWidth(std::to_string(std::abs(zone.hours)));
    zone.text += zone.minutes != 0 ? "：３０" : "：００";
    return zone;
}

std::chrono::minutes GetOffset(const TimeOffsetEntry& entry) {
    return std::chrono::hours(entry.hours) + std::chrono::minutes(entry.minutes);
}

}  // namespace

const TimeOffsetEntry& GetTimeZoneEntry(std::size_t index) {
    static const auto zones = [] {
        std::array<TimeOffsetEntry, kTimeZoneCount + 1> table;
        for (std::size_t row = 0; row < kTimeZoneCount; ++row) {
            // Row 0 is (0 - 20) * 30 = -600 minutes, and row 46 is 26 * 30 = +780.
            table[row] = MakeZone((static_cast<int>(row) - static_cast<int>(kUtcTimeZone)) * kZoneStepMinutes);
        }
        return table;
    }();
    return zones[std::min(index, kTimeZoneCount)];
}

const TimeOffsetEntry& GetSummerTimeEntry(std::size_t index) {
    static const TimeOffsetEntry summerTimes[kSummerTimeCount + 1] = {
        {0, 0, "ＯＦＦ"},
        {1, 0, "＋１：００"},
        {0, 30, "＋０：３０"},
        {},
    };
    return summerTimes[std::min(index, kSummerTimeCount)];
}

void SetTimeZoneSource(TimeZoneChoice (*source)()) {
    g_timeZoneSource = source;
}

std::chrono::minutes GetLocalTimeOffset() {
    if (VersionInfo::GetInstance().GetRegionCode() == VersionInfo::REGION_JP) {
        return kJapanOffset;
    }
    // Loaded once, so that the null test and the call use the same pointer.
    const auto source = g_timeZoneSource.load();
    const TimeZoneChoice choice = source != nullptr ? source() : TimeZoneChoice();
    return GetOffset(GetTimeZoneEntry(choice.timeZone)) + GetOffset(GetSummerTimeEntry(choice.summerTime));
}

}  // namespace Sys::Utility
