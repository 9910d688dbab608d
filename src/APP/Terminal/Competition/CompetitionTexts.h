// Texts that the competition's pages share: message lookups and the competition's dates. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tlayout {

/// A caption of the page text table and the message it shows.
struct CompetitionText {
    const char* key;
    int message;
};

// Messages that more than one of the competition's pages shows.
inline constexpr int kResultsDecidedText = 19021;  ///< After the qualifying, and in the final's breaks.
inline constexpr int kAreaText = 55000;            ///< The caption of the competition's course.
inline constexpr int kPeriodText = 55001;          ///< Before the competition's dates.

/// The message text of that id; empty for one the database lacks.
std::string competitionMessage(int id);
/// The local wall-clock fields of a time in seconds since 1970 UTC.
struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;  ///< 0 Sunday.
    int hour = 0;
    int minute = 0;
};
LocalDate localDate(std::int32_t seconds);
/// The cabinet's local wall-clock time of a time in seconds since 1970 UTC, read as seconds since 1970 again.
std::time_t localWallClock(std::int64_t seconds);

}  // namespace tlayout
