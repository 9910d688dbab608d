// Earns the car its promotions. Each check runs once after a race, and adds to ClassInfo::mLevelCount.
#pragma once

namespace Mode {

/// Main thread only.
class LevelUpProc {
public:
    LevelUpProc() = delete;

    static void CheckStoryLevelUp();          ///< For every fifth episode cleared in the first round.
    static void CheckBattleLevelUp();         ///< For every 25 stars of the highest count.
    static void CheckTargetLevelUp();         ///< For every tenth win.
    static void CheckChallengeRaceLevelUp();  ///< For each block of the first challenge map.
};

}  // namespace Mode
