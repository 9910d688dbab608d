/*
 * Does calendar arithmetic on a single count of microseconds since 1970, in which the smallest
 * value stands for no date-time. The getters split the count into its midnight and the rest, and
 * arithmetic goes through Add or AddMonths, which both leave an invalid value alone. Local time is
 * made by adding GetLocalTimeOffset to UTC before the split, so the value itself carries no zone.
 */
#include "APP/System/Time/DateTime.h"

#include <cstdlib>
#include <stdexcept>

#include "APP/System/Time/TimeZone.h"

namespace Sys::Utility {
namespace {

namespace chrono = std::chrono;

constexpr int kMinYear = 1400;
constexpr int kMaxYear = 10000;
constexpr int kFirstCabinetYear = 2012;
constexpr int kLastCabinetYear = 2037;
constexpr int kMonthsPerYear = 12;
constexpr int kMaxDay = 31;

// The three ranges are tested before the date is built; ok() then catches days that the month
// lacks, such as 30 February.
chrono::year_month_day MakeDate(int year, int month, int day) {
    if (day < 1 || day > kMaxDay) {
        throw std::out_of_range("Day of month value is out of range 1..31");
    }
    if (month < 1 || month > kMonthsPerYear) {
        throw std::out_of_range("Month number is out of range 1..12");
    }
    if (year < kMinYear || year > kMaxYear) {
        throw std::out_of_range("Year is out of valid range: 1400..10000");
    }
    const chrono::year_month_day date = chrono::year(year) / month / day;
    if (!date.ok()) {
        throw std::out_of_range("Day of month is not valid for year");
    }
    return date;
}

chrono::day GetLastDay(chrono::year_month month) {
    return (month / chrono::last).day();
}

}  // namespace

DateTime DateTime::Now(const common::Clock& clock) {
    return DateTime(chrono::floor<chrono::microseconds>(clock.Utc()) + GetLocalTimeOffset());
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    return DateTime(TimePoint(chrono::seconds(seconds)));
}

std::int64_t DateTime::ToSeconds() const {
    // Floor rounds toward the past, so half a second before 1970 gives -1 and not 0.
    return IsValid() ? chrono::floor<chrono::seconds>(m_time.time_since_epoch()).count() : 0;
}

// MakeDate throws before m_time is written, so a refused date leaves the old value. The time
// fields have no upper limit: hour 25 gives 01:00 on the next day. Hour -1 with minute 30 is a
// span of 90 minutes back from midnight, 22:30 on the day before.
void DateTime::Set(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const chrono::sys_days midnight = MakeDate(year, month, day);
    const chrono::milliseconds timeOfDay = chrono::hours(std::llabs(hour)) + chrono::minutes(std::llabs(minute)) +
                                           chrono::seconds(std::llabs(second)) +
                                           chrono::milliseconds(std::llabs(millisecond));
    const bool backwards = hour < 0 || minute < 0 || second < 0 || millisecond < 0;
    m_time = midnight + (backwards ? -timeOfDay : timeOfDay);
}

int DateTime::GetYear() const {
    return IsValid() ? static_cast<int>(chrono::year_month_day(GetMidnight()).year()) : 0;
}

int DateTime::GetMonth() const {
    return IsValid() ? static_cast<unsigned>(chrono::year_month_day(GetMidnight()).month()) : 0;
}

int DateTime::GetDay() const {
    return IsValid() ? static_cast<unsigned>(chrono::year_month_day(GetMidnight()).day()) : 0;
}

int DateTime::GetHour() const {
    return chrono::hh_mm_ss(GetTimeOfDay()).hours().count();
}

int DateTime::GetMinute() const {
    return chrono::hh_mm_ss(GetTimeOfDay()).minutes().count();
}

int DateTime::GetSecond() const {
    return chrono::hh_mm_ss(GetTimeOfDay()).seconds().count();
}

int DateTime::GetWeekday() const {
    if (!IsValid()) {
        throw std::out_of_range("Weekday is out of range 0..6");
    }
    return chrono::weekday(GetMidnight()).c_encoding();
}

void DateTime::AddSeconds(std::int64_t seconds) {
    Add(chrono::seconds(seconds));
}

DateTime DateTime::PlusSeconds(DateTime value, std::int64_t seconds) {
    value.AddSeconds(seconds);
    return value;
}

// 10:50 plus 15 minutes is 11:05; with wrap the hour is taken off again, which leaves 10:05.
void DateTime::AddMinutes(int minutes, bool wrap) {
    const int hourBefore = GetHour();
    Add(chrono::minutes(minutes));
    if (wrap && GetHour() > hourBefore) {
        AddHours(-1);
    }
}

void DateTime::AddHours(int hours, bool wrap) {
    const int dayBefore = GetDay();
    Add(chrono::hours(hours));
    if (wrap && GetDay() > dayBefore) {
        AddDays(-1);
    }
}

void DateTime::AddDays(int days, bool wrap) {
    const int monthBefore = GetMonth();
    Add(chrono::days(days));
    if (wrap && GetMonth() > monthBefore) {
        AddMonths(-1);
    }
}

void DateTime::AddMonths(int months, bool wrap) {
    if (!IsValid()) {
        return;
    }
    const chrono::year_month_day before = GetMidnight();
    const chrono::year_month from = before.year() / before.month();
    const chrono::year_month to = from + chrono::months(months);
    // 31 January plus one month gives the last day of February, and 28 February 2023 plus one
    // month gives 31 March, since it was a last day too.
    const bool staysLast = before.day() == GetLastDay(from) || before.day() > GetLastDay(to);
    m_time = chrono::sys_days(to / (staysLast ? GetLastDay(to) : before.day())) + GetTimeOfDay();
    if (wrap && to.year() > from.year()) {
        AddYears(-1);
    }
}

void DateTime::AddYears(int years) {
    AddMonths(years * kMonthsPerYear);
}

// 2038 moves back by 26 years to 2012, and 2011 moves forward by 26 to 2037. An invalid value
// reads as year 0, but AddMonths leaves it alone.
void DateTime::WrapYear() {
    const int year = GetYear();
    if (year > kLastCabinetYear) {
        AddYears(kFirstCabinetYear - year);
    } else if (year < kFirstCabinetYear) {
        AddYears(kLastCabinetYear - year);
    }
}

std::int64_t DateTime::DiffSeconds(DateTime a, DateTime b) {
    return a.IsValid() && b.IsValid() ? chrono::duration_cast<chrono::seconds>(a.m_time - b.m_time).count() : 0;
}

// Has no validity test of its own; the callers make it first. Floor keeps the time of day from
// turning negative for dates before 1970.
chrono::sys_days DateTime::GetMidnight() const {
    return chrono::floor<chrono::days>(m_time);
}

chrono::microseconds DateTime::GetTimeOfDay() const {
    return IsValid() ? m_time - GetMidnight() : chrono::microseconds::zero();
}

void DateTime::Add(chrono::microseconds duration) {
    if (IsValid()) {
        m_time += duration;
    }
}

std::tm* LocalTime(const std::time_t* time, std::tm* fields) {
    if (fields == nullptr) {
        return nullptr;
    }
    // The offset is added first and gmtime_r only splits the sum, so the process's own time zone
    // plays no part. Nine hours are added as 32400 seconds.
    const std::time_t local =
        time != nullptr ? *time + chrono::seconds(GetLocalTimeOffset()).count() : DateTime::Now().ToSeconds();
    if (gmtime_r(&local, fields) == nullptr) {
        throw std::runtime_error("could not convert calendar time to UTC time");
    }
    // gmtime_r describes its result as UTC, but the fields hold cabinet time, so the zone fields
    // are reset.
    fields->tm_isdst = -1;
    fields->tm_gmtoff = 0;
    fields->tm_zone = nullptr;
    return fields;
}

}  // namespace Sys::Utility
