// The dates of a competition's timetable, as the screens write them.
#pragma once

#include <ctime>
#include <string>

/// See GhostCompetitionTargetResourceInterface::MakeScheduleText. Empty for a kind that is none.
std::string FormatSchedule(unsigned kind, bool zeroPadded, const std::time_t* from, const std::time_t* to);
