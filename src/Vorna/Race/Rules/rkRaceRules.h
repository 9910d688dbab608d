// The rules that differ by game mode: where a race runs, how long it may take, who starts where, and its traffic.
#pragma once

#include "Vorna/Interface/rkConfig.h"
#include "Vorna/Race/Rules/rkCheckpoints.h"
#include "Vorna/Story/rkStoryConfig.h"

namespace rk {

/// A place on the start grid.
struct SStartRecord {
    float az = 0.0f;  ///< Ahead of the start position, mm.
    float px = 0.0f;  ///< mm.
    float speed = kRollingStartSpeed;
};

/// The modes in which nobody races: they have no count-down and no goal.
constexpr bool IsShowMode(EGameMode mode) {
    return mode == EGameMode::None || mode == EGameMode::MapRunner || mode == EGameMode::Ending;
}

/// Brings every number that indexes a table, or that places a car, within its limits.
SConfig LimitConfig(SConfig config);
SStartRecord LimitStart(SStartRecord start);

/// The race field that the mode's block asks for, or else the caller's. `series` counts in Story only.
SConfigRaceField ResolveRaceField(const SConfig& config, const SStorySeries& series);

// These expect the resolved race field in `config`, and a start area.
STimeTable MakeTimeTable(const SConfig& config, const SStorySeries& series, float startOdo, float goalOdo);
/// The number of the traffic preset.
int ChooseTrafficPreset(const SConfig& config);
bool HasTraffic(const SConfig& config);

/// Outside Target; its px is added to that of the race field.
SStartRecord GetPlayerStart(const SConfig& config, const SStorySeries& series);
/// The player starts beside a target that starts at `targetPx`.
SStartRecord GetPlayerStartBesideTarget(const SConfig& config, float targetPx);
SStartRecord GetCpuTargetStart();
/// `car` is 1 to `rivalCount`.
SStartRecord GetStoryRivalStart(const SStoryRivalFeature& feature, int car, int rivalCount);

}  // namespace rk
