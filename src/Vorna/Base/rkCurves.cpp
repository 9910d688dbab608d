/*
 * Provides the scalar curves, periodic signals and table lookups that turn one number into
 * another. Most curves first normalise x between lo and hi and then shape the result, with hi
 * passed before lo. The sine and cosine shapes pass their angle through Quantise, so they move in
 * small steps. Calls keep no state between them, apart from a noise table that is built once on
 * first use and only read afterwards.
 */
#include "Vorna/Base/rkCurves.h"

#include <cmath>

namespace rk {
namespace {

// Held as a float so that dividing an angle by it keeps the fraction.
constexpr float kStepsPerQuarterTurn = kQuarterTurn;

/// The eased curves work on 16-bit angles, like everything else that turns.
float Quantise(float radians) {
    return ToRadians(ToAngle(radians));
}

// The x values must ascend and the table needs at least one entry. From the last x on, the last y
// is returned, which keeps the read of table.x[upper] in bounds.
float Interpolate(const SPointTable& table, float x) {
    const int upper = TableIndex(table, x);
    if (upper >= table.nCount) {
        return table.y[table.nCount - 1];
    }
    return Lerp(table.y[upper - 1], table.y[upper], Ramp(x, table.x[upper], table.x[upper - 1]));
}

// Reads segment + 1, so the segment must be at most size - 2. The weight is not limited here:
// position 5 on segment 3 gives a weight of 2.
float InterpolateSegment(std::span<const float> points, int segment, float position) {
    return Lerp(points[segment], points[segment + 1], position - static_cast<float>(segment));
}

// Must be a power of two, because Noise wraps its index with a mask of kNoiseSize - 1.
constexpr int kNoiseSize = 1024;
// Halfway between the table's extremes, 1.978741 and -1.579634. This and the scale below make
// NoiseUnit span -1 to 1, so they must change together with those two turns.
constexpr float kNoiseMiddle = 0.19955355f;
constexpr float kNoiseInverseHalfRange = 0.56205434f;

// Fills entries 0 to 11; its last value equals the first turn's, so the joined signal has no jump.
constexpr float kNoiseOpening[] = {0.976356f, 0.900396f, 0.811494f, 0.716654f, 0.621495f, 0.529614f,
                                   0.442855f, 0.362285f, 0.289309f, 0.226412f, 0.177128f, 0.145224f};

struct SNoiseTurn {
    int nIndex;
    float fValue;
};

/// The signal's crests and troughs after its opening; half cosines join them. The last leads back into entry 0.
constexpr SNoiseTurn kNoiseTurns[] = {
    {11, 0.145224f},   {13, 0.13f},   {28, 0.62f},   {52, -0.91f},  {71, 0.18f},   {86, -0.44f},     {112, 1.31f},
    {141, -0.8f},      {158, -0.21f}, {172, -0.78f}, {197, 0.84f},  {212, 0.22f},  {238, 1.978741f}, {274, -0.96f},
    {293, 0.11f},      {316, -1.0f},  {342, 0.57f},  {357, -0.19f}, {376, 0.93f},  {402, -0.85f},    {417, -0.32f},
    {438, -1.579634f}, {470, 1.05f},  {489, -0.08f}, {503, 0.46f},  {527, -1.17f}, {553, 0.72f},     {571, -0.35f},
    {597, 1.44f},      {622, -0.27f}, {635, 0.09f},  {658, -0.91f}, {683, 0.38f},  {701, -0.66f},    {727, 1.12f},
    {745, 0.14f},      {759, 0.67f},  {786, -1.05f}, {809, -0.05f}, {824, -0.74f}, {851, 1.21f},     {878, -0.88f},
    {896, 0.16f},      {917, -1.09f}, {941, 0.49f},  {960, -0.58f}, {975, 0.02f},  {992, -0.83f},    {1020, 1.07f},
    {1027, 0.86f},
};

std::array<float, kNoiseSize> BuildNoise() {
    std::array<float, kNoiseSize> table{};
    std::ranges::copy(kNoiseOpening, table.begin());
    for (std::size_t turn = 1; turn < std::size(kNoiseTurns); ++turn) {
        const SNoiseTurn& from = kNoiseTurns[turn - 1];
        const SNoiseTurn& to = kNoiseTurns[turn];
        // Entry from.nIndex is already written, by the opening or by the previous pass. The upper
        // limit cuts the last turn short: it aims at 1027, but only entries 1021 to 1023 are
        // filled.
        for (int i = from.nIndex + 1; i <= std::min(to.nIndex, kNoiseSize - 1); ++i) {
            table[i] = Lerp(from.fValue, to.fValue, CosineEase(i, to.nIndex, from.nIndex));
        }
    }
    return table;
}

}  // namespace

float SineEaseOut(float x, float hi, float lo) {
    return std::sin(Quantise(Ramp(x, hi, lo) * kPi / 2.0f));
}

float CosineEase(float x, float hi, float lo) {
    return (1.0f - std::cos(Quantise(Ramp(x, hi, lo) * kPi))) * 0.5f;
}

// Runs from 1 at lo to 0 at hi, falling slowly at first; halfway it is still about 0.707.
float SineEaseDown(float x, float hi, float lo) {
    return SineEaseOut(1.0f - Ramp(x, hi, lo), 1.0f, 0.0f);
}

float SquareClamped(float x, float hi, float lo) {
    return BlendSquareClamped(x, 0.0f, hi, lo);
}

// A weight of 1 gives a straight line and 0 a pure square. For t = 0.5 and a weight of 0.5 the
// result is 0.375.
float BlendSquareClamped(float x, float weight, float hi, float lo) {
    const float t = Ramp(x, hi, lo);
    return weight * t + (1.0f - weight) * t * t;
}

// A parabola up to the knee, then a line with the same value and slope there that reaches 1 at hi.
// A knee at 0.5 gives a slope factor of 2/3 and a value of 1/3 at the knee.
float EaseInLinear(float x, float knee, float hi, float lo) {
    const float t = Ramp(x, hi, lo);
    const float bend = Normalise(knee, hi, lo);
    if (bend == 2.0f) {
        return 1.0f;
    }
    const float slope = 1.0f / (2.0f - bend);
    return t < bend ? t * t * slope / bend : slope * (2.0f * t - bend);
}

// A line up to the knee, then a parabola that flattens out at 1. A knee at 0.5 gives 2/3 at the
// knee and about 0.917 at t = 0.75.
float LinearEaseOut(float x, float knee, float hi, float lo) {
    const float t = Normalise(x, hi, lo);
    const float bend = Normalise(knee, hi, lo);
    // A bend of 1 would make the parabola's divisor zero, and a bend of -1 the slope's.
    if (std::abs(bend) == 1.0f && t >= bend) {
        return 1.0f;
    }
    const float slope = 2.0f / (bend + 1.0f);
    if (t > 1.0f) {
        // A knee beyond hi means the line is still running at t = 1, so its value there is held:
        // 0.8 for a bend of 1.5.
        return bend > 1.0f ? slope : 1.0f;
    }
    if (t < bend) {
        return t > 0.0f ? t * slope : 0.0f;
    }
    return 1.0f - (1.0f - t) * (1.0f - t) / (1.0f - bend * bend);
}

// Value and slope match at both knees. With knees at 0.25 and 0.75 the slope factor is 2/3, and
// the curve passes through 1/6 and 5/6.
float EaseInLinearEaseOut(float x, float firstKnee, float secondKnee, float hi, float lo) {
    const float t = Ramp(x, hi, lo);
    const float first = Normalise(firstKnee, hi, lo);
    const float second = Normalise(secondKnee, hi, lo);
    if (second + 1.0f == first) {
        return 1.0f;
    }
    const float slope = 1.0f / (second + 1.0f - first);
    if (t < first) {
        return slope * t * t / first;
    }
    // The equality matters when the second knee lies at hi: t = 1 then takes the line instead of
    // dividing by 1 - second, which is zero.
    if (t <= second) {
        return slope * (2.0f * t - first);
    }
    return 1.0f - slope * (1.0f - t) * (1.0f - t) / (1.0f - second);
}

float SquareThenLinear(float x, float hi, float lo) {
    return BlendSquareOpen(x, 0.0f, hi, lo);
}

// Past hi it goes on along the parabola's tangent instead of stopping, so with a weight of 0, t =
// 1.5 gives 2.
float BlendSquareOpen(float x, float weight, float hi, float lo) {
    const float t = std::max(Normalise(x, hi, lo), 0.0f);
    return weight * t + (1.0f - weight) * (t <= 1.0f ? t * t : 2.0f * t - 1.0f);
}

float BlendSqrt(float x, float weight) {
    const float positive = std::max(x, 0.0f);
    return weight * positive + (1.0f - weight) * std::sqrt(positive);
}

// Either pair of ends may descend: mapping 10..0 to 0..1 turns 2.5 into 0.75. The min and max are
// needed because std::clamp requires ordered limits.
float MapClamped(float x, float x0, float x1, float y0, float y1) {
    if (x0 == x1) {
        return y1;
    }
    return std::clamp(y0 + (y1 - y0) / (x1 - x0) * (x - x0), std::min(y0, y1), std::max(y0, y1));
}

// Leaves x alone below the knee, then bends with a matching slope and reaches 1 at 2 - knee. With
// a knee of 0.5, x = 1 gives 0.875 and 1.5 gives 1. A knee of 1 never gets to the division.
float SoftLimit(float x, float knee) {
    if (x < knee) {
        return x;
    }
    const float rest = 2.0f - knee - x;
    return rest > 0.0f ? 1.0f - rest * rest / (4.0f - 4.0f * knee) : 1.0f;
}

float SoftLimitScaled(float x, float knee, float limit) {
    return limit == 0.0f ? 0.0f : limit * SoftLimit(x / limit, knee / limit);
}

// The four points must ascend. Two equal points make a sharp edge, because the comparisons then
// skip the empty ramp.
float Trapezoid(float x, float riseStart, float riseEnd, float fallStart, float fallEnd) {
    if (x < riseStart) {
        return 0.0f;
    }
    if (x < riseEnd) {
        return Ramp(x, riseEnd, riseStart);
    }
    if (x < fallStart) {
        return 1.0f;
    }
    return x < fallEnd ? 1.0f - Ramp(x, fallEnd, fallStart) : 0.0f;
}

float SineOrCosineEase(float x, float lo, float knee, float fallStart, float fallEnd) {
    // Negating the arguments reverses the ramp, so the cosine part falls from 1 at fallStart to 0
    // at fallEnd.
    return x < knee ? SineEaseOut(x, knee, lo) : CosineEase(-x, -fallStart, -fallEnd);
}

float CosineBump(float x, float hi, float lo) {
    return 0.5f - std::cos(Quantise(Ramp(x, hi, lo) * 2.0f * kPi)) * 0.5f;
}

float SineBump(float x, float hi, float lo) {
    return std::sin(Quantise(Ramp(x, hi, lo) * kPi));
}

// The limits are passed from the end back to the start. The start is inside the window and the end
// is outside.
float CosineWindow(float x, float end, float topEnd, float topStart, float start) {
    if (x < start || x >= end) {
        return 0.0f;
    }
    if (x < topStart) {
        return CosineEase(x, topStart, start);
    }
    return x < topEnd ? 1.0f : 1.0f - CosineEase(x, end, topEnd);
}

float SineWindow(float x, float end, float topEnd, float topStart, float start) {
    if (x < start || x >= end) {
        return 0.0f;
    }
    if (x < topStart) {
        return SineEaseOut(x, topStart, start);
    }
    // Passing end as the low side makes the sine fall, from 1 at topEnd to 0 at end.
    return x < topEnd ? 1.0f : SineEaseOut(x, topEnd, end);
}

// Has a period of 1. The root widens the peaks: x = 1/12 gives about 0.707 where the sine is 0.5.
float SignedSqrtSine(float x) {
    const float sine = std::sin(Quantise(Frac(x) * 2.0f * kPi));
    return Sign(sine) * std::sqrt(std::abs(sine));
}

// Falls from 1 towards 0 over each period, so 0.25 gives 0.75 and -0.25 gives 0.25. At negative
// whole numbers it gives 0, at the others 1.
float Sawtooth(float x) {
    return x >= 0.0f ? 1.0f - Frac(x) : std::trunc(x) - x;
}

float Frac(float x) {
    // A tiny negative x rounds up to a whole period.
    const float fraction = x - std::floor(x);
    return fraction < 1.0f ? fraction : 0.0f;
}

float Noise(float x) {
    static const std::array<float, kNoiseSize> table = BuildNoise();
    // The mask repeats the table for each whole step of x and also brings negative indices into
    // range: -1 becomes 1023.
    return table[static_cast<std::int64_t>(x * kNoiseSize) & (kNoiseSize - 1)];
}

float NoiseUnit(float x) {
    return (Noise(x) - kNoiseMiddle) * kNoiseInverseHalfRange;
}

float UnitTable(std::span<const float> points, float x) {
    const float intervals = static_cast<float>(points.size() - 1);
    const float position = x * intervals;
    if (!(position >= 1.0f)) {
        return points.front();
    }
    return position >= intervals ? points.back() : InterpolateSegment(points, static_cast<int>(position), position);
}

float UnitTableExtrapolated(std::span<const float> points, float x) {
    const float intervals = static_cast<float>(points.size() - 1);
    const float position = x * intervals;
    return InterpolateSegment(points, static_cast<int>(std::clamp(position, 0.0f, intervals - 1.0f)), position);
}

// Gives quarter turns within -1 to 1, folding back past a quarter: 1.5 becomes 0.5, -1.5 becomes
// -0.5, and a half turn becomes 0.
float FoldAngle(Angle angle) {
    const float quarters = angle / kStepsPerQuarterTurn;
    return std::abs(quarters) > 1.0f ? 2.0f * Sign(quarters) - quarters : quarters;
}

float FoldedAngleTable(std::span<const float> points, Angle angle, float scale) {
    const float folded = FoldAngle(angle);
    return (folded < 0.0f ? -scale : scale) * UnitTable(points, std::abs(folded));
}

float UniformTable(const SUniformTable& table, float x) {
    if (x < 0.0f) {
        return 0.0f;
    }
    return x < table.fSpan ? UnitTableExtrapolated(table.points, x / table.fSpan) : table.points.back();
}

// Positive table values give a result whose sign is opposite to that of x.
float UniformTable(const SUniformTable& negative, const SUniformTable& positive, float x) {
    return x < 0.0f ? UniformTable(negative, -x) : -UniformTable(positive, x);
}

// Returns the first index from 1 whose x lies above the argument, or nCount at or past the end.
// For 0, 10, 20, the argument 10 gives 2 and 25 gives 3.
int TableIndex(const SPointTable& table, float x) {
    int index = 1;
    while (index < table.nCount && x >= table.x[index]) {
        ++index;
    }
    return index;
}

float Table2D(const SPointTable& xTable, const SPointTable& yTable, float x, float y) {
    return Interpolate(xTable, x) * Interpolate(yTable, y);
}

float LinearByMagnitude(const SLineTable& line, float x) {
    return MapClamped(std::abs(x), line.x0, line.x1, line.y0, line.y1);
}

float CurveEaseOut(const SLineTable& ends, float x) {
    constexpr float kBellFoot = 0.2f;  // The bell curve's value where the rise starts.
    // Equals 1 / (1 - kBellFoot), so the curve ends exactly at y1. Halfway along, it has covered
    // 0.375 of the rise.
    constexpr float kBellStretch = 1.25f;
    const float rest = 2.0f * (1.0f - Ramp(x, ends.x1, ends.x0));
    return ends.y0 + (1.0f / (rest * rest + 1.0f) - kBellFoot) * (ends.y1 - ends.y0) * kBellStretch;
}

// The sign of the value is dropped, and what remains outside the zone is stretched so that 1 stays
// 1. A zone of 0.2 turns -0.6 into 0.5.
float DeadZone(float zone, float value) {
    return zone >= 1.0f ? 0.0f : std::max(std::abs(value) - zone, 0.0f) / (1.0f - zone);
}

float DeadZoneAngle(float zone, Angle angle) {
    return DeadZone(zone, angle / kStepsPerQuarterTurn);
}

}  // namespace rk
