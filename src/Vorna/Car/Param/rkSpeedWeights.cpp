/*
 * Expresses a car's tune as weights over reference cars and reads its pace at a point of the
 * course as their weighted sum, which is a true speed only while the weights sum to 1.
 */
#include "Vorna/Car/Param/rkSpeedWeights.h"

#include <algorithm>
#include <numeric>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Course/rkAreaLookup.h"

namespace rk {

void SpeedWeights::Init(float ratio, float bias) {
    afWeight = {};
    // Ratio 0.5 and bias 1 give power 0, handling 0.5 and kNorm 0.5.
    afWeight[k22Pow] = ratio * (1.0f - bias) * 0.5f;
    afWeight[k22Handle] = ratio * (1.0f + bias) * 0.5f;
    afWeight[kNorm] = 1.0f - ratio;
}

float SpeedWeights::GetSpeed(const SArea& area, float az) const {
    const SSpeedProfile profile = GetSpeedProfile(area, az);
    return std::inner_product(afWeight.begin(), afWeight.end(), profile.speed.begin(), 0.0f);
}

SpeedWeights TuneBlend(int power, int handling) {
    constexpr int kMidLevel = 10;
    constexpr float kPerLowLevel = 0.1f;
    constexpr float kPerHighLevel = 0.083333336f;
    using enum SpeedWeights::EClass;

    // Cleared because the default puts 1 in kNorm, which the branch for high levels never writes.
    SpeedWeights result{.afWeight = {}};
    auto& weight = result.afWeight;
    if (power + handling > 2 * kMidLevel) {
        // Power 16 and handling 13 give 0.5 and 0.25, leaving 0.25 for k600ps.
        weight[k22Pow] = Clamp01((power - kMidLevel) * kPerHighLevel);
        weight[k22Handle] = Clamp01((handling - kMidLevel) * kPerHighLevel);
        weight[k600ps] = (1.0f - weight[k22Pow]) - weight[k22Handle];
        return result;
    }
    // The weaker side's reference car is subtracted from the even one, rather than the stronger side's added.
    const float powerShare = Clamp01(power * kPerLowLevel);
    const float handlingShare = Clamp01(handling * kPerLowLevel);
    const float more = std::max(powerShare, handlingShare);
    const float less = std::min(powerShare, handlingShare);
    // Power 8 and handling 5 give k600ps 0.8, k10Handle -0.3 and kNorm 0.5, again 1 in all. Equal
    // levels leave the middle term at 0.
    weight[k600ps] = more;
    weight[powerShare > handlingShare ? k10Handle : k10Pow] = less - more;
    weight[kNorm] = 1.0f - less;
    return result;
}

SpeedWeights BlendWeights(const SpeedWeights& a, const SpeedWeights& b, float t) {
    SpeedWeights result;
    for (int i = 0; i < kSpeedClassCount; ++i) {
        // The sum stays at 1 for any t if both inputs have it.
        result.afWeight[i] = Lerp(a.afWeight[i], b.afWeight[i], t);
    }
    return result;
}

void TuneBlendPrint(const SpeedWeights& weights) {
    // The names must follow the order of EClass.
    const auto& [norm, handle10, pow10, ps600, handle22, pow22] = weights.afWeight;
    Print(
        "PaceMaker: Rate = (norm)%5.2f, (10handle)%5.2f, (10pow)%5.2f, (600ps)%5.2f, (22handle)%5.2f, (22pow)%5.2f \n",
        norm, handle10, pow10, ps600, handle22, pow22);
}

}  // namespace rk
