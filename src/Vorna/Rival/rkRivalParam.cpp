/*
 * Turns a story character's numbers, or a target's tune, into the record that a rival drives by.
 * Each public build starts with SetDefaults, which clears the builder's one record, and then fills
 * in engine, grip, manner and band, so the reference it returns shows the next build's values once
 * that has run. Levels pick rows from the tables below and percentages go through FromPercent;
 * both are limited there, so numbers out of range in the text still give a usable record.
 */
#include "Vorna/Rival/rkRivalParam.h"

namespace rk {
namespace {

constexpr float kPercent = 0.01f;
constexpr int kFirstExhibitionCharacter = 132;
constexpr int kExhibitionNum = 3;

// What the numbers of a character's block mean.
enum EBandNumber {
    // The order is the index into nBand, so an entry cannot be moved or inserted without changing
    // the data as well.
    kMostBoostPercent,
    kLeastBoostPercent,
    kChaseGapLevel,
    kWaitGapLevel,
    kPullLevel,
    kBarrierLevel,
    kGoalPullLevel,
    kStartShiftPercent,
    kMiddleShiftPercent,
    kGoalShiftPercent,
};
enum EFeatureNumber { kBlockBehindLevel, kBlockAheadLevel, kWeaveLevel, kFlashFlag, kSpeedPercent };

// The highest level gives no gap, just as level 0 does.
constexpr float kGapByLevel[] = {0.0f, 15000.0f, 30000.0f, 60000.0f, 0.0f};
constexpr float kPullByLevel[] = {1e-7f, 3.3333333e-7f, 1.4285714e-6f, 2.2222223e-6f, 3.3333333e-6f};
constexpr float kBarrierByLevel[] = {1e-7f, 3.3333333e-7f, 1e-6f, 1.4285714e-6f, 2.5e-6f};
constexpr float kGoalPullByLevel[] = {0.2f, 0.35f, 0.5f, 0.8f, 1.6f};
constexpr float kBlockBehindByLevel[] = {0.0f, 0.3f, 0.5f, 0.7f, 1.0f};
// Level 2 has no strength here because MakeManner sets bPassPlayer from that level on: the rival
// goes round the player instead of tucking in.
constexpr float kBlockAheadByLevel[] = {0.0f, 0.8f, 0.0f};
constexpr int kPassPlayerLevel = 2;
constexpr float kWeaveByLevel[] = {0.0f, 0.3f, 0.45f};

/// Percent added to the band's shifts, by the rival's skill and the player's losses.
struct SHandicap {
    float fStart;
    float fMiddle;
    float fGoal;
};
// The row is the rival's skill and the column the player's losses, from none to three. Skill 1
// after two losses adds -3, -9 and -13 percent.
constexpr SHandicap kHandicaps[][4] = {
    {{0, 0, 0}, {0, 0, -1}, {-1, -3, -6}, {-3, -8, -14}},
    {{0, 0, 0}, {-1, -2, -3}, {-3, -9, -13}, {-5, -17, -25}},
    {{0, 0, 0}, {-1, -2, -3}, {-2, -4, -6}, {-3, -9, -14}},
};

/// The engines of an untuned and of a fully tuned rival, matched to the player's car.
struct SDriveRows {
    SRivalDrive stock;
    SRivalDrive tuned;
};
constexpr SDriveRows kHighwayDrive{{5500.0f, 1.7e8f, 325.0f * kKmh, -700.0f, 13000.0f},
                                   {10000.0f, 3.3e8f, 362.0f * kKmh, -1300.0f, 16000.0f}};
constexpr SDriveRows kMountainDrive{{4300.0f, 0.9e8f, 225.0f * kKmh, -500.0f, 13000.0f},
                                    {11000.0f, 3.0e8f, 305.0f * kKmh, -1300.0f, 16000.0f}};

// A level below or above the table takes its first or last row, so no index can leave the array.
template <class Row, int kSize>
constexpr const Row& AtLevel(const Row (&rows)[kSize], int level) {
    return rows[std::clamp(level, 0, kSize - 1)];
}

// The sign of the level becomes the sign of the gap: -2 gives -30000. The size is limited to the
// table first, so 7 counts as 4 and gives 0.
float GetGap(int level) {
    constexpr int kTopLevel = std::ssize(kGapByLevel) - 1;
    level = std::clamp(level, -kTopLevel, kTopLevel);
    return Sign(level) * kGapByLevel[std::abs(level)];
}

/// A percentage from the text, kept to where it cannot stop or launch the car.
float FromPercent(float percent) {
    // With this limit 1 plus the result stays between 0.1 and 1.9. A NaN counts as no change.
    constexpr float kMostPercent = 90.0f;
    return IsNan(percent) ? 0.0f : ClampSigned(percent, kMostPercent) * kPercent;
}

// Chase and wait share their boosts and their pull and differ in the gap alone. The further apart
// the two gaps are, the longer the switch between them takes: gaps of 30000 and -15000 are 45000
// apart, which makes 4.5 + 2 = 6.5 seconds.
SBandBehavior MakeStoryBehavior(const SStoryRivalFeature& feature) {
    constexpr float kLeastBoost = 0.3f;
    constexpr float kBarrierGap = 70000.0f;
    constexpr float kLeastSwitchSeconds = 2.0f;
    constexpr float kSwitchSecondsPerMm = 0.0001f;

    const auto& band = feature.nBand;
    const float chaseGap = GetGap(band[kChaseGapLevel]);
    const float waitGap = GetGap(band[kWaitGapLevel]);
    const auto holdGap = [&](float gap) {
        return SBandDiff{1.0f + FromPercent(band[kLeastBoostPercent]), 1.0f + FromPercent(band[kMostBoostPercent]),
                         0.0f, gap, AtLevel(kPullByLevel, band[kPullLevel])};
    };
    return {
        .fTimeSwitching = std::abs(chaseGap - waitGap) * kSwitchSecondsPerMm + kLeastSwitchSeconds,
        .chase = holdGap(chaseGap),
        .wait = holdGap(waitGap),
        .barrier = {kLeastBoost, 1.0f, 0.0f, kBarrierGap, AtLevel(kBarrierByLevel, band[kBarrierLevel])},
        .help = {kLeastBoost, kLeastBoost, kLeastBoost - 1.0f},
    };
}

// The handicap is added to the text's percentage before the limit in FromPercent, so the sum is
// what is limited. A middle shift of 5 with a handicap of -9 becomes -0.04.
SBandVariant MakeStoryVariant(const SStoryRivalFeature& feature, int losses) {
    const SHandicap& handicap = AtLevel(AtLevel(kHandicaps, feature.nLevel), losses);
    return {
        .fVariantGoal = AtLevel(kGoalPullByLevel, feature.nBand[kGoalPullLevel]),
        .fShiftStart = FromPercent(feature.nBand[kStartShiftPercent] + handicap.fStart),
        .fShiftBase = FromPercent(feature.nBand[kMiddleShiftPercent] + handicap.fMiddle),
        .fShiftGoal = FromPercent(feature.nBand[kGoalShiftPercent] + handicap.fGoal),
    };
}

/// The notch is a spurt, or a lapse, between four rising distances in metres.
SBandPulse MakeNotch(const SStoryRivalFeature& feature, float raceLength) {
    constexpr int kLeastMetres = 100;
    constexpr int kMostMetres = 999999;
    std::array<float, 4> corners;
    int least = kLeastMetres;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Each corner lies at least a metre beyond the one before, even where the text repeats or
        // falls back: 500, 500, 300, 2000 becomes 500, 501, 502, 2000. The lower bound is applied
        // last and wins over the upper one, so the corners still rise when several of them reach
        // it.
        const int metres = std::max(std::min(feature.nNotch[i], kMostMetres), least);
        corners[i] = Normalise(metres * kMetre, raceLength, 0.0f);
        least = metres + 1;
    }
    return {FromPercent(feature.fNotch), corners[0], corners[1], corners[2], corners[3]};
}

SRivalManner MakeManner(const SStoryRivalFeature& feature) {
    return {
        .fBlockBehind = AtLevel(kBlockBehindByLevel, feature.nFeature[kBlockBehindLevel]),
        .fBlockAhead = AtLevel(kBlockAheadByLevel, feature.nFeature[kBlockAheadLevel]),
        .bPassPlayer = feature.nFeature[kBlockAheadLevel] >= kPassPlayerLevel,
        .fWeave = AtLevel(kWeaveByLevel, feature.nFeature[kWeaveLevel]),
        .bFlash = feature.nFeature[kFlashFlag] > 0,
    };
}

}  // namespace

