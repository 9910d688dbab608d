// The one log function of the program. Usable from any thread, before any service has started.
#pragma once

#include <cstdarg>

namespace Sys {

/// Three channels (S, the usual one, D and T) times three severities. A cabinet prints only the error levels; a
/// developer's program prints them all.
enum LogLevel : unsigned {
    kLogContinue = 0,  ///< Goes on with the calling thread's last message, at its level and without a prefix.
    kLogInfo = 1,
    kLogWarning = 2,
    kLogError = 3,
    kLogInfoD = 4,
    kLogWarningD = 5,
    kLogErrorD = 6,
    kLogInfoT = 7,
    kLogWarningT = 8,
    kLogErrorT = 9,
};

/// Writes the level's prefix and the text to standard output; callers end their lines themselves.
/// A level that is not printed costs neither a lock nor formatting. Levels above kLogErrorT are ignored.
[[gnu::format(printf, 2, 3)]] void Printf(unsigned level, const char* format, ...);

/// Called once, before any thread exists. Makes standard output line-buffered, so that whatever is written to it,
/// also outside the log, reaches a file at the end of its line; `everyLevel` prints the information and warning levels
/// too.
void StartLog(bool everyLevel);

/// The same for a library's log hook, which already holds an argument list.
[[gnu::format(printf, 2, 0)]] void VPrintf(unsigned level, const char* format, std::va_list arguments);

}  // namespace Sys
