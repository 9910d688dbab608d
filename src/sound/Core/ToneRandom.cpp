/*
 * Draws the chances and random deviations from one process-wide generator, so an added, dropped or
 * reordered call changes all values after it.
 */
#include "sound/Core/ToneRandom.h"

#include <cmath>
#include <cstdint>

namespace QO::Sound2 {
namespace {

constexpr int kLargestDraw = 0x7FFF;

uint32_t g_uiState = 0;
int g_niLastDeviation = 0;

int Draw() {
    // One digit short of the well-known multiplier; the sequence is part of how the game sounds.
    g_uiState = g_uiState * 110515245 + 12345;
    return (g_uiState >> 16) & kLargestDraw;
}

// The size is an argument and so is drawn before the sign, which takes a second draw only if
// eitherSign is set.
template <typename T>
T WithSign(T size, T range, bool eitherSign) {
    const bool isNegative = eitherSign ? Draw() % 2 == 1 : range < 0;
    return isNegative ? -size : size;
}

}  // namespace

bool DrawChance(int percent) {
    return Draw() % 100 < percent;
}

float DrawDeviation(float range, bool eitherSign) {
    return range == 0 ? 0 : WithSign(static_cast<float>(Draw()) / kLargestDraw * std::fabs(range), range, eitherSign);
}

int DrawDeviation(int range, bool eitherSign) {
    if (range == 0) {
        return 0;
    }
    // A range of 5 gives 1 to 5. The wider type lets the smallest int be negated.
    const int deviation = WithSign(static_cast<int>(Draw() % std::abs(int64_t{range})) + 1, range, eitherSign);
    g_niLastDeviation = deviation == g_niLastDeviation ? deviation / 2 : deviation;
    return g_niLastDeviation;
}

}  // namespace QO::Sound2
