/*
 * Keeps one atomic counter that wraps at 31 bits, and measures spans by masked subtraction.
 */
#include "APP/System/Frame/FrameCounter.h"

#include <atomic>

namespace Sys::Utility {
namespace {

constexpr std::uint32_t kCounterMask = 0x7FFFFFFF;
constexpr std::uint32_t kFirstFrame = 0x7FFFFF00;

std::atomic<std::uint32_t> g_frameCount = 0;

}  // namespace

void ResetFrameCount() {
    g_frameCount = kFirstFrame;
}

void CountFrame() {
    g_frameCount = (g_frameCount + 1) & kCounterMask;
}

std::uint32_t GetFrameCount() {
    return g_frameCount;
}

std::uint32_t GetFramesSince(std::uint32_t start) {
    // The mask makes the difference right across the wrap: from 0x7FFFFFFE to 3 is 5 frames.
    return (g_frameCount - start) & kCounterMask;
}

double GetSecondsSince(std::uint32_t start) {
    return static_cast<double>(GetFramesSince(start)) / kFramesPerSecond;
}

}  // namespace Sys::Utility