SRivalParam& CRivalParamBuilder::BuildStory(const SStoryRivalSetup& setup) {
    const SStoryRivalFeature own = GetStoryRivalFeature(GetStoryRivalPath(), setup.eCharacter, setup.nLap);
    BuildStory(setup, own);
    if (setup.nKind >= 1 && setup.nKind <= kExhibitionNum) {
        const int character = kFirstExhibitionCharacter + setup.nKind - 1;
        // Overwrites just what ApplyFeature sets: engine, grip, speed scale, manner and band. The
        // car, the events, the end flag and the stored feature stay the character's own. A kind of
        // 2 reads character 133.
        ApplyFeature(setup, GetStoryRivalFeature(GetStoryRivalPath(), character, setup.nLap));
    }
    return m_param;
}

SRivalParam& CRivalParamBuilder::BuildStory(const SStoryRivalSetup& setup, const SStoryRivalFeature& feature) {
    SetDefaults(setup.eCarType, setup.tires, setup.fGoalOdo);
    m_param.feature = feature;
    m_param.bEndFlag = feature.bFeature;
    // The text counts the events from the start of the race, while the record holds odometers, so
    // the start is added to both.
    m_param.events = {feature.eEventFirst, feature.fEventFirstOdo + setup.fStartOdo, feature.eEventLast,
                      feature.fEventLastOdo + setup.fStartOdo};
    ApplyFeature(setup, feature);
    return m_param;
}

