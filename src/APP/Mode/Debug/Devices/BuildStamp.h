// The build's date and time as some page titles carry them, from the version record so that builds stay alike.
#pragma once

#include <ctime>
#include <string>

namespace Mode {

/// "Sep  6 2013" and "14:38:41" run together, in UTC.
std::string FormatBuildStamp(std::time_t time);
std::string GetBuildStamp();

}  // namespace Mode
