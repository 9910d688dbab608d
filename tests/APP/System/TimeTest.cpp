/*
 * Checks the date type, its arithmetic and the conversion to local time. Dates are built through
 * one helper and compared as values or as seconds, while the current time comes from a clock set
 * by hand. The last test changes the locale and the time zone choice between calls, so the order
 * of its lines matters.
 */
#include <gtest/gtest.h>

#include "APP/System/Time/DateTime.h"
#include "APP/System/Time/TimeZone.h"
#include "APP/System/Version/VersionInfo.h"

namespace Sys::Utility {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    DateTime value;
    value.Set(year, month, day, hour, minute, second, millisecond);
    return value;
}

TEST(DateTime, HasItsFieldsAndRefusesImpossibleDates) {
    const DateTime value = At(2013, 9, 6, 5, 26, 5, 999);
    EXPECT_EQ(std::tuple(value.GetYear(), value.GetMonth(), value.GetDay(), value.GetWeekday()),
              std::tuple(2013, 9, 6, 5));
    EXPECT_EQ(std::tuple(value.GetHour(), value.GetMinute(), value.GetSecond()), std::tuple(5, 26, 5));
    // The fields are counted as UTC, without a zone, and the 999 milliseconds are dropped.
    EXPECT_EQ(value.ToSeconds(), 1378445165);
    // One negative part makes the whole time of day negative: 1 hour and -30 minutes count as
    // minus 1:30, taken from midnight of the 2nd.
    EXPECT_EQ(At(2013, 1, 2, 1, -30), At(2013, 1, 1, 22, 30));
    // The difference is -1.9 seconds and comes out as -1, not -2.
    EXPECT_EQ(DateTime::DiffSeconds(At(2013, 1, 1), At(2013, 1, 1, 0, 0, 1, 900)), -1);
    EXPECT_THROW(At(2013, 2, 29), std::out_of_range);
    // 257 would turn into January if it were cut to eight bits before the check.
    EXPECT_THROW(At(2013, 257, 1), std::out_of_range);
    EXPECT_THROW(At(1399, 1, 1), std::out_of_range);

    // A value without a date stays invalid, and calculating with it does not throw.
    DateTime none;
    none.AddDays(1);
    none.WrapYear();
    EXPECT_FALSE(none.IsValid());
}

TEST(DateTime, AddsWithAndWithoutWrapping) {
    // Without wrapping, the last day of a month stays a last day: 28 February less two months is
    // 31 December. With wrapping, only the named field turns over: December plus one is January of
    // the same year.
    const struct {
        DateTime from;
        void (DateTime::*add)(int, bool);
        int amount;
        bool wrap;
        DateTime expected;
    } kCases[] = {
        {At(2013, 1, 31), &DateTime::AddMonths, 1, false, At(2013, 2, 28)},
        {At(2013, 1, 30, 7), &DateTime::AddMonths, 1, false, At(2013, 2, 28, 7)},
        {At(2013, 2, 28), &DateTime::AddMonths, -2, false, At(2012, 12, 31)},
        {At(2013, 12, 5), &DateTime::AddMonths, 1, true, At(2013, 1, 5)},
        {At(2013, 3, 31), &DateTime::AddDays, 1, true, At(2013, 3, 1)},
        {At(2013, 3, 5, 23), &DateTime::AddHours, 1, true, At(2013, 3, 5, 0)},
        {At(2013, 3, 5, 23), &DateTime::AddHours, 1, false, At(2013, 3, 6, 0)},
        {At(2013, 3, 5, 7, 59), &DateTime::AddMinutes, 1, true, At(2013, 3, 5, 7, 0)},
    };
    for (const auto& each : kCases) {
        DateTime value = each.from;
        (value.*each.add)(each.amount, each.wrap);
        EXPECT_EQ(value.ToSeconds(), each.expected.ToSeconds()) << &each - kCases;
    }
    // Years are moved by 26 into 2012 to 2037: 2038 becomes 2012 and 2011 becomes 2037.
    for (const auto& [year, wrapped] : {std::pair(2038, 2012), {2011, 2037}, {2012, 2012}, {2037, 2037}}) {
        DateTime value = At(year, 3, 15);
        value.WrapYear();
        EXPECT_EQ(value, At(wrapped, 3, 15));
    }
}

TEST(LocalTime, FollowsTheSettingsOutsideJapan) {
    static TimeZoneChoice choice;
    SetTimeZoneSource([] { return choice; });
    const std::time_t noon = At(2020, 6, 1, 12).ToSeconds();
    const common::ManualClock clock(std::chrono::system_clock::from_time_t(noon));

    VersionInfo::GetInstance().SetLocaleKind(VersionInfo::KIND_EN);
    // Zones go in half hours from -10:00, so entry 1 is -9:30; summer time 1 adds an hour, and
    // noon less 8:30 is 3:30.
    choice = {1, 1};
    EXPECT_EQ(DateTime::Now(clock), At(2020, 6, 1, 3, 30));
    // Both indexes are one past the end, and the time stays UTC.
    choice = {kTimeZoneCount, kSummerTimeCount};
    EXPECT_EQ(DateTime::Now(clock), At(2020, 6, 1, 12));

    VersionInfo::GetInstance().SetLocaleKind(VersionInfo::KIND_JP);
    std::tm fields{};
    // In the Japanese locale the choice is not consulted: noon is 21 o'clock, nine hours on.
    EXPECT_EQ(LocalTime(&noon, &fields)->tm_hour, 21);
    EXPECT_EQ(fields.tm_isdst, -1);

    EXPECT_EQ(GetTimeZoneEntry(0).text, "－１０：００");
    EXPECT_EQ(GetTimeZoneEntry(19).text, "－０：３０");
    EXPECT_EQ(GetTimeZoneEntry(20).text, "　０：００");
    EXPECT_EQ(GetTimeZoneEntry(46).text, "＋１３：００");
}

}  // namespace
}  // namespace Sys::Utility