// The events keep their defaults here: none at the start, and none at the end.
SRivalParam& CRivalParamBuilder::BuildTarget(const STargetRivalSetup& setup) {
    SetDefaults(setup.eCarType, setup.tires, setup.fGoalOdo);
    ApplyBand(setup);
    return m_param;
}

void CRivalParamBuilder::SetDefaults(int carType, const STireDimension& tires, float goalOdo) {
    constexpr float kFirmness = 1.2f;
    // Must come before everything else, as it wipes what an earlier build left in the record.
    m_param = {};
    m_param.SetCar(carType, tires);
    m_param.suspension = MakeSuspension(kFirmness);
    m_param.fFinishOdo = goalOdo;
}

void CRivalParamBuilder::ApplyFeature(const SStoryRivalSetup& setup, const SStoryRivalFeature& feature) {
    // One ratio moves both the engine and the grip from untuned to tuned. A NaN gives the untuned
    // car.
    const float ratio = IsNan(feature.fLevel) ? 0.0f : Clamp01(feature.fLevel);
    BlendSpeedRows(setup.eRegion, ratio);
    BlendGrip(ratio);
    m_param.fSpeedScale = 1.0f + FromPercent(feature.nFeature[kSpeedPercent]);
    m_param.manner = MakeManner(feature);
    m_param.band.behavior[0] = MakeStoryBehavior(feature);
    m_param.band.nBehaviorNum = 1;
    m_param.band.variant = MakeStoryVariant(feature, setup.nHandicap);
    m_param.band.pulse = MakeNotch(feature, setup.fGoalOdo - setup.fStartOdo);
}

void CRivalParamBuilder::ApplyBand(const STargetRivalSetup& setup) {
    const float ratio = setup.bUsePlayerLevels
                            ? GetBandTuneRatio(setup.eRegion, setup.nPlayerPower, setup.nPlayerHandling)
                            : GetBandTuneRatio(setup.eRegion, setup.nPower, setup.nHandling);
    BlendSpeedRows(setup.eRegion, ratio);
    BlendGrip(ratio);
    // A target has no feature block to read a manner from, so this is set outright and the rest of
    // the manner stays at its defaults.
    m_param.manner.bPassPlayer = true;
    m_param.band = MakeBandParamRival(setup.eRegion, setup.nPlayerPower, setup.nPlayerHandling, setup.nPower,
                                      setup.nHandling, setup.bUsePlayerLevels);
}

void CRivalParamBuilder::BlendSpeedRows(ERegion region, float ratio) {
    // Each region other than Hakone takes the highway rows. Halfway between them, at a ratio of
    // 0.5, the cap is 7750.
    const auto& [stock, tuned] = region == ERegion::Hakone ? kMountainDrive : kHighwayDrive;
    m_param.weights.Init(ratio, 0.0f);
    m_param.drive = {Lerp(stock.fCap, tuned.fCap, ratio), Lerp(stock.fPower, tuned.fPower, ratio),
                     Lerp(stock.fFadeSpeed, tuned.fFadeSpeed, ratio), Lerp(stock.fOffset, tuned.fOffset, ratio),
                     Lerp(stock.fBrake, tuned.fBrake, ratio)};
}

void CRivalParamBuilder::BlendGrip(float ratio) {
    constexpr float kTunedLateralGain = 1.2f;
    m_param.fLateralGain = Lerp(1.0f, kTunedLateralGain, ratio);
}

}  // namespace rk
