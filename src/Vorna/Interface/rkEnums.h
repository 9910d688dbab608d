// The enumerations and fixed counts of a race. Files, packets and the server store these values: never renumber them.
#pragma once

#include <cstdint>

namespace rk {

// The cars of a race are indexed 0 (the player), 1 to 3 (rivals) and 4 to 15 (traffic).
inline constexpr int kPlayerIndex = 0;
inline constexpr int kMaxRivals = 3;
inline constexpr int kMaxRacers = 1 + kMaxRivals;
inline constexpr int kFirstTrafficIndex = kMaxRacers;
inline constexpr int kMaxCars = 16;
inline constexpr int kMaxCabinets = 4;

// Car types, areas, stages, ramps, guide signs, story characters and episodes are plain numbers, named in rkNames.h.
// In each of them 0 means none, and the counts include it.
inline constexpr int kCarTypeCount = 67;
inline constexpr int kAreaCount = 135;
inline constexpr int kStageCount = 184;
inline constexpr int kRampCount = 55;
inline constexpr int kGuideCount = 109;
inline constexpr int kStoryCharacterCount = 135;
inline constexpr int kEpisodeCount = 74;

inline constexpr int kFirstTrafficCarType = 62;
inline constexpr int kLastTrafficCarType = 66;
inline constexpr int kTruckCarType = 66;

inline constexpr int kFirstTimeAttackStage = 123;
inline constexpr int kLastTimeAttackStage = 148;
inline constexpr int kTargetStage = 149;
inline constexpr int kBattleStage = 150;
inline constexpr int kFreeStage = 151;

enum class ETransmission : std::int32_t { AT, MT };

enum class EView : std::int32_t { First, Third, Etc };

enum class EGameMode : std::int32_t { None, MapRunner, Ending, Story, Battle, TimeAttack, Target, Event };

/// The modes that race against other cabinets.
constexpr bool IsLinkedMode(EGameMode mode) {
    return mode == EGameMode::Battle || mode == EGameMode::Event;
}

enum class ERaceState : std::int32_t {
    None,
    CountDown,
    Run,
    Retire,
    SlowDown,  ///< Time has run out and the car is being stopped; it may still roll over the goal.
    StopWait,  ///< Stopped, waiting for the linked cars to stop.
    TimeUp,
    GoalWait,  ///< Finished, waiting for the linked cabinets' results.
    Goal,
    Defeat,
    Suspend,  ///< A story race breaks off, to be resumed by the next one.
};

/// The states in which the play has a result.
constexpr bool IsRaceOver(ERaceState state) {
    return state == ERaceState::Retire || state == ERaceState::TimeUp || state == ERaceState::Goal;
}

enum class EJctSelect : std::int32_t { None, Deciding, Left, Right };

/// Which branch of the fork ahead a guide arrow is meant for.
enum class ESide : std::int32_t { Both, Left, Right };

/// Warning of the road ahead: red, orange and blue bends from sharp to gentle, and green for forks.
enum class EArrow : std::int32_t {
    None,
    RedLeft,
    RedRight,
    RedSLeft,
    RedSRight,
    OrangeLeft,
    OrangeRight,
    OrangeSLeft,
    OrangeSRight,
    BlueLeft,
    BlueRight,
    Caution,
    GreenForward,
    GreenLeft,
    GreenRight,
};

enum class ERegion : std::int32_t { None, Hakone, Metro, Osaka, Nagoya, Fukuoka, Western };
inline constexpr int kRegionCount = 7;

/// How a stage's route is formed.
enum class EStageKind : std::int32_t { None, Loop, Series, Target, Battle, Free, OnlyLeft, OnlyRight };

}  // namespace rk
