// Sleeping and yielding. A signal never cuts a sleep short.
#pragma once

#include <cstdint>

namespace VXL {

/// Both answer 1.
int Sleep(std::uint32_t microseconds);
int Yield();

}  // namespace VXL

namespace Sys::Utility {

/// With no time to sleep, yields the processor once.
void Sleep(double seconds);

}  // namespace Sys::Utility
