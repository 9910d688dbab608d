/*
 * Turns regions, tunes and targets into band settings, and evaluates those settings during a race.
 * The tune-based builders look up each car's pace in a per-region table and place it between
 * untuned and fully tuned. That ratio blends neighbouring presets, and for versus and target bands
 * the difference between two cars pulls the result towards an ahead or a behind preset. The fixed
 * bands take their rules without the pace table, so they also work in regions that have no data.
 * The evaluating methods are const and read only their own fields, so their results depend on the
 * settings and the argument alone.
 */
#include "Vorna/Band/rkBandParam.h"

#include <cmath>

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

constexpr int kMidTune = 10;
constexpr float kPerTuneLevel = 0.1f;

/// A region's pace at the corners of the tune square, and with every level bought.
struct SBandPerf {
    float fBase;
    float fFull;
    float fHandling;
    float fPower;
    float fBoth;
};

// Indexed by the numeric value of ERegion, so the rows must keep the order of that enum. A row
// whose fFull does not exceed its fBase counts as having no data.
constexpr SBandPerf BandPerfTable[kRegionCount] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 1.346732f, 1.080785f, 1.142645f, 1.239704f},
    {1.0f, 1.228536f, 1.026752f, 1.118617f, 1.189858f},
    {1.0f, 1.229477f, 1.029152f, 1.10804f, 1.179866f},
    {1.0f, 1.228536f, 1.026752f, 1.118617f, 1.189858f},
    {1.0f, 1.228536f, 1.026752f, 1.118617f, 1.189858f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
};

// Both the row of ones and the row of zeros fail this test. It also keeps GetBandPerfRatio from
// ramping over an empty range.
bool HasPerfData(ERegion region) {
    const SBandPerf& row = BandPerfTable[static_cast<int>(region)];
    return row.fFull > row.fBase;
}

/// A region without data borrows the city's, so that a CPU car's tune still sets its pace there.
const SBandPerf& GetPerfRow(ERegion region) {
    return BandPerfTable[static_cast<int>(HasPerfData(region) ? region : ERegion::Metro)];
}

