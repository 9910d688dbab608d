/*
 * Formats a message and hands it to the installed hook.
 */
#include "APP/System/Thread/Report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace VXL {
namespace {

constexpr std::size_t kReportCapacity = 256;

std::atomic<ReportHook> g_reportHook = nullptr;

}  // namespace

void SetReportHook(ReportHook hook) {
    g_reportHook = hook;
}

void Report(const char* format, ...) {
    // Read once, so that another thread clearing the hook cannot make it null between the test and
    // the call.
    const ReportHook hook = g_reportHook;
    if (hook == nullptr) {
        return;
    }
    char text[kReportCapacity];
    std::va_list arguments;
    va_start(arguments, format);
    // Cuts a longer message to 255 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    hook(text);
}

}  // namespace VXL
