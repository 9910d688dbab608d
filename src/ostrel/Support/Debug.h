// The player's debug output: traces, argument errors and assertion lines. Safe to use from any thread.
#pragma once

#include "ostrel/Support/SourcePlace.h"
#include "ostrel/Support/Types.h"

namespace ostrel {

namespace abstract {

/// Where reports go. Calls arrive one at a time, on whichever thread runs a context; write() must not report itself.
class DebugSink {
public:
    virtual ~DebugSink() = default;

    virtual int write(const char* text, size_type length) = 0;
    /// Called when the process exits with this sink still installed.
    virtual void release() {}
};

}  // namespace abstract

/// Installs the sink of the whole process (null for none) and returns the one before. The sink stays the caller's.
abstract::DebugSink* set_debug_sink(abstract::DebugSink* sink);

/// Formats like printf and returns the sink's answer; without a sink the text is dropped and the answer is 0.
[[gnu::format(printf, 1, 2)]] int debug_print(const char* format, ...);
int debug_write(const char* text);

/// For what must not go unseen (broken byte code, a runaway script): goes to standard error when there is no sink.
[[gnu::format(printf, 1, 2)]] void report_error(const char* format, ...);

/// Prints the assertion line; execution goes on.
void report_assertion(const char* expression, const char* function, const char* file, int line);
void report_assertion(const char* expression, SourcePlace where = SourcePlace::current());

/// Prints the assertion line and ends the process with status 1.
[[noreturn]] void fail_assertion(const char* expression, const char* function, const char* file, int line);
[[noreturn]] void fail_assertion(const char* expression, SourcePlace where = SourcePlace::current());

/// Reports the assertion `expression` unless `holds`, and returns `holds`.
inline bool verify(bool holds, const char* expression, SourcePlace where = SourcePlace::current()) {
    if (!holds) [[unlikely]] {
        report_assertion(expression, where);
    }
    return holds;
}

/// Says that a script used something that the player does not implement.
void report_no_implement(const char* function, const char* file, int line);
void report_no_implement(SourcePlace where = SourcePlace::current());

/// Says that argument `number` (0 is `this`) of a native is not of the expected type. The script goes on.
void report_argument_error(const char* function, const char* type, const char* variable, int number);

}  // namespace ostrel
