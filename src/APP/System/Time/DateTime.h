// A date with a time of day, to the microsecond and without a zone, and the cabinet's local clock. Any thread.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <ctime>

#include "common/Clock.h"

namespace Sys::Utility {

class DateTime {
public:
    /// Not a date-time: its fields read 0, and arithmetic leaves it as it is.
    DateTime() = default;

    /// UTC plus GetLocalTimeOffset.
    static DateTime Now(const common::Clock& clock = common::Clock::System());

    /// Seconds since 1970-01-01 00:00:00, with no offset applied in either direction.
    static DateTime FromSeconds(std::int64_t seconds);
    std::int64_t ToSeconds() const;

    /// Throws std::out_of_range for a date that does not exist. A time of day with any negative field counts
    /// backwards from midnight as a whole.
    void Set(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

    bool IsValid() const { return m_time != kNotADateTime; }

    int GetYear() const;
    int GetMonth() const;  ///< 1 to 12.
    int GetDay() const;    ///< 1 to 31.
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetWeekday() const;  ///< 0 is Sunday. Throws std::out_of_range when this is not a date-time.

    void AddSeconds(std::int64_t seconds);
    static DateTime PlusSeconds(DateTime value, std::int64_t seconds);

    /// With `wrap`, a step that has raised the number of the next larger field takes one of that unit off again.
    void AddMinutes(int minutes, bool wrap = false);
    void AddHours(int hours, bool wrap = false);
    void AddDays(int days, bool wrap = false);
    /// The last day of a month stays the last day, and so does a day that the new month lacks.
    void AddMonths(int months, bool wrap = false);
    void AddYears(int years);

    /// Keeps the year within 2012 to 2037 by jumping to the other end.
    void WrapYear();

    /// a - b, truncated toward zero; 0 unless both are valid.
    static std::int64_t DiffSeconds(DateTime a, DateTime b);

    auto operator<=>(const DateTime&) const = default;

private:
    using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

    static constexpr TimePoint kNotADateTime = TimePoint::min();

    explicit DateTime(TimePoint time) : m_time(time) {}

    std::chrono::sys_days GetMidnight() const;
    std::chrono::microseconds GetTimeOfDay() const;
    void Add(std::chrono::microseconds duration);

    TimePoint m_time = kNotADateTime;
};

/// Fills `fields` with the cabinet's local time of a UTC instant, or of now when `time` is null, and answers `fields`.
std::tm* LocalTime(const std::time_t* time, std::tm* fields);

}  // namespace Sys::Utility