// Minimum and maximum are equal, so the boost is 1 at any gap. The offset point and gradient still
// matter when this is blended with a real barrier: halfway to the one in kVersusBehind, the
// minimum is 0.875 and the gradient about 1.42e-06.
constexpr SBandDiff kNoBarrier = {1.0f, 1.0f, 0.0f, -5.0f, 8.333333e-07f};
// Gives 0.5 at any gap, because both limits are 0.5.
constexpr SBandDiff kNoHelp = {0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
// Gives 1 up to a gap of -100000, 0.8 when level and 0.5 from 150000 on.
constexpr SBandDiff kVersusHelp = {0.5f, 1.0f, 0.0f, -100000.0f, 2e-06f};
// Leaves the boost at 1 up to a gap of 70000 and lowers it to 0.75 at about 820000.
constexpr SBandDiff kTargetCarBarrier = {0.75f, 1.0f, 0.0f, 70000.0f, 3.333333e-07f};

// clang-format off
constexpr SBandBehavior kVersusLow = {3, 6,
    {1, 1.2f, 0.08f, 0, 2e-06f}, {1, 1.2f, -0.08f, 0, 2e-06f}, kNoBarrier, kVersusHelp};
// The mid preset spreads its boost over a wider gap than the low one. Chasing gives 1.035 when
// level, 1.07 at about -63000 and 1 at about 63000.
constexpr SBandBehavior kVersusMid = {3, 6,
    {1, 1.07f, 0.035f, 0, 5.555556e-07f}, {1, 1.07f, -0.035f, 0, 5.555556e-07f}, kNoBarrier, kVersusHelp};
constexpr SBandBehavior kVersusHigh = {3, 6,
    {1, 1.053f, 0.019f, 0, 4e-07f}, {1, 1.053f, -0.019f, 0, 4e-07f}, kNoBarrier, kVersusHelp};
constexpr SBandBehavior kVersusAhead = {2, 6,
    {1, 1, 0, 50000, 0}, {1, 1, 0, 50000, 0}, kNoBarrier, {0.5f, 1, 0, 0, 2e-06f}};
// Chase and wait are the same flat rule here, so at full weight switching between them changes
// nothing and only barrier and help respond to the gap.
constexpr SBandBehavior kVersusBehind = {2, 6,
    {1, 1, 0, -50000, 0}, {1, 1, 0, -50000, 0}, {0.75f, 1, 0, -120000, 2e-06f}, {0.5f, 1.3f, 0, -100000, 2e-06f}};
constexpr SBandBehavior kTargetLow = {4, 6,
    {0.9f, 1.1f, 0.03f, 0, 1.25e-06f}, {0.85f, 1.1f, -0.03f, 0, 1.25e-06f},
    kNoBarrier, {0.5f, 1.3f, 0, -70000, 1.666667e-06f}};
constexpr SBandBehavior kTargetMid = {4, 6,
    {0.93f, 1.07f, 0.03f, 0, 7.142857e-07f}, {0.9f, 1.07f, -0.03f, 0, 7.142857e-07f},
    kNoBarrier, {0.5f, 1.15f, 0, -90000, 1.25e-06f}};
constexpr SBandBehavior kTargetHigh = {4, 6,
    {0.97f, 1.053f, 0.019f, 0, 3.846154e-07f}, {0.972f, 1.053f, -0.019f, 0, 3.703704e-07f},
    kNoBarrier, {0.5f, 1.07f, 0, -100000, 1e-06f}};
// The rule is centred 150000 ahead: it gives 1 there and 1.15 when level, so the faster car is
// pushed on until it has that lead. kTargetBehind mirrors this with a centre at -150000, giving
// 0.85 when level.
constexpr SBandBehavior kTargetAhead = {4, 6,
    {0.93f, 1.2f, 0, 150000, 1e-06f}, {0.93f, 1.2f, 0, 150000, 1e-06f}, kNoBarrier, {0.5f, 1, 0, -100000, 1e-06f}};
constexpr SBandBehavior kTargetBehind = {4, 6,
    {0.8f, 1.15f, 0, -150000, 1e-06f}, {0.8f, 1.15f, 0, -150000, 1e-06f},
    kNoBarrier, {0.5f, 1, 0, -150000, 1.25e-06f}};
// The gradient is so steep that the chase rule is nearly a switch: 1 from a gap of 12000 up, and
// the full 1.0025 once the gap is about 0.024 mm smaller. The empty rules give 1.
constexpr SBandBehavior kTargetFixed = {2.5f, 4.5f, {1, 1.0025f, 0, 12000, 0.1041667f}, {}, {}, {}};
constexpr SBandBehavior kTargetCarStart = {2.5f, 4.5f,
    {1, 1, 0, 6000, 2e-06f}, {1, 1, 0, 6000, 2e-06f}, kTargetCarBarrier, kNoHelp};
// Gives 1 up to a gap of -12000 and falls to 0.976 when level, whereas kTargetCarStart stays at 1
// in both rules.
constexpr SBandBehavior kTargetCarEnd = {2.5f, 4.5f,
    {0.976f, 1, 0, -12000, 2e-06f}, {0.976f, 1, 0, -12000, 2e-06f}, kTargetCarBarrier, kNoHelp};
// clang-format on

constexpr SBandVariant kVariantTargetCarStart = {1, 1, 0, 0, 0};
constexpr SBandVariant kVariantTargetCarEnd = {1, 1, 0, -0.015f, -0.025f};
// The low and mid rival presets are equal, so a rival's tune changes its variant only above the
// mid ratio.
constexpr SBandVariant kVariantRivalLow = {1, 1, 0, -0.02f, -0.09f};
constexpr SBandVariant kVariantRivalMid = {1, 1, 0, -0.02f, -0.09f};
constexpr SBandVariant kVariantRivalHigh = {1, 1, 0, -0.015f, -0.09f};

/// A crown holder's race starts unbanded.
constexpr SBandActive kCrownActive = {0.05f, 0.1f};

SBandDiff Blend(const SBandDiff& a, const SBandDiff& b, float t) {
    return {Lerp(a.fBoostMin, b.fBoostMin, t), Lerp(a.fBoostMax, b.fBoostMax, t), Lerp(a.fOfs, b.fOfs, t),
            Lerp(a.fDiff, b.fDiff, t), Lerp(a.fGradient, b.fGradient, t)};
}

SBandBehavior Blend(const SBandBehavior& a, const SBandBehavior& b, float t) {
    return {Lerp(a.fTimeHolding, b.fTimeHolding, t),
            Lerp(a.fTimeSwitching, b.fTimeSwitching, t),
            Blend(a.chase, b.chase, t),
            Blend(a.wait, b.wait, t),
            Blend(a.barrier, b.barrier, t),
            Blend(a.help, b.help, t)};
}

SBandVariant Blend(const SBandVariant& a, const SBandVariant& b, float t) {
    return {Lerp(a.fVariantStart, b.fVariantStart, t), Lerp(a.fVariantGoal, b.fVariantGoal, t),
            Lerp(a.fShiftStart, b.fShiftStart, t), Lerp(a.fShiftBase, b.fShiftBase, t),
            Lerp(a.fShiftGoal, b.fShiftGoal, t)};
}

/// Picks between the presets of an untuned, a half-tuned and a fully tuned car.
template <typename Preset>
Preset BlendByTune(ERegion region, float ratio, const Preset& low, const Preset& mid, const Preset& high) {
    // The mid preset sits where a 10/10 tune falls in this region, not at 0.5. With the row whose
    // fBoth is 1.239704 and fFull 1.346732, that is 0.239704 / 0.346732, or about 0.69.
    const float midRatio = GetBandTuneRatio(region, kMidTune, kMidTune);
    return ratio <= midRatio ? Blend(low, mid, Ramp(ratio, midRatio, 0.0f))
                             : Blend(mid, high, Ramp(ratio, 1.0f, midRatio));
}

// Appends one behaviour for each opponent, in the order given. The array has no bounds check here,
// so the caller must pass no more than kMaxBandBehaviors paces.
void MakeBandBehaviorVersus(SBandParam& param, ERegion region, float perf, std::span<const float> otherPerfs) {
    const float own = GetBandPerfRatio(region, perf);
    const SBandBehavior even = BlendByTune(region, own, kVersusLow, kVersusMid, kVersusHigh);
    for (const float otherPerf : otherPerfs) {
        const float other = GetBandPerfRatio(region, otherPerf);
        // The weight is the difference between the ratios. Ratios of 0.75 and 0.25 go halfway to
        // kVersusAhead; equal cars pick kVersusBehind with a weight of 0, which leaves the even
        // preset.
        param.behavior[param.nBehaviorNum++] =
            Blend(even, own > other ? kVersusAhead : kVersusBehind, std::abs(other - own));
    }
}

SBandBehavior MakeBandBehaviorTarget(ERegion region, float perf, float targetPerf) {
    const float own = GetBandPerfRatio(region, perf);
    const float target = GetBandPerfRatio(region, targetPerf);
    const SBandBehavior even = BlendByTune(region, own, kTargetLow, kTargetMid, kTargetHigh);
    return Blend(even, own > target ? kTargetAhead : kTargetBehind, std::abs(target - own));
}

/// A ghost weakens as its run grows older, from two days to twelve.
float GetBandTargetRatio(int liveHours) {
    // A run of 48 hours or less gives 0, 168 hours gives 0.5, and 288 or more gives 1.
    constexpr float kFreshHours = 48.0f;
    constexpr float kStaleHours = 288.0f;
    return MapClamped(liveHours, kFreshHours, kStaleHours, 0.0f, 1.0f);
}

SBandBehavior MakeBandBehaviorTargetCar(int liveHours) {
    return Blend(kTargetCarStart, kTargetCarEnd, GetBandTargetRatio(liveHours));
}

SBandVariant MakeBandVariantTargetCar(int liveHours) {
    return Blend(kVariantTargetCarStart, kVariantTargetCarEnd, GetBandTargetRatio(liveHours));
}

SBandVariant MakeBandVariantRival(ERegion region, float ratio) {
    return BlendByTune(region, ratio, kVariantRivalLow, kVariantRivalMid, kVariantRivalHigh);
}

// Everything not set here keeps its neutral default, including a rate of 1, so callers that need a
// rate must add it afterwards.
SBandParam MakeSingle(const SBandBehavior& behavior, const SBandActive& active) {
    SBandParam param;
    param.behavior[0] = behavior;
    param.nBehaviorNum = 1;
    param.active = active;
    return param;
}

/// The gradient that reaches a depth over a range; a range of nothing leaves the rule flat.
float GetGradient(float depth, float range) {
    // The depth's sign is dropped because GetBoost already subtracts the gradient term. A depth of
    // -0.0025 over 25000 gives 1e-07.
    return range == 0.0f ? 0.0f : std::abs(depth) / range;
}

}  // namespace

