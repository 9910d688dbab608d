// The player's number types, and the 32-bit arithmetic that scripts rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace ostrel {

using ui8 = std::uint8_t;
using ui16 = std::uint16_t;
using ui32 = std::uint32_t;
using si16 = std::int16_t;
using si32 = std::int32_t;
using flt = float;
using size_type = std::size_t;

inline constexpr flt kNaN = std::numeric_limits<flt>::quiet_NaN();
inline constexpr flt kInfinity = std::numeric_limits<flt>::infinity();
inline constexpr si32 kIntMin = std::numeric_limits<si32>::min();
inline constexpr si32 kIntMax = std::numeric_limits<si32>::max();

/// Truncates toward zero; NaN and anything outside 32 bits give 0x80000000.
constexpr si32 truncate_to_int(flt value) {
    constexpr flt kRange = 2147483648.0F;
    return value >= -kRange && value < kRange ? static_cast<si32>(value) : kIntMin;
}

/// a < b as the floats nearest to them compare, as scripts compare numbers. Integers of up to 24 bits are floats
/// exactly, and compare as they are.
constexpr bool is_less_as_floats(si32 a, si32 b) {
    constexpr ui32 kExactSpan = 1U << 25;  ///< From -2^24 to 2^24, moved to start at 0.
    const auto exact = [](si32 value) { return static_cast<ui32>(value) + kExactSpan / 2 <= kExactSpan; };
    return exact(a) && exact(b) ? a < b : static_cast<flt>(a) < static_cast<flt>(b);
}

constexpr si32 wrapping_add(si32 a, si32 b) {
    return static_cast<si32>(static_cast<ui32>(a) + static_cast<ui32>(b));
}

constexpr si32 wrapping_subtract(si32 a, si32 b) {
    return static_cast<si32>(static_cast<ui32>(a) - static_cast<ui32>(b));
}

constexpr si32 wrapping_multiply(si32 a, si32 b) {
    return static_cast<si32>(static_cast<ui32>(a) * static_cast<ui32>(b));
}

}  // namespace ostrel
