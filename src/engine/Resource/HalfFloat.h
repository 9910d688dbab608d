// Conversions between floats and the 16-bit floats of vertex and pixel data.
#pragma once

#include <bit>
#include <cstdint>

namespace QO {

namespace Half {

inline constexpr std::uint32_t kSign = 0x8000;
inline constexpr std::uint32_t kInfinity = 0x7C00;
inline constexpr std::uint32_t kNaN = 0x7E00;
inline constexpr std::uint32_t kSmallestNormal = 0x0400;
inline constexpr int kSignShift = 16;
inline constexpr int kMantissaShift = 13;                       ///< The mantissa bits that a float has more.
inline constexpr std::uint32_t kBiasStep = (127u - 15u) << 23;  ///< The difference of the biases, as float bits.
inline constexpr std::uint32_t kFloatInfinity = 0x7F800000;
inline constexpr float kDenormalStep = 0x1p-24f;

}  // namespace Half

/// Rounds to nearest, ties to even; a value too large becomes infinity.
inline std::uint16_t FloatToHalf(float value) {
    using namespace Half;
    const std::uint32_t sign = (std::bit_cast<std::uint32_t>(value) >> kSignShift) & kSign;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & ~(kSign << kSignShift);
    std::uint32_t half = 0;
    if (bits >= kBiasStep + (kInfinity << kMantissaShift)) {
        half = bits > kFloatInfinity ? kNaN : kInfinity;
    } else if (bits < kBiasStep + (kSmallestNormal << kMantissaShift)) {
        // The last bit of 0.5 is worth one denormal step, so the addition does the rounding.
        half = std::bit_cast<std::uint32_t>(std::bit_cast<float>(bits) + 0.5f) - std::bit_cast<std::uint32_t>(0.5f);
    } else {
        const std::uint32_t rounding = (1u << (kMantissaShift - 1)) - 1 + ((bits >> kMantissaShift) & 1);
        half = (bits - kBiasStep + rounding) >> kMantissaShift;
    }
    return static_cast<std::uint16_t>(sign | half);
}

inline float HalfToFloat(std::uint16_t half) {
    using namespace Half;
    const std::uint32_t magnitude = half & ~kSign;
    std::uint32_t bits = (magnitude << kMantissaShift) + kBiasStep;
    if (magnitude >= kInfinity) {
        bits |= kFloatInfinity;
    } else if (magnitude < kSmallestNormal) {
        bits = std::bit_cast<std::uint32_t>(static_cast<float>(magnitude) * kDenormalStep);
    }
    return std::bit_cast<float>(bits | ((half & kSign) << kSignShift));
}

}  // namespace QO