// With the chase rule of kVersusLow, a gap of 0 gives 1.08, a gap of -60000 reaches the ceiling of
// 1.2, and 40000 reaches the floor of 1.
float SBandDiff::GetBoost(float gap) const {
    const float boost = 1.0f + fOfs - (gap - fDiff) * fGradient;
    return boost > fBoostMax ? fBoostMax : std::max(fBoostMin, boost);
}

void SBandDiff::Print() const {
    rk::Print("Diff :   BoostMin/Max/(Ofs) = %f / %f / (%f),   fDiff=%f, fGradient=%f \n", fBoostMin, fBoostMax, fOfs,
              fDiff, fGradient);
}

void SBandBehavior::Print() const {
    rk::Print("[ BandBehavior ] ------------------------------\n");
    rk::Print("Switching :\t TimeHolding=%f,  fTimeSwitching=%f \n", fTimeHolding, fTimeSwitching);
    rk::Print("Chase  ::");
    chase.Print();
    rk::Print("Wait\t ::");
    wait.Print();
    rk::Print("Barrier::");
    barrier.Print();
    rk::Print("Help\t ::");
    help.Print();
}

// Squaring the progress delays the change: halfway through the race only a quarter of it has
// happened.
float SBandVariant::GetVariant(float progress) const {
    return Lerp(fVariantStart, fVariantGoal, progress * progress);
}

