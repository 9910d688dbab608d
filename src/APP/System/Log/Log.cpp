#include "APP/System/Log/Log.h"

#include <cstdio>
#include <iterator>
#include <mutex>

namespace Sys {
namespace {

struct LevelRow {
    const char* prefix;
    bool printed;
};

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
constinit thread_local unsigned t_rememberedLevel = kLogContinue;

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
    if (!kLevels[t_rememberedLevel].printed) {
        return;
    }

    const std::lock_guard lock(g_outputLock);
    std::fputs(kLevels[level].prefix, stdout);
    std::vprintf(format, arguments);
    // An error line must survive a crash or an _exit that follows it.
    std::fflush(stdout);
}

}  // namespace Sys
