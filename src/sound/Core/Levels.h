// The level constants, and the conversions between decibels, amplitudes and cents in the mix. Any thread.
#pragma once

#include "sound/Api/Library.h"
#include "sound/Format/ConfigFormat.h"

namespace QO::Sound2 {

void SetLevels(const LevelRecord& levels);

/// At or below the minimum.
bool IsSilent(float decibel);

/// 20 log10, with the minimum standing for no amplitude at all.
float ToAmplitude(float decibel);
float ToDecibel(float amplitude);

/// The level of two unrelated sounds together.
float PowerSum(float a, float b);

float ToCents(float ratio);
float ToRatio(float cents);

/// 0 to 1; 0 for what is not a number.
inline float ClampGain(float gain) {
    return gain > 0 ? std::min(gain, 1.0f) : 0;
}

}  // namespace QO::Sound2