// Gives exactly fShiftStart at 0 and fShiftGoal at 1, with fShiftBase pulling on the middle. For
// 0, -0.02 and -0.09, progress 0.5 gives -0.02 - 0.0175 + 0.005 = -0.0325.
float SBandVariant::GetShift(float progress) const {
    const float rest = 1.0f - progress;
    return fShiftBase + (fShiftGoal - fShiftBase) * progress * progress + (fShiftStart - fShiftBase) * rest * rest;
}

void SBandVariant::Print() const {
    rk::Print("Variant :  VariantStart/Goal = %f / %f ,  ShiftStart/Base/Goal = %f / %f / %f \n", fVariantStart,
              fVariantGoal, fShiftStart, fShiftBase, fShiftGoal);
}

float SBandPulse::GetValue(float progress) const {
    return fAmplitude * Trapezoid(progress, fRiseStart, fRiseEnd, fFallStart, fFallEnd);
}

// Stays at 1 until fSecOfs because of the cap, then falls by fGradient each second down to
// fBoostMin.
float SBandTime::GetFactor(float seconds) const {
    const float factor = 1.0f - (seconds - fSecOfs) * fGradient;
    return factor > 1.0f ? 1.0f : std::max(fBoostMin, factor);
}

void SBandTime::Print() const {
    rk::Print("Time :  BoostMin= %f, Gradient= %f, SecOfs= %f \n", fBoostMin, fGradient, fSecOfs);
}

