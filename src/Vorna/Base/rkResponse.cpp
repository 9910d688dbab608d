/*
 * Converts playback frequencies to cents and linear gains to volumes through two lookup tables,
 * and can print such tables as source text. Each conversion builds its table on the first call,
 * keeps it in a function-local static and interpolates between neighbouring entries. HzToCentOf
 * makes a float fit for an int and leaves the lookup to HzToCent.
 */
#include "Vorna/Base/rkResponse.h"

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkPrint.h"

#include <algorithm>
#include <array>

namespace rk {
namespace {

constexpr int kCentSteps = 256;
constexpr int kTopFrequency = 44100;
constexpr float kCentsOfSilence = -9999.0f;
constexpr double kCentsPerOctave = 1200.0;

constexpr int kLogSteps = 128;
constexpr double kLogFloor = 0.13;
constexpr double kPrintedLogFloor = 0.165;
constexpr double kLogCeiling = 2.71828;

constexpr int kValuesPerLine = 8;

float RoundTo(double value, double stepsPerUnit) {
    return static_cast<float>(std::round(value * stepsPerUnit) / stepsPerUnit);
}

std::array<float, kCentSteps + 1> MakeCentTable() {
    // The initialiser sets entry 0 alone, since the logarithm of zero is not finite; the loop
    // fills the rest. Entry 128 is 0 cents, entry 64 is -1200 and entry 256 is 1200.
    std::array<float, kCentSteps + 1> table{kCentsOfSilence};
    for (int k = 1; k <= kCentSteps; ++k) {
        table[k] = RoundTo(kCentsPerOctave * std::log2(2.0 * k / kCentSteps), 1e1);
    }
    return table;
}

std::array<float, kLogSteps + 1> MakeLogTable(double floor) {
    std::array<float, kLogSteps + 1> table{};
    for (int i = 0; i <= kLogSteps; ++i) {
        // x runs from the floor to the ceiling, so the result runs from 0 to 1. With a floor of
        // 0.13 a gain of 0.5 gives x = 1.424 and a volume of about 0.787.
        const double x = floor + (kLogCeiling - floor) * i / kLogSteps;
        table[i] = RoundTo(std::log(x / floor) / std::log(kLogCeiling / floor), 1e5);
    }
    return table;
}

void EndLineAfter(int index, int lastIndex) {
    if ((index + 1) % kValuesPerLine == 0 || index == lastIndex) {
        Print("\n");
    }
}

}  // namespace

int HzToCent(int frequency) {
    static const auto table = MakeCentTable();
    // Stopping at 44099 keeps x below 256, so that k + 1 is still a valid index. 11025 Hz gives x
    // = 64 and thus -1200 cents.
    const float x = static_cast<float>(std::clamp(frequency, 0, kTopFrequency - 1) * kCentSteps) / kTopFrequency;
    const int k = static_cast<int>(x);
    return static_cast<int>(Lerp(table[k], table[k + 1], x - static_cast<float>(k)));
}

int HzToCentOf(float frequency) {
    // Written as a negation so that not-a-number lands here too, along with zero and negative
    // values.
    if (!(frequency > 0.0f)) {
        return HzToCent(0);
    }
    return HzToCent(frequency < static_cast<float>(kTopFrequency) ? static_cast<int>(frequency) : kTopFrequency);
}

float LogCurve(float gain) {
    static const auto table = MakeLogTable(kLogFloor);
    return UnitTable(table, gain);
}

void PrintCentTable() {
    const auto table = MakeCentTable();
    for (int k = 0; k <= kCentSteps; ++k) {
        Print("%7.1f, ", table[k]);
        EndLineAfter(k, kCentSteps);
    }
}

void PrintLogCurveTable() {
    // Uses its own floor of 0.165, so the printed values differ from those LogCurve reads.
    const auto table = MakeLogTable(kPrintedLogFloor);
    for (int i = 0; i <= kLogSteps; ++i) {
        Print("%7.5f, ", table[i]);
        EndLineAfter(i, kLogSteps);
    }
}

}  // namespace rk
