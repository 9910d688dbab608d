// A car's pace as a mix of the six reference cars whose speeds the course's speed profile lists.
#pragma once

#include <array>

#include "Vorna/Course/rkArea.h"

namespace rk {

struct SpeedWeights {
    enum EClass { kNorm, k10Handle, k10Pow, k600ps, k22Handle, k22Pow };

    /// From an untuned car (ratio 0) to a fully tuned one (1), which leans to power (bias -1) or to handling (1).
    void Init(float ratio, float bias);
    float GetSpeed(const SArea& area, float az) const;  ///< mm/s.

    std::array<float, kSpeedClassCount> afWeight{1.0f};  ///< In the order of the profile's columns.
};

/// The weights of a player's tune. They sum to 1, but one may be negative.
SpeedWeights TuneBlend(int power, int handling);
SpeedWeights BlendWeights(const SpeedWeights& a, const SpeedWeights& b, float t);
void TuneBlendPrint(const SpeedWeights& weights);

}  // namespace rk
