#include "engine/Math/Scalar.h"

#include <algorithm>

namespace QO {

namespace {

float ToRadians(qoAngle angle) {
    return static_cast<float>(angle * double{kTwoPi} / kFullTurn);
}

std::array<float, kFullTurn> BuildSineTable() {
    std::array<float, kFullTurn> table;
    for (qoAngle angle = 0; angle < kFullTurn; ++angle) {
        table[angle] = std::sin(ToRadians(angle));
    }
    return table;
}

/// Half away from zero. What no integer can hold becomes some angle, and not undefined behaviour.
qoAngle Round(double units) {
    return static_cast<qoAngle>(std::llround(units));
}

}  // namespace

// Ahead of every ordinary static initialiser, since those may already rotate things.
[[gnu::init_priority(101)]] const std::array<float, kFullTurn> g_sineTable = BuildSineTable();

}  // namespace QO

float qoMathTan(qoAngle angle) {
    return std::tan(QO::ToRadians(angle));
}

qoAngle qoMathAcos(float x) {
    return QO::Round(double{std::acos(std::clamp(x, -1.0f, 1.0f))} * QO::kFullTurn / QO::kTwoPi);
}

qoAngle qoMathAtan2(float y, float x) {
    return qoAngleFromRadians(std::atan2(y, x));
}

qoAngle qoAngleFromDegrees(float degrees) {
    constexpr float kDegreesPerTurn = 360.0f;
    return QO::Round(degrees * QO::kFullTurn / kDegreesPerTurn);
}

qoAngle qoAngleFromRadians(float radians) {
    return QO::Round(radians * QO::kFullTurn / QO::kTwoPi);
}
