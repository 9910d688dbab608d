/*
 * Turns a race configuration into a course, a time table, start places and a traffic preset, using
 * constant tables and no state of its own. LimitConfig has to run first, because the start grids
 * are indexed with numbers that it bounds. ResolveRaceField then picks the field, and the caller
 * puts the result into the configuration before MakeTimeTable and ChooseTrafficPreset read it.
 */
#include "Vorna/Race/Rules/rkRaceRules.h"

#include <algorithm>
#include <numeric>

#include "Vorna/Car/Param/rkCarType.h"
#include "Vorna/Car/Param/rkVehicleParam.h"
#include "Vorna/Course/rkCourse.h"
#include "Vorna/Traffic/rkOtherTable.h"

namespace rk {
namespace {

constexpr float kKilometre = 1000.0f * kMetre;

// The bounds of anything that a set-up or a configuration text may ask for.
constexpr float kFurthestStart = 100.0f * kKilometre;
constexpr float kWidestStart = 100.0f * kMetre;
constexpr float kFastestStart = 500.0f * kKmh;

// The field of a battle is clamped to this range, so a distance of 0 gives a race of 6 km.
constexpr float kShortestBattle = 6.0f * kKilometre;
constexpr float kLongestBattle = 100.0f * kKilometre;
constexpr float kLongMountainBattle = 10.0f * kKilometre;  ///< Beyond these a battle gets the longer time.
constexpr float kLongBattle = 20499.0f * kMetre;
constexpr float kBattleSeconds = 360.0f;
constexpr float kLongBattleSeconds = 720.0f;

constexpr float kShortTargetDistance = 2800.0f * kMetre;
constexpr float kShortTargetSeconds = 90.0f;
constexpr float kTargetDistance = 12.0f * kKilometre;
constexpr float kTargetSeconds = 300.0f;
constexpr int kMountainUpRamp = 30;
constexpr int kMountainDownRamp = 31;
constexpr float kMountainUpDistance = 8450.0f * kMetre;
constexpr float kMountainDownDistance = 8300.0f * kMetre;

// Time attack on a stage that has no start of its own.
constexpr float kPlainStartAz = 50.0f * kMetre;
// The goal lies this far before the end of the stage's last area.
constexpr float kPlainRunOut = kKilometre;
constexpr float kUnlimitedSeconds = 999.0f;

// The first rule below starts with 150 s and adds 60 s at about 3.7 km. Start and goal are not
// listed among the offsets, hence two fewer of them than seconds. Entries left out are 0, which
// also means that the goal adds no time.
struct STimeAttackRule {
    std::array<float, STimeTable::kCapacity> seconds;      ///< The limit, then each checkpoint's bonus.
    std::array<float, STimeTable::kCapacity - 2> offsets;  ///< Of the checkpoints from the start; 0 ends them.
};

constexpr STimeAttackRule kWesternLoop{{270, 120, 120, 120}, {3000000, 6000000, 9000000}};

// clang-format off
constexpr STimeAttackRule kTimeAttackRules[] = {
    {{150, 60, 60, 30}, {3704612.2f, 7133789, 10576737}},      // TA_C1In
    {{150, 60, 60, 30}, {3673990, 6907980, 10361970}},         // TA_C1Out
    {{180, 60, 60, 60}, {4760000, 8390000, 13000000}},         // TA_RingLeft
    {{220, 60, 60, 60}, {5712591.5f, 11425183, 17137774.0f}},  // TA_RingRight
    {{220, 60, 60, 60}, {5400854.5f, 10801709, 16202564}},     // TA_TrelvoEast
    {{220, 60, 60, 60}, {5405274, 10810548, 16215822}},        // TA_TrelvoWest
    {{180, 60, 60, 60}, {3607947, 7215894, 10823841}},         // TA_K1_Down
    {{180, 60, 60, 60}, {3775808, 7551616, 11327424}},         // TA_K1_Up
    {{180, 60, 60, 60}, {4664870, 9329740, 14274502}},         // TA_Osaka
    {{150, 60, 60, 60}, {2127500, 4195000, 6357500}},          // TA_HakoneFor
    {{150, 60, 60, 30}, {2075000, 4150000, 6225000}},          // TA_HakoneBack
    {{360, 180, 150, 120, 90, 60, 30},                         // TA_TokyoAll
     {8371802.5f, 17042598.0f, 25713394.0f, 34380000.0f, 42456996.0f, 51426788.0f}},
    {{360, 180, 150, 120, 90, 60, 30},                         // TA_KanagawaAll
     {6450000, 14117385, 20882676.0f, 27547964.0f, 34563252.0f, 41865352.0f}},
    {{150, 60, 60, 60}, {3734695, 7469390, 11204085}},         // TA_Nagoya
    {{150, 60, 60, 60}, {3600000, 8195000, 13070000}},         // TA_Fukuoka
    {{180, 60, 60, 60}, {3720000, 8100000, 11600000}},         // TA_YokohamaIn
    {{180, 60, 60, 60}, {3660000, 7639046, 11428569}},         // TA_YokohamaOut
    {{180, 60, 60, 60}, {4200000, 8750000, 12780000}},         // TA_YaesuIn
    {{180, 60, 60, 60}, {3830000, 7600000, 11270000}},         // TA_YaesuOut
    kWesternLoop, kWesternLoop, kWesternLoop, kWesternLoop, kWesternLoop, kWesternLoop,
    {{270, 120, 120, 120, 120, 120, 120},                      // TA_WesternAll
     {5000000, 10000000, 15000000, 20000000.0f, 25000000.0f, 30000000.0f}},
};
// clang-format on
static_assert(std::size(kTimeAttackRules) == kLastTimeAttackStage - kFirstTimeAttackStage + 1);

constexpr float kLanePx = 1800.0f;

/// By the number of rivals, then by the player number.
constexpr SStartRecord kBattleGrids[kMaxRacers][kMaxRacers] = {
    {},
    {{0, -kLanePx}, {0, kLanePx}},
    {{0, 0}, {0, -2700}, {0, 2700}},
    {{5500, -kLanePx}, {5500, kLanePx}, {0, -kLanePx}, {0, kLanePx}},
};

constexpr SStartRecord kLoneStoryRival{0, -2000};
constexpr SStartRecord kStoryGrid[kMaxRivals] = {{0, 1000}, {7000, -2000}, {10000, 2000}};

constexpr SStartRecord kTargetGrid[] = {{0, -kLanePx}, {0, kLanePx}};
// Around slots at -1800 and 1800 this takes up -3250 to -350 and 350 to 3250. The two ranges do
// not meet, so one target cannot take both slots.
constexpr float kTargetSlotReach = 1450.0f;  ///< A target this close to a slot takes it.
constexpr float kTargetHeadStart = 2400.0f;

// The values are the preset numbers given to GetOtherPreset and returned to the caller, so
// changing their order changes which traffic each name selects.
enum ETrafficPreset {
    kDenseRandom,
    kNoTraffic,
    kFixed,
    kFixedSlow,
    kFixedSparse,
    kLightRandom,
    kTargetRandom,
    kMountainRandom,
};
constexpr int kLastSparseOpeningEpisode = 3;
constexpr std::array kOtherSparseEpisodes = {6, 8};
constexpr int kLastBriskEpisode = 26;

/// NaN becomes 0.
float LimitMagnitude(float value, float limit) {
    // Clamping alone would not catch NaN, which is neither below nor above a bound. Infinities end
    // at the limit.
    return IsNan(value) ? 0.0f : std::clamp(value, -limit, limit);
}

void LimitCar(SConfigCarInfo& car) {
    car.eCarType = std::clamp(car.eCarType, 0, kCarTypeCount - 1);
}

void LimitTune(int& level) {
    level = std::clamp(level, 0, kMaxTuneSum);
}

void LimitBattle(SConfigBattle& battle) {
    battle.fDistance = LimitMagnitude(battle.fDistance, kLongestBattle);
    // Together with the player number this indexes kBattleGrids, so both must stay within its rows
    // and columns.
    battle.nRivalNum = std::clamp(battle.nRivalNum, 0, kMaxRivals);
    battle.nSelfPlayerNo = std::clamp(battle.nSelfPlayerNo, 0, kMaxRacers - 1);
    std::ranges::for_each(battle.rivalCar, LimitCar);
    std::ranges::for_each(battle.nRivalTunePower, LimitTune);
    std::ranges::for_each(battle.nRivalTuneHandling, LimitTune);
}

void LimitTarget(SConfigTarget& target) {
    LimitCar(target.car);
    LimitTune(target.nTunePower);
    LimitTune(target.nTuneHandling);
    // An argument that is not finite switches the whole set off instead of being clamped; a set
    // that was off stays off.
    target.champArg.bEnable &= std::ranges::all_of(target.champArg.fArg, [](float arg) { return std::isfinite(arg); });
}

SConfigRaceField LimitField(SConfigRaceField field) {
    field.fStartAZ = LimitMagnitude(field.fStartAZ, kFurthestStart);
    field.fGoalOdo = LimitMagnitude(field.fGoalOdo, kFloatMax);
    field.fStartPX = LimitMagnitude(field.fStartPX, kWidestStart);
    return field;
}

// The goal is measured on the same scale as the start: a ramp at 2 km and a distance of 6 km put
// it at 8 km.
SConfigRaceField FieldFromRamp(int stage, int ramp, float distance) {
    const SRamp& start = GetRamp(ramp);
    return {stage, start.areaId, start.az, start.az + distance};
}

SConfigRaceField BattleField(const SConfigBattle& battle) {
    return FieldFromRamp(kBattleStage, battle.eRamp, std::clamp(battle.fDistance, kShortestBattle, kLongestBattle));
}

// Also guards the index into kTimeAttackRules in MakeTimeTable.
bool HasTimeAttackRule(int stage) {
    return stage >= kFirstTimeAttackStage && stage <= kLastTimeAttackStage;
}

SConfigRaceField TimeAttackField(int stageId) {
    const SStage& stage = GetStage(stageId);
    if (HasTimeAttackRule(stageId)) {
        return FieldFromRamp(stageId, stage.startRamp, stage.distance);
    }
    // Without areas the id is 0, which NamesCourse rejects, so ResolveRaceField falls back to the
    // caller's field.
    const int firstArea = stage.areas.empty() ? 0 : stage.areas.front()->id;
    // Areas of 10 km in total give a start at 50 m and a goal at 9 km.
    return {stageId, firstArea, kPlainStartAz, SumLengths(stage.areas) - kPlainRunOut};
}

float TargetDistance(const SConfigTarget& target) {
    // The short course wins over the mountain ramps, and TimeLimit looks at the same flag.
    if (target.bShortCourse) {
        return kShortTargetDistance;
    }
    if (target.eRamp == kMountainUpRamp) {
        return kMountainUpDistance;
    }
    return target.eRamp == kMountainDownRamp ? kMountainDownDistance : kTargetDistance;
}

// A 0 in either number means that no course is given.
bool NamesCourse(const SConfigRaceField& field) {
    return field.eStage != 0 && field.eStartAreaId != 0;
}

SConfigRaceField FieldOfMode(const SConfig& config, const SStorySeries& series) {
    switch (config.GameMode) {
    case EGameMode::Story:
        return series.raceField;
    case EGameMode::Battle:
        return BattleField(config.battle);
    case EGameMode::Event:
        // An event may bring its own course; without one it is laid out like a battle.
        return NamesCourse(config.raceField) ? config.raceField : BattleField(config.battle);
    case EGameMode::TimeAttack:
        return TimeAttackField(config.timeAttack.eStage);
    case EGameMode::Target:
        return FieldFromRamp(kTargetStage, config.target.eRamp, TargetDistance(config.target));
    default:
        return config.raceField;
    }
}

bool IsInMountains(const SConfig& config) {
    // Dereferenced without a test, so the start area must be one that GetAreaById finds.
    return GetAreaById(config.raceField.eStartAreaId)->region == ERegion::Hakone;
}

// `distance` matters in the linked modes alone. Time attack on a stage without a rule ends at the
// last line.
float TimeLimit(const SConfig& config, const SStorySeries& series, float distance) {
    if (config.GameMode == EGameMode::Story) {
        return series.fRestTime;
    }
    if (config.GameMode == EGameMode::Target) {
        return config.target.bShortCourse ? kShortTargetSeconds : kTargetSeconds;
    }
    if (IsLinkedMode(config.GameMode)) {
        // Exactly at the bound the shorter time still holds. On the highway 20 km gives 360 s and
        // 21 km gives 720 s, while in the mountains 11 km is already long.
        const bool isLong = distance > (IsInMountains(config) ? kLongMountainBattle : kLongBattle);
        return isLong ? kLongBattleSeconds : kBattleSeconds;
    }
    return kUnlimitedSeconds;
}

ETrafficPreset StoryTraffic(const SConfigStory& story) {
    // A lap above 0 overrides the choice by series: the first lap is light, later ones are dense.
    if (story.nLap > 0) {
        return story.nLap == 1 ? kLightRandom : kDenseRandom;
    }
    // Tested before the last line, as 6 and 8 would otherwise count as kFixed. That leaves 4, 5, 7
    // and 9 to 26 for kFixed, and 27 onwards for kFixedSlow.
    if (story.eSeries <= kLastSparseOpeningEpisode || std::ranges::count(kOtherSparseEpisodes, story.eSeries) > 0) {
        return kFixedSparse;
    }
    return story.eSeries > kLastBriskEpisode ? kFixedSlow : kFixed;
}

ETrafficPreset BattleTraffic(const SConfig& config) {
    const SConfigBattle& battle = config.battle;
    int tuneSum = config.nTunePower + config.nTuneHandling;
    for (int i = 0; i < battle.nRivalNum; ++i) {
        tuneSum += battle.nRivalTunePower[i] + battle.nRivalTuneHandling[i];
    }
    // The mean per car, with 1 added for the player, which also keeps the divisor above 0. It
    // rounds down: sums of 20 and 11 give 15.
    return tuneSum / (battle.nRivalNum + 1) < kMaxTuneSum ? kLightRandom : kDenseRandom;
}

ETrafficPreset HighwayTraffic(const SConfig& config) {
    switch (config.GameMode) {
    case EGameMode::Story:
        return StoryTraffic(config.story);
    case EGameMode::TimeAttack:
        return config.timeAttack.bOtherIsExist ? kDenseRandom : kNoTraffic;
    case EGameMode::Target:
        return kTargetRandom;
    case EGameMode::Battle:
    case EGameMode::Event:
        return BattleTraffic(config);
    default:
        return kFixed;
    }
}

}  // namespace

SConfig LimitConfig(SConfig config) {
    // Comes first, because the choice to keep the battle block below depends on the mode.
    if (config.GameMode < EGameMode::None || config.GameMode > EGameMode::Event) {
        config.GameMode = EGameMode::None;
    }
    config.ePlayView = std::clamp(config.ePlayView, EView::First, EView::Etc);
    LimitCar(config.myCar);
    LimitTune(config.nTunePower);
    LimitTune(config.nTuneHandling);
    config.story.nCharacterNum = std::clamp(config.story.nCharacterNum, 0, kMaxRivals);
    std::ranges::for_each(config.story.rivalCar, LimitCar);
    if (!IsLinkedMode(config.GameMode)) {
        // GetPlayerStart reads the rival and player numbers in every mode but Story, so values
        // left over from a linked race would pick a wrong grid place.
        config.battle = {};
    }
    LimitBattle(config.battle);
    LimitTarget(config.target);
    return config;
}

SStartRecord LimitStart(SStartRecord start) {
    return {LimitMagnitude(start.az, kFurthestStart), LimitMagnitude(start.px, kWidestStart),
            std::clamp(start.speed, 0.0f, kFastestStart)};
}

SConfigRaceField ResolveRaceField(const SConfig& config, const SStorySeries& series) {
    const SConfigRaceField field = FieldOfMode(config, series);
    // Takes one field or the other as a whole, never a mix, and limits whichever is chosen.
    return LimitField(NamesCourse(field) ? field : config.raceField);
}

// With the start at 1000000 and offsets 2127500, 4195000 and 6357500, entries 1 to 3 become
// 3127500, 5195000 and 7357500, the goal goes into entry 4 and the count is 5. Without a rule the
// goal is entry 1 and the count is 2.
STimeTable MakeTimeTable(const SConfig& config, const SStorySeries& series, float startOdo, float goalOdo) {
    STimeTable table;
    int next = 1;
    if (config.GameMode == EGameMode::TimeAttack && HasTimeAttackRule(config.raceField.eStage)) {
        const STimeAttackRule& rule = kTimeAttackRules[config.raceField.eStage - kFirstTimeAttackStage];
        table.seconds = rule.seconds;
        for (const float offset : rule.offsets) {
            // Skips the zero padding, which would otherwise put checkpoints on the start line.
            if (offset > 0.0f) {
                table.odo[next++] = startOdo + offset;
            }
        }
    } else {
        table.seconds.front() = TimeLimit(config, series, goalOdo - startOdo);
    }
    table.odo[next] = goalOdo;
    table.count = next + 1;
    return table;
}

int ChooseTrafficPreset(const SConfig& config) {
    const ETrafficPreset preset = HighwayTraffic(config);
    if (!IsInMountains(config)) {
        return preset;
    }
    // In the mountains the highway preset counts only through its bTable flag: a preset with a
    // table is replaced by kMountainRandom, one without it by no traffic. Linked and target races
    // run there without traffic.
    const bool isDuel = IsLinkedMode(config.GameMode) || config.GameMode == EGameMode::Target;
    return isDuel || !GetOtherPreset(preset).bTable ? kNoTraffic : kMountainRandom;
}

bool HasTraffic(const SConfig& config) {
    // Time attack follows its own switch; the other modes have traffic unless nobody races in
    // them.
    return config.GameMode == EGameMode::TimeAttack ? config.timeAttack.bOtherIsExist : !IsShowMode(config.GameMode);
}

SStartRecord GetPlayerStart(const SConfig& config, const SStorySeries& series) {
    if (config.GameMode == EGameMode::Story) {
        // The player moves into the lane only when alone and when the series sets no px. As the
        // result is added to the field's px, 0 keeps the place that the series asks for.
        const bool takesLane = config.story.nCharacterNum == 0 && series.raceField.fStartPX == 0.0f;
        return LimitStart({0.0f, takesLane ? kLanePx : 0.0f, series.fMyFirstSpeed});
    }
    // A player number past the entries written in a row finds a default record: az 0, px 0 and the
    // rolling start speed.
    return kBattleGrids[config.battle.nRivalNum][config.battle.nSelfPlayerNo];
}

SStartRecord GetPlayerStartBesideTarget(const SConfig& config, float targetPx) {
    // A target at -1800 takes slot 0 and sends the player to slot 1 at 1800. A target at 0 is 1800
    // away from both, takes neither, and the player gets slot 0.
    const auto isTaken = [&](int slot) { return std::abs(targetPx - kTargetGrid[slot].px) < kTargetSlotReach; };
    const int slot = isTaken(0) && !isTaken(1) ? 1 : 0;
    const std::array<float, 4>& offsets = GetRamp(config.target.eRamp).startOffsets;
    // The ramp holds two offsets per slot: entries 0 and 2 belong to slot 0, entries 1 and 3 to
    // slot 1.
    return {kTargetHeadStart + GetOdoOffset(config.myCar.eCarType) + offsets[slot] + offsets[slot + 2],
            kTargetGrid[slot].px};
}

SStartRecord GetCpuTargetStart() {
    // A player placed beside this start gets slot 1.
    return kTargetGrid[0];
}

SStartRecord GetStoryRivalStart(const SStoryRivalFeature& feature, int car, int rivalCount) {
    // A start from the story data goes through the limits; the built-in grid places below do not
    // need them.
    if (feature.bStartConfig) {
        return LimitStart({feature.fStartOdo, feature.fStartPX, feature.fStartSpeed});
    }
    // The grid is indexed from 0 but cars count from 1, as 0 is the player; car 0 would read
    // before the array.
    return rivalCount == 1 ? kLoneStoryRival : kStoryGrid[car - 1];
}

}  // namespace rk
