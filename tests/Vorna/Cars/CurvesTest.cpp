/*
 * Pins the curve helpers to worked results. One table holds pairs of a computed float and its
 * expected value, a second test feeds ranges whose two ends coincide, and a third walks the noise
 * function through one whole period. The tests share no state, so a failure points straight at the
 * helper it names or at a table row.
 */
#include <gtest/gtest.h>

#include "Vorna/Base/rkCurves.h"

namespace rk {
namespace {

TEST(Curves, HitTheirKnownPoints) {
    constexpr float kPoints[] = {1.0f, 2.0f, 4.0f};
    // Ramp, SineEaseOut and CosineEase take the point, then where the curve is 1, then where it is
    // 0. Ramp(1, 0, 4) is a quarter of the way down from 1, hence 0.75.
    const std::pair<float, float> cases[] = {
        {SoftLimit(0.5f, 0.8f), 0.5f},
        {SoftLimit(1.0f, 0.8f), 0.95f},
        {SoftLimit(2.0f, 0.8f), 1.0f},
        {SoftLimitScaled(10.0f, 8.0f, 10.0f), 9.5f},
        {MapClamped(5, 0, 10, 100, 0), 50.0f},
        {MapClamped(20, 0, 10, 100, 0), 0.0f},
        {Ramp(1, 0, 4), 0.75f},
        {SineEaseOut(1, 3, 0), 0.5f},
        {CosineEase(1, 3, 0), 0.25f},
        {CosineEase(3, 3, 0), 1.0f},
        {SineEaseDown(2, 3, 0), 0.5f},
        {SquareThenLinear(3, 2, 0), 2.0f},
        {BlendSquareClamped(1, 0.5f, 2, 0), 0.375f},
        {BlendSqrt(4, 0.5f), 3.0f},
        {EaseInLinear(0.5f, 0.5f, 1, 0), 1.0f / 3},
        {LinearEaseOut(0.5f, 0.5f, 1, 0), 2.0f / 3},
        {EaseInLinearEaseOut(0.5f, 0.25f, 0.75f, 1, 0), 0.5f},
        {EaseInLinearEaseOut(2, 0.25f, 0.75f, 1, 0), 1.0f},
        {Trapezoid(2, 1, 2, 3, 5), 1.0f},
        {Trapezoid(4, 1, 2, 3, 5), 0.5f},
        {Trapezoid(5, 1, 2, 3, 5), 0.0f},
        {SineOrCosineEase(17, 0, 9.9999f, 10, 24), 0.5f},
        {CosineBump(1, 2, 0), 1.0f},
        {SineBump(1, 6, 0), 0.5f},
        {CosineWindow(4, 5, 3, 2, 1), 0.5f},
        {SineWindow(5, 6, 3, 2, 1), 0.5f},
        {SignedSqrtSine(0.75f), -1.0f},
        {Frac(-0.25f), 0.75f},
        {Sawtooth(0.25f), 0.75f},
        {Sawtooth(-1.25f), 0.25f},
        {UnitTable(kPoints, 0.4f), 1.0f},
        {UnitTable(kPoints, 0.75f), 3.0f},
        {UnitTableExtrapolated(kPoints, 1.5f), 6.0f},
        {UniformTable({kPoints, 10.0f}, 2.5f), 1.5f},
        {UniformTable({kPoints, 10.0f}, {kPoints, 1.0f}, 2.5f), -4.0f},
        {FoldedAngleTable(kPoints, -kQuarterTurn, 2.0f), -8.0f},
        {FoldedAngleTable(kPoints, kHalfTurn, 2.0f), 2.0f},
        {CurveEaseOut({2, 0, 4, 1}, 0.5f), 2.75f},
        {DeadZone(0.2f, -0.6f), 0.5f},
    };
    // The calls have run by now, so the row number, counted from zero, is what leads back to the
    // failing one.
    for (int row = 0; const auto& [actual, expected] : cases) {
        EXPECT_NEAR(actual, expected, 1e-3f) << "row " << row;
        ++row;
    }
    // The plain average would be 0. The short way round crosses the wrap and meets at half a turn.
    EXPECT_EQ(LerpAngle(30000, -30000, 0.5f), kHalfTurn);
}

// With both ends equal, dividing by the width would give NaN or infinity.
TEST(Curves, ARangeOfNoWidthGivesTheEndValue) {
    EXPECT_EQ(Ramp(1, 1, 1), 1.0f);
    EXPECT_EQ(MapClamped(1, 1, 1, 3, 7), 7.0f);
    EXPECT_EQ(SoftLimit(1, 1), 1.0f);
    EXPECT_EQ(EaseInLinear(0, 0, 1, 0), 0.0f);
    EXPECT_EQ(LinearEaseOut(1, 1, 1, 0), 1.0f);
    EXPECT_EQ(EaseInLinearEaseOut(1, 0, 1, 1, 0), 1.0f);
}

TEST(Curves, NoiseIsSmoothPeriodicAndCentred) {
    constexpr int kSize = 1024;
    float sum = 0.0f;
    float least = 0.0f;
    float most = 0.0f;
    for (int i = 0; i < kSize; ++i) {
        const float x = static_cast<float>(i) / kSize;
        // The last step compares 1023/1024 with 1, so the seam between two periods is held to the
        // same limit.
        EXPECT_LE(std::abs(Noise(x) - Noise(x + 1.0f / kSize)), 0.146f) << i;
        sum += Noise(x);
        least = std::min(least, NoiseUnit(x));
        most = std::max(most, NoiseUnit(x));
    }
    EXPECT_NEAR(sum / kSize, 0.0f, 0.005f);
    EXPECT_NEAR(least, -1.0f, 1e-4f);
    EXPECT_NEAR(most, 1.0f, 1e-4f);
    EXPECT_EQ(Noise(0.0f), 0.976356f);
    // -0.001 is -1.024 steps and must land on step 1023; rounding down to -2 would land on 1022.
    EXPECT_EQ(Noise(-0.001f), Noise(1023.0f / kSize));
}

}  // namespace
}  // namespace rk