// With 0.05 and 0.1, progress 0.075 gives 0.5. Equal points give 1 at any progress, since
// MapClamped then returns its second end value.
float SBandActive::GetActivity(float progress) const {
    return MapClamped(progress, fOffPrg, fOnPrg, 0.0f, 1.0f);
}

void SBandActive::Print() const {
    rk::Print("Active : OnPrg= %f, OffPrg= %f \n", fOnPrg, fOffPrg);
}

// Up to a level sum of 20 the pace comes from the four corners of the tune square; above it, the
// sum alone counts and handling and power are interchangeable.
float GetBandPerf(ERegion region, int power, int handling) {
    const SBandPerf& row = GetPerfRow(region);
    const float powerLevel = power;
    const float handlingLevel = handling;
    const float beyondBoth = powerLevel + handlingLevel - 2 * kMidTune;
    // A sum of 30 or more reaches fFull. At exactly 20 with both levels at 10, the branch below
    // yields fBoth, so the two parts meet.
    if (beyondBoth > 0.0f) {
        return Lerp(row.fBoth, row.fFull, Clamp01(beyondBoth * kPerTuneLevel));
    }
    // Blends along handling first and then along power. Levels of 5 and 5 in the second row give
    // the mean of its four corners, about 1.116.
    return Lerp(Lerp(row.fBase, row.fHandling, handlingLevel * kPerTuneLevel),
                Lerp(row.fPower, row.fBoth, handlingLevel * kPerTuneLevel), powerLevel * kPerTuneLevel);
}

float GetBandPerfRatio(ERegion region, float perf) {
    return Ramp(perf, GetPerfRow(region).fFull, GetPerfRow(region).fBase);
}

float GetBandTuneRatio(ERegion region, int power, int handling) {
    return GetBandPerfRatio(region, GetBandPerf(region, power, handling));
}

// Pace times rate is the same for each car of a field, as it is the product of all paces divided
// by powers of the mean. For 1.0 and 1.2 the rates are about 1.091 and 0.909, and both cars end at
// about 1.091.
float GetBandRate(float perf, std::span<const float> otherPerfs) {
    float sum = perf;
    for (const float other : otherPerfs) {
        sum += other;
    }
    // The car itself counts in the mean, so an empty list divides by one and the rate stays 1.
    const float mean = sum / static_cast<float>(otherPerfs.size() + 1);
    float rate = 1.0f;
    for (const float other : otherPerfs) {
        rate *= other / mean;
    }
    return rate;
}

float GetBandRatePair(float perf, float otherPerf) {
    return GetBandRate(perf, {&otherPerf, 1});
}

float GetBandRateRival(ERegion region, float perf, float playerPerf) {
    constexpr float kMountainHandicap = 0.035f;
    constexpr float kLeastRate = 0.4f;
    constexpr float kMostRate = 2.0f;
    const float handicap = region == ERegion::Hakone ? kMountainHandicap : 0.0f;
    // The handicap comes off before the clamp, so the result stays within 0.4 and 2 in Hakone too.
    return std::clamp(GetBandRatePair(perf, playerPerf) - handicap, kLeastRate, kMostRate);
}

SBandParam MakeBandParamDefault() {
    return {};
}

