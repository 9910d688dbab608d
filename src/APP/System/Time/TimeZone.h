// The time zones and summer times that an operator can choose, and the cabinet's offset from UTC.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace Sys::Utility {

struct TimeOffsetEntry {
    int hours = 0;
    int minutes = 0;   ///< With the sign of the whole offset: -9:30 is {-9, -30}.
    std::string text;  ///< For the operator's screens, in full-width UTF-8.
};

inline constexpr std::size_t kTimeZoneCount = 47;   ///< From -10:00 to +13:00 in half hours.
inline constexpr std::size_t kSummerTimeCount = 3;  ///< Off, +1:00, +0:30.
inline constexpr std::size_t kUtcTimeZone = 20;

/// The settings allow one index past each table: any such index gives the closing row, with no offset and no text.
const TimeOffsetEntry& GetTimeZoneEntry(std::size_t index);
const TimeOffsetEntry& GetSummerTimeEntry(std::size_t index);

struct TimeZoneChoice {
    std::size_t timeZone = kUtcTimeZone;
    std::size_t summerTime = 0;
};

/// Installs the reader of the operator's settings, which is then called from any thread. Without one the zone is UTC.
void SetTimeZoneSource(TimeZoneChoice (*source)());

/// Nine hours in the Japanese edition; elsewhere the chosen zone plus the chosen summer time.
std::chrono::minutes GetLocalTimeOffset();

}  // namespace Sys::Utility
