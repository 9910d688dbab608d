/*
 * Formats messages and writes them at once: qoPrint and qoFatal go straight to standard output,
 * while qoLog passes its arguments, still unformatted, to the installed sink if there is one.
 */
#include "engine/Core/Print.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<qoLogSink> g_logSink = nullptr;

void PrintList(const char* format, std::va_list arguments) {
    std::vprintf(format, arguments);
    // _Exit need not flush stdio, so qoFatal's last message relies on this.
    std::fflush(stdout);
}

}  // namespace

void qoPrint(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    PrintList(format, arguments);
    va_end(arguments);
}

void qoFatal(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    PrintList(format, arguments);
    va_end(arguments);
    qoDebugBreak();
    std::_Exit(EXIT_FAILURE);
}

void qoDebugBreak() {}

void qoSetLogSink(qoLogSink sink) {
    g_logSink = sink;
}

void qoLog(qoLogLevel level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // One read serves both test and call, so a concurrent qoSetLogSink(nullptr) cannot slip in
    // between.
    if (const qoLogSink sink = g_logSink) {
        sink(level, format, arguments);
    } else if (level == qoLogLevel::Error) {
        PrintList(format, arguments);
    }
    va_end(arguments);
}
