// What the touch controller says, carried in unit frames.
#pragma once

#include <cstdint>

namespace Sys::Device::TouchWire {

enum Code : std::uint8_t {
    kDiagnose = 'D',  ///< Answered with one byte: 0 when all is well.
    kReport = 'T',    ///< Sent unasked at every change.
};

inline constexpr int kRange = 16384;  ///< Of both coordinates.

struct Report {
    std::uint16_t touching = 0;  ///< 0 or 1.
    std::uint16_t x = 0;         ///< From the left.
    std::uint16_t y = 0;         ///< From the bottom.
};

}  // namespace Sys::Device::TouchWire
