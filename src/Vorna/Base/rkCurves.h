// Response curves and lookup tables: the pure functions that shape the race's control quantities.
//
// Ranges are given as (hi, lo): a curve is 0 at lo and 1 at hi, and hi may lie below lo. A range of no width is a
// step that has reached its end value.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "Vorna/Base/rkMath.h"

namespace rk {

constexpr float kDegree = kPi / 180.0f;  ///< Radians.

constexpr float ToDegrees(Angle angle) {
    return angle * (360.0f / 65536.0f);
}
constexpr Angle DegreesToAngle(float degrees) {
    return ToAngle(degrees * kDegree);
}
/// The short way round.
constexpr Angle LerpAngle(Angle a, Angle b, float t) {
    return WrapAngle(a + static_cast<int>(t * WrapAngle(b - a)));
}
constexpr float ClampSigned(float x, float limit) {
    return std::clamp(x, -limit, limit);
}
constexpr float Sign(float x) {
    return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f);
}

/// Where x lies between lo (0) and hi (1), not limited.
constexpr float Normalise(float x, float hi, float lo) {
    return hi == lo ? 1.0f : (x - lo) / (hi - lo);
}

// Steps from 0 to 1.
constexpr float Ramp(float x, float hi, float lo) {
    return Clamp01(Normalise(x, hi, lo));
}
float SineEaseOut(float x, float hi, float lo);   ///< Starts steep and eases out.
float CosineEase(float x, float hi, float lo);    ///< Eases in and out.
float SineEaseDown(float x, float hi, float lo);  ///< Falls from 1 at lo to 0 at hi.
float SquareClamped(float x, float hi, float lo);
float BlendSquareClamped(float x, float weight, float hi, float lo);  ///< A line (weight 1) mixed with a parabola (0).
float EaseInLinear(float x, float knee, float hi, float lo);
float LinearEaseOut(float x, float knee, float hi, float lo);
float EaseInLinearEaseOut(float x, float firstKnee, float secondKnee, float hi, float lo);

// Rises that go on beyond 1.
float SquareThenLinear(float x, float hi, float lo);  ///< A parabola up to hi, then its tangent.
float BlendSquareOpen(float x, float weight, float hi, float lo);
float BlendSqrt(float x, float weight);

/// The line through (x0, y0) and (x1, y1), held between y0 and y1.
float MapClamped(float x, float x0, float x1, float y0, float y1);

/// Follows x up to the knee, then bends smoothly into 1 (or into the limit).
float SoftLimit(float x, float knee);
float SoftLimitScaled(float x, float knee, float limit);

// Bumps and windows: 0, up to 1, and back to 0.
float Trapezoid(float x, float riseStart, float riseEnd, float fallStart, float fallEnd);
float SineOrCosineEase(float x, float lo, float knee, float fallStart, float fallEnd);
float CosineBump(float x, float hi, float lo);
float SineBump(float x, float hi, float lo);
float CosineWindow(float x, float end, float topEnd, float topStart, float start);
float SineWindow(float x, float end, float topEnd, float topStart, float start);

// Periodic functions, all of period 1.
float SignedSqrtSine(float x);
float Sawtooth(float x);
float Frac(float x);
float Noise(float x);      ///< A smooth signal of mean 0 between about -1.58 and 1.98.
float NoiseUnit(float x);  ///< The same signal mapped onto -1..1.

/// Points spread evenly over 0..1. UnitTable is flat over the first interval; the tuning relies on that.
float UnitTable(std::span<const float> points, float x);
float UnitTableExtrapolated(std::span<const float> points, float x);

/// UnitTable as an odd function of a 16-bit angle that peaks at a quarter turn.
float FoldedAngleTable(std::span<const float> points, Angle angle, float scale);
/// A 16-bit angle in quarter turns, folded back into -1..1.
float FoldAngle(Angle angle);

/// Points spread evenly over 0..fSpan.
struct SUniformTable {
    std::span<const float> points;
    float fSpan = 1.0f;
};
float UniformTable(const SUniformTable& table, float x);
/// The force that opposes x: from the first table for negative x, from the second otherwise.
float UniformTable(const SUniformTable& negative, const SUniformTable& positive, float x);

/// Values at rising abscissas; beyond either end the end value holds.
struct SPointTable {
    static constexpr int kCapacity = 12;
    int nCount = 0;
    std::array<float, kCapacity> x{};
    std::array<float, kCapacity> y{};
};
int TableIndex(const SPointTable& table, float x);  ///< The first index from 1 on whose abscissa exceeds x.
float Table2D(const SPointTable& xTable, const SPointTable& yTable, float x, float y);

/// Two points of a line.
struct SLineTable {
    float y0 = 1.0f;
    float x0 = 0.0f;
    float y1 = 1.0f;
    float x1 = 1.0f;
};
float LinearByMagnitude(const SLineTable& line, float x);
float CurveEaseOut(const SLineTable& ends, float x);

/// The part of a magnitude (0..1) beyond a dead zone, stretched to 0..1. For angles a quarter turn counts as 1.
float DeadZone(float zone, float value);
float DeadZoneAngle(float zone, Angle angle);

}  // namespace rk
