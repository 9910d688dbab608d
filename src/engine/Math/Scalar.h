// Trigonometry in 16-bit angle units, from one table that is filled when the program loads.
#pragma once

#include <array>
#include <cmath>

#include "engine/Math/Types.h"

namespace QO {

inline constexpr qoAngle kFullTurn = 65536;
inline constexpr qoAngle kHalfTurn = kFullTurn / 2;
inline constexpr qoAngle kQuarterTurn = kFullTurn / 4;
inline constexpr float kTwoPi = 6.2831855f;

extern const std::array<float, kFullTurn> g_sineTable;

}  // namespace QO

inline float qoMathSin(qoAngle angle) {
    return QO::g_sineTable[static_cast<std::uint16_t>(angle)];
}
inline float qoMathCos(qoAngle angle) {
    return qoMathSin(static_cast<std::uint16_t>(angle) + QO::kQuarterTurn);
}
float qoMathTan(qoAngle angle);

/// 0 to 32768. An argument beyond -1 or 1 counts as that end.
qoAngle qoMathAcos(float x);
/// -32768 to 32768.
qoAngle qoMathAtan2(float y, float x);

/// Both round half away from zero.
qoAngle qoAngleFromDegrees(float degrees);
qoAngle qoAngleFromRadians(float radians);

/// A negative zero stays negative.
inline float qoMathFabs(float x) {
    return x < 0.0f ? -x : x;
}
inline float qoMathSqrt(float x) {
    return std::sqrt(x);
}
