/*
 * Holds the level constants and converts between decibels, amplitudes, pitch and volumes.
 * ToAmplitude and ToDecibel follow the logarithmic scale, while the volume functions use two
 * straight lines that meet at the knee. A level at or below the minimum counts as silence, so
 * changing that constant shifts what the decibel conversions answer.
 */
#include "sound/Core/Levels.h"

#include <cmath>

#include "sound/Support/Shared.h"

namespace QO::Sound2 {
namespace {

constexpr float kCentsPerOctave = 1200;
constexpr LevelRecord kDefaults;

struct {
    Shared<float> headroom = kDefaults.headroomDecibel;
    Shared<float> minimum = kDefaults.minDecibel;
    Shared<float> foldDown = kDefaults.foldDownDecibel;
    Shared<float> knee = kDefaults.kneeDecibel;
    Shared<float> kneeVolume = kDefaults.kneeVolume;
    Shared<float> reserved = kDefaults.reservedLevel;
} g_levels;

qoSound2Result SetIf(bool isAllowed, Shared<float>& constant, float value) {
    if (!isAllowed) {
        return kBadLevelConstant;
    }
    constant = value;
    return kOk;
}

}  // namespace

// The values are matched to the members of g_levels by position, so both orders must change
// together.
void SetLevels(const LevelRecord& levels) {
    g_levels = {levels.headroomDecibel, levels.minDecibel, levels.foldDownDecibel,
                levels.kneeDecibel,     levels.kneeVolume, levels.reservedLevel};
}

bool IsSilent(float decibel) {
    return decibel <= g_levels.minimum;
}

// 0 dB gives 1 and -20 dB gives 0.1; from the minimum down the answer is exactly 0, not a tiny
// rest.
float ToAmplitude(float decibel) {
    return IsSilent(decibel) ? 0 : std::pow(10.0f, decibel / 20);
}

float ToDecibel(float amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : qoSound2GetMinDecibel();
}

// Adds powers, not amplitudes: two sounds of -6 dB make about -3 dB, where adding amplitudes would
// make about 0.
float PowerSum(float a, float b) {
    if (IsSilent(a) || IsSilent(b)) {
        return IsSilent(a) ? b : a;
    }
    return ToDecibel(std::hypot(ToAmplitude(a), ToAmplitude(b)));
}

float ToCents(float ratio) {
    return kCentsPerOctave * std::log2(ratio);
}

// 1200 cents double the ratio and -1200 halve it.
float ToRatio(float cents) {
    return std::exp2(cents / kCentsPerOctave);
}

}  // namespace QO::Sound2

using namespace QO::Sound2;

float qoSound2DecibelToVolume(float decibel) {
    if (IsSilent(decibel)) {
        return 0;
    }
    if (decibel <= g_levels.knee) {
        // With a minimum of -96, a knee of -20 and a knee volume of 0.25, -58 dB gives 0.125 here;
        // on the upper line -10 dB gives 0.625.
        return g_levels.kneeVolume / (g_levels.knee - g_levels.minimum) * (decibel - g_levels.minimum);
    }
    return decibel * (g_levels.kneeVolume - 1) / g_levels.knee + 1;
}

float qoSound2VolumeToDecibel(float volume) {
    if (volume <= 0) {
        return g_levels.minimum;
    }
    if (volume <= g_levels.kneeVolume) {
        // The inverse of the lower line: with the same constants 0.125 leads back to -58 dB.
        return g_levels.minimum + volume * (g_levels.knee - g_levels.minimum) / g_levels.kneeVolume;
    }
    return g_levels.knee / (g_levels.kneeVolume - 1) * (volume - 1);
}

qoSound2Result qoSound2SetHeadroomDecibel(float decibel) {
    return SetIf(decibel >= 0, g_levels.headroom, decibel);
}

float qoSound2GetHeadroomDecibel() {
    return g_levels.headroom;
}

qoSound2Result qoSound2SetMinDecibel(float decibel) {
    g_levels.minimum = decibel;
    return kOk;
}

float qoSound2GetMinDecibel() {
    return g_levels.minimum;
}

qoSound2Result qoSound2SetFoldDownDecibel(float decibel) {
    g_levels.foldDown = decibel;
    return kOk;
}

float qoSound2GetFoldDownDecibel() {
    return g_levels.foldDown;
}

// Checked against the present minimum: to move the knee below it, lower the minimum first.
qoSound2Result qoSound2SetKneeDecibel(float decibel) {
    return SetIf(decibel >= g_levels.minimum, g_levels.knee, decibel);
}

float qoSound2GetKneeDecibel() {
    return g_levels.knee;
}

qoSound2Result qoSound2SetKneeVolume(float volume) {
    return SetIf(volume >= 0 && volume <= 1, g_levels.kneeVolume, volume);
}

float qoSound2GetKneeVolume() {
    return g_levels.kneeVolume;
}

qoSound2Result qoSound2SetReservedLevel(float level) {
    g_levels.reserved = level;
    return kOk;
}

float qoSound2GetReservedLevel() {
    return g_levels.reserved;
}
