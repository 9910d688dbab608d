/*
 * Fills a car's base record from its type number and tires, which both builders share, and derives
 * springs and dampers from one firmness figure.
 */
#include "Vorna/Car/Param/rkCarParam.h"

namespace rk {
namespace {

constexpr float kSpringRate = 110000.0f;
constexpr float kProgressiveRate = 120.0f;
constexpr float kBumpStop = -90.0f;
constexpr float kBottomingSpeed = 150.0f;

// Damper forces over a span of speeds; a firmer damper reaches them sooner.
constexpr float kDamperSpan = 4000.0f;
constexpr float kCompressionDamper[] = {0.0f, 4.4e6f, 7.6e6f, 10.0e6f, 12.0e6f};
constexpr float kExtensionDamper[] = {0.0f, 5.2e6f, 9.0e6f, 12.0e6f, 14.0e6f};

}  // namespace

void SCarParam::SetCar(int carType, const STireDimension& tires) {
    // The limited type is stored first and the lookups below use it, so an unknown number gives
    // type 0 throughout.
    eCarType = LimitCarType(carType);
    dimension = MakeCarDimension(tires);
    shape = GetCarTypeInfo(eCarType).shape;
    fOdoOffset = GetOdoOffset(eCarType);
}

SSuspensionParam MakeSuspension(float firmness) {
    const float rate = kSpringRate * firmness;
    const float weight = kCarMass * kGravity;
    // Positive root of rate * x + kProgressiveRate * x² = weight, the compression at which the
    // spring carries the car. At firmness 1 that is about 118 mm, and with this as the rest length
    // the car settles at length 0.
    const float sag = (std::sqrt(rate * rate + 4.0f * kProgressiveRate * weight) - rate) / (2.0f * kProgressiveRate);
    // Firmness must be above zero; at 1.21 the span shrinks from 4000 to about 3636.
    const float damperSpan = kDamperSpan / std::sqrt(firmness);
    return {
        .fSpringRate = rate,
        .fProgressiveRate = kProgressiveRate,
        .fRestLength = sag,
        .fMinLength = kBumpStop,
        .fMaxLength = sag,
        .compression = {kCompressionDamper, damperSpan},
        .extension = {kExtensionDamper, damperSpan},
        .fBottomingSpeed = kBottomingSpeed,
    };
}

SCarParam CLinkedParamBuilder::Build(int carType, const STireDimension& tires) {
    SCarParam param;
    param.SetCar(carType, tires);
    return param;
}

STrailParam CSimpleParamBuilder::Build(int carType, const STireDimension& tires, const STrailTuning& tuning) {
    return {CLinkedParamBuilder::Build(carType, tires), tuning};
}

}  // namespace rk