SBandParam MakeBandParamVersus(ERegion region, int power, int handling, const int* otherPower, const int* otherHandling,
                               int otherNum) {
    SBandParam param;
    // Returns before the opponents' arrays are read, so the result is neutral whatever they hold.
    if (!HasPerfData(region)) {
        return param;
    }
    std::array<float, kMaxBandBehaviors> perfs{};
    // Limits the opponents to the behaviours that fit, and turns a negative count into none. Both
    // input arrays must hold at least this many entries.
    const std::span otherPerfs = std::span(perfs).first(std::clamp(otherNum, 0, kMaxBandBehaviors));
    for (std::size_t i = 0; i < otherPerfs.size(); ++i) {
        otherPerfs[i] = GetBandPerf(region, otherPower[i], otherHandling[i]);
    }
    const float perf = GetBandPerf(region, power, handling);
    param.fRate = GetBandRate(perf, otherPerfs);
    MakeBandBehaviorVersus(param, region, perf, otherPerfs);
    return param;
}

SBandParam MakeBandParamTarget(ERegion region, int power, int handling, int targetPower, int targetHandling,
                               int /*targetValue*/, bool fixed) {
    // Tested before the region, so a fixed target gets its band even where there is no performance
    // data. The tunes are then ignored.
    if (fixed) {
        return MakeSingle(kTargetFixed, kCrownActive);
    }
    if (!HasPerfData(region)) {
        return {};
    }
    const float perf = GetBandPerf(region, power, handling);
    const float targetPerf = GetBandPerf(region, targetPower, targetHandling);
    SBandParam param = MakeSingle(MakeBandBehaviorTarget(region, perf, targetPerf), {});
    param.fRate = GetBandRatePair(perf, targetPerf);
    return param;
}

SBandParam MakeBandParamTargetCar(ERegion region, int power, int handling, int targetPower, int targetHandling,
                                  int targetValue, bool fixed) {
    if (fixed) {
        // Here targetValue is the age of the target's run in hours.
        return MakeSingle(MakeBandBehaviorTargetCar(targetValue), kCrownActive);
    }
    SBandParam param;
    if (HasPerfData(region)) {
        // The target's pace comes first because this band belongs to the target's car, the reverse
        // of MakeBandParamTarget. No behaviour is added, so this set acts through its rate and
        // variant.
        param.fRate =
            GetBandRatePair(GetBandPerf(region, targetPower, targetHandling), GetBandPerf(region, power, handling));
        param.variant = MakeBandVariantTargetCar(targetValue);
    }
    return param;
}

// The rival's own tune selects the variant, while the player's pace enters only through the rate.
SBandParam MakeBandParamRival(ERegion region, int power, int handling, int rivalPower, int rivalHandling,
                              bool neutral) {
    SBandParam param;
    if (!neutral && HasPerfData(region)) {
        const float perf = GetBandPerf(region, rivalPower, rivalHandling);
        param.fRate = GetBandRateRival(region, perf, GetBandPerf(region, power, handling));
        param.variant = MakeBandVariantRival(region, GetBandPerfRatio(region, perf));
    }
    return param;
}

// The minimums arrive as offsets from 1. With the defaults, waiting gives 0.9987 when level and
// bottoms out at 0.9975 from a gap of 12000; the barrier starts at 50000 and reaches 0.98 at
// 280000.
SBandParam MakeBandParamFixed(const SBandFixedArgs& args) {
    const SBandBehavior behavior = {
        .fTimeHolding = args.fTimeHolding,
        .fTimeSwitching = args.fTimeSwitching,
        .chase = {},
        .wait = {args.fWaitMin + 1.0f, 1.0f, args.fWaitOfs, 0.0f, GetGradient(args.fWaitMin, args.fWaitRange)},
        .barrier = {args.fBarrierMin + 1.0f, 1.0f, 0.0f, args.fBarrierDiff,
                    GetGradient(args.fBarrierMin, args.fBarrierRange)},
        .help = kNoHelp,
    };
    return MakeSingle(behavior, {args.fOffPrg, args.fOnPrg});
}

}  // namespace rk
