// The parameter records of the cars that are only shown, and the part that every car's record starts with.
// A car points into its record for the whole race.
#pragma once

#include "Vorna/Band/rkBandParam.h"
#include "Vorna/Car/Model/rkSuspension.h"
#include "Vorna/Car/Param/rkCarType.h"

namespace rk {

inline constexpr float kGravity = 9800.0f;  ///< mm/s².
inline constexpr float kCarMass = 1500.0f;  ///< kg.

struct SCarParam {
    /// Takes the type's outline and the wheels' places.
    void SetCar(int carType, const STireDimension& tires);

    int eCarType = 0;
    SCarDimension dimension;
    SHitShape shape;
    float fOdoOffset = 0.0f;  ///< See GetOdoOffset.
    float fMass = kCarMass;
    SBandParam band;  ///< Neutral until the race set-up chooses another.
};

/// Springs and dampers that carry a car of the usual mass exactly at its ride height. Firmness is 1 for a stock car.
SSuspensionParam MakeSuspension(float firmness);

/// A linked cabinet's car.
struct CLinkedParamBuilder {
    static SCarParam Build(int carType, const STireDimension& tires);
};

/// How readily a replayed car is knocked off its recorded run.
struct STrailTuning {
    float fSpring = 2800.0f;         ///< Over the mass: the pull back to the trail, 1/s².
    float fRecoveryDuration = 7.5f;  ///< Seconds to regain the pace after a hit.
    float fRecoveryMin = 0.86f;      ///< The least pace after hits.
    float fWallMin = 0.1f;           ///< The least share of its speed that one hit leaves.
};

struct STrailParam : SCarParam {
    STrailTuning tuning;
};

/// A target ghost.
struct CSimpleParamBuilder {
    static STrailParam Build(int carType, const STireDimension& tires, const STrailTuning& tuning = {});
};

}  // namespace rk
