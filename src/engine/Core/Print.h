// How the engine reports: plain lines on standard output, and levelled lines for the application's log. Any thread.
#pragma once

#include <cstdarg>

/// Prints to standard output and flushes. Nothing is added: the format brings its own "\n".
[[gnu::format(printf, 1, 2)]] void qoPrint(const char* format, ...);

/// Prints like qoPrint and ends the process with code 1, running no destructors: other threads are still at work.
[[noreturn, gnu::format(printf, 1, 2)]] void qoFatal(const char* format, ...);

/// Does nothing. Error paths call it, so that one breakpoint catches them all.
void qoDebugBreak();

/// The levels of the application log's system channel.
enum class qoLogLevel : unsigned { Information = 1, Warning = 2, Error = 3 };

using qoLogSink = void (*)(qoLogLevel level, const char* format, std::va_list arguments);

/// Installs the application's log. With none (null), errors go to qoPrint and the other levels are dropped.
void qoSetLogSink(qoLogSink sink);

[[gnu::format(printf, 2, 3)]] void qoLog(qoLogLevel level, const char* format, ...);
