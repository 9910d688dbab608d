// The main loop's frame counter: 31 bits that wrap. The main thread advances it; any thread may read it.
#pragma once

#include <cstdint>

namespace Sys::Utility {

inline constexpr int kFramesPerSecond = 60;

/// Starts 256 frames before the wrap, so that a reader that mishandles the wrap shows at once.
void ResetFrameCount();

/// Once a frame.
void CountFrame();

std::uint32_t GetFrameCount();

/// The time since GetFrameCount answered `start`, right across the wrap.
std::uint32_t GetFramesSince(std::uint32_t start);
double GetSecondsSince(std::uint32_t start);

}  // namespace Sys::Utility
