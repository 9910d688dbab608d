/*
 * Sends each message to the hook, if one is set, and then to standard output if its level is
 * printed. Printf only wraps its arguments for VPrintf, which does the work. A continuation takes
 * the level its thread last used, for the hook and for the decision to print.
 */
#include "APP/System/Log/Log.h"
#include "APP/System/Log/LogHook.h"

#include <atomic>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>

namespace Sys {
namespace {

struct LevelRow {
    const char* prefix;
    bool printed;
};

// Indexed by level, so the rows must keep the order of LogLevel; the row count is also VPrintf's
// upper bound.
constexpr LevelRow kLevels[] = {
    {"", true},
    {"[KTR2S:Inf]", false},
    {"[KTR2S:Wng]", false},
    {"[KTR2S:Err]", true},
    {"[KTR2D:Inf]", false},
    {"[KTR2D:Wng]", false},
    {"[KTR2D:Err]", true},
    {"[KTR2T:Inf]", false},
    {"[KTR2T:Wng]", false},
    {"[KTR2T:Err]", true},
};

constinit std::mutex g_outputLock;
constinit std::atomic<bool> g_printsEveryLevel = false;
// Kept per thread, so that another thread's message cannot change the level of a continuation.
// Before a thread's first message it selects row 0, which is printed.
constinit thread_local unsigned t_rememberedLevel = kLogContinue;
constinit std::atomic<LogHook> g_hook = nullptr;

void CallHook(LogHook hook, unsigned level, const char* format, std::va_list arguments) {
    std::va_list measured;
    // Formatting uses up an argument list, so both passes work on copies and VPrintf can still
    // print from the original.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (length < 0) {
        return;
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::va_list written;
    va_copy(written, arguments);
    // The length excludes the terminator: "abc" measures 3, and the limit of 4 lets the zero fall
    // on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, written);
    va_end(written);
    hook(level, text.c_str());
}

}  // namespace

void Printf(unsigned level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    VPrintf(level, format, arguments);
    va_end(arguments);
}

void VPrintf(unsigned level, const char* format, std::va_list arguments) {
    if (level >= std::size(kLevels)) {
        return;
    }
    if (level != kLogContinue) {
        t_rememberedLevel = level;
    }
    if (const LogHook hook = g_hook.load(std::memory_order_acquire)) {
        CallHook(hook, t_rememberedLevel, format, arguments);
    }
    if (!kLevels[t_rememberedLevel].printed && !g_printsEveryLevel.load(std::memory_order_relaxed)) {
        return;
    }

    // Held over both writes, so that no other thread's message comes between prefix and text.
    const std::lock_guard lock(g_outputLock);
    std::fputs(kLevels[level].prefix, stdout);
    std::vprintf(format, arguments);
    // An error line must survive a crash or an _exit that follows it.
    std::fflush(stdout);
}

void StartLog(bool everyLevel) {
    // A buffer of our own: without one the C library keeps a stream that has been written to as it was.
    static char s_buffer[BUFSIZ];
    std::setvbuf(stdout, s_buffer, _IOLBF, sizeof(s_buffer));
    g_printsEveryLevel.store(everyLevel, std::memory_order_relaxed);
}

void SetLogHook(LogHook hook) {
    g_hook.store(hook, std::memory_order_release);
}

}  // namespace Sys
