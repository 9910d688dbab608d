#include "APP/Network/Http/Date.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <cstdio>

namespace Sys::Http {
namespace {

using namespace std::chrono;

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int kEpochYear = 1970;
constexpr int kCentury = 100;

bool MatchDate(const std::string& text, boost::smatch& match) {
    static const std::string kTime = R"((?<hour>[01]\d|2[0-3]):(?<minute>[0-5]\d):(?<second>[0-5]\d|60))";
    static const boost::regex kForms[] = {
        boost::regex(R"(\u\l\l, (?<day>\d\d?) (?<month>\u\l\l) (?<year>\d{4}) )" + kTime + " GMT"),
        boost::regex(R"(\u\l{2,5}day, (?<day>\d\d)-(?<month>\u\l\l)-(?<shortYear>\d\d) )" + kTime + " GMT"),
        boost::regex(R"(\u\l\l (?<month>\u\l\l)  ?(?<day>\d\d?) )" + kTime + R"( (?<year>\d{4}))"),
    };
    return std::ranges::any_of(kForms, [&](const boost::regex& form) { return boost::regex_match(text, match, form); });
}

year FullYear(int shortYear) {
    const int candidate = kEpochYear - kEpochYear % kCentury + shortYear;
    return year(candidate < kEpochYear ? candidate + kCentury : candidate);
}

}  // namespace

bool ParseDate(std::string_view text, DateTime& date) {
    const std::string subject(text);
    boost::smatch match;
    if (!MatchDate(subject, match)) {
        return false;
    }
    const auto number = [&match](const char* name) { return std::stoi(match[name].str()); };

    // A name that is not in the table gives month 13, which the calendar refuses.
    const auto monthIndex = std::find(std::begin(kMonths), std::end(kMonths), match["month"].str()) - kMonths;
    const year_month_day calendarDay(match["year"].matched ? year(number("year")) : FullYear(number("shortYear")),
                                     month(monthIndex + 1), day(number("day")));
    if (!calendarDay.ok()) {
        return false;
    }
    date = sys_days(calendarDay) + hours(number("hour")) + minutes(number("minute")) + seconds(number("second"));
    return true;
}

std::string FormatDate(DateTime date) {
    const sys_days midnight = floor<days>(date);
    const year_month_day calendarDay(midnight);
    const hh_mm_ss time(floor<seconds>(date - midnight));

    char text[80];
    std::snprintf(text, sizeof(text), "%s, %02u %s %04d %02ld:%02ld:%02ld GMT",
                  kWeekdays[weekday(midnight).c_encoding()], static_cast<unsigned>(calendarDay.day()),
                  kMonths[static_cast<unsigned>(calendarDay.month()) - 1], static_cast<int>(calendarDay.year()),
                  time.hours().count(), time.minutes().count(), time.seconds().count());
    return text;
}

}  // namespace Sys::Http
