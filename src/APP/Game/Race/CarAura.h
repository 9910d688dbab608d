// The word in which a car keeps the colours of its aura and how far it has been driven.
#pragma once

#include <cstdint>

namespace Game {

/// Bits 0 to 2: the odometer's level. Bits 3 to 6: the second value + 8. Bits 7 to 10: the first value + 8.
struct CarAura {
    int first = 0;   ///< -8 to 7.
    int second = 0;  ///< -8 to 7.
};

/// 0 to 5, by kilometres driven.
constexpr int GetOdometerLevel(int odometer) {
    constexpr struct {
        int above;
        int level;
    } kLevels[] = {{500000, 5}, {100000, 4}, {30000, 3}, {10000, 2}, {4999, 1}};
    for (const auto& row : kLevels) {
        if (odometer > row.above) {
            return row.level;
        }
    }
    return 0;
}

constexpr std::uint32_t MakeCarAura(int first, int second, int odometer) {
    return static_cast<std::uint32_t>((second + 8) & 0xF) << 3 | static_cast<std::uint32_t>((first + 8) & 0xF) << 7 |
           static_cast<std::uint32_t>(GetOdometerLevel(odometer));
}

constexpr CarAura ReadCarAura(std::uint32_t word) {
    return {static_cast<int>(word >> 7 & 0xF) - 8, static_cast<int>(word >> 3 & 0xF) - 8};
}

}  // namespace Game
