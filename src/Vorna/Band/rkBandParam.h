// The rubber band's settings: rules that turn the gap between two cars into a boost, and the builders that choose
// them from the cars' tunes. Gaps are millimetres (positive while the car is ahead), progress runs from 0 to 1.
#pragma once

#include <array>
#include <span>

#include "Vorna/Interface/rkEnums.h"

namespace rk {

constexpr int kMaxBandBehaviors = 3;

/// A boost that falls as the gap grows. The default always gives 1.
struct SBandDiff {
    float fBoostMin = 1.0f;
    float fBoostMax = 1.0f;
    float fOfs = 0.0f;       ///< Added to 1 at a gap of fDiff.
    float fDiff = 0.0f;      ///< mm.
    float fGradient = 0.0f;  ///< Boost lost per mm of gap.

    float GetBoost(float gap) const;
    void Print() const;
};

/// How a car answers its gap to one other car. It alternates between chasing and waiting.
struct SBandBehavior {
    float fTimeHolding = 2.0f;    ///< Least seconds spent chasing or waiting.
    float fTimeSwitching = 6.0f;  ///< Seconds to blend from one to the other.
    SBandDiff chase;
    SBandDiff wait;
    SBandDiff barrier;  ///< Holds back a car that is far ahead.
    SBandDiff help;     ///< The least boost, for a car that is far behind.

    void Print() const;
};

/// How the band's strength (variant) and its centre (shift) change over the race.
struct SBandVariant {
    float fVariantStart = 1.0f;
    float fVariantGoal = 1.0f;
    float fShiftStart = 0.0f;
    float fShiftBase = 0.0f;
    float fShiftGoal = 0.0f;

    float GetVariant(float progress) const;
    float GetShift(float progress) const;
    void Print() const;
};

/// An extra boost over one stretch of the race. The default lies beyond the goal.
struct SBandPulse {
    float fAmplitude = 0.0f;
    float fRiseStart = 2.1f;
    float fRiseEnd = 2.2f;
    float fFallStart = 2.3f;
    float fFallEnd = 2.4f;

    float GetValue(float progress) const;
};

/// Slows a car down as the race time passes fSecOfs.
struct SBandTime {
    float fBoostMin = 1.0f;
    float fGradient = 0.0f;  ///< Per second.
    float fSecOfs = 0.0f;

    float GetFactor(float seconds) const;
    void Print() const;
};

/// Fades the band in between two points of progress. The default is on from the start.
struct SBandActive {
    float fOffPrg = -1.0f;
    float fOnPrg = -0.5f;

    float GetActivity(float progress) const;
    void Print() const;
};

/// One car's band. The default is neutral: a boost of exactly 1.
struct SBandParam {
    float fRate = 1.0f;  ///< A constant factor that evens out different tunes.
    std::array<SBandBehavior, kMaxBandBehaviors> behavior;
    int nBehaviorNum = 0;
    SBandVariant variant;
    SBandPulse pulse;
    SBandTime time;
    SBandActive active;
};

/// The band of a champion's ghost, in the order of the competition's arguments.
struct SBandFixedArgs {
    float fTimeHolding = 1.0f;
    float fTimeSwitching = 4.0f;
    float fWaitMin = -0.0025f;  ///< Least boost while waiting, minus 1.
    float fWaitOfs = -0.0013f;
    float fWaitRange = 25000.0f;  ///< mm of gap over which the wait rule reaches its least boost.
    float fBarrierMin = -0.02f;
    float fBarrierDiff = 50000.0f;
    float fBarrierRange = 230000.0f;
    float fOffPrg = 0.05f;
    float fOnPrg = 0.1f;
};

// The builders. Power and handling are always the player car's. Regions without performance data are not banded.
SBandParam MakeBandParamDefault();
SBandParam MakeBandParamVersus(ERegion region, int power, int handling, const int* otherPower, const int* otherHandling,
                               int otherNum);
SBandParam MakeBandParamTarget(ERegion region, int power, int handling, int targetPower, int targetHandling,
                               int targetValue, bool fixed);
SBandParam MakeBandParamTargetCar(ERegion region, int power, int handling, int targetPower, int targetHandling,
                                  int targetValue, bool fixed);
SBandParam MakeBandParamRival(ERegion region, int power, int handling, int rivalPower, int rivalHandling, bool neutral);
SBandParam MakeBandParamFixed(const SBandFixedArgs& args);

/// A tune's pace in a region, an untuned car being 1.
float GetBandPerf(ERegion region, int power, int handling);
/// A pace placed between the untuned (0) and the fully tuned car (1).
float GetBandPerfRatio(ERegion region, float perf);
float GetBandTuneRatio(ERegion region, int power, int handling);

// The factor that brings a car of one pace to the mean of the field.
float GetBandRate(float perf, std::span<const float> otherPerfs);
float GetBandRatePair(float perf, float otherPerf);
float GetBandRateRival(ERegion region, float perf, float playerPerf);

}  // namespace rk
