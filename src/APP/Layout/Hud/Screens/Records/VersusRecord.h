// The versus battle record and the star count, as a versus race leaves them: written once the race has ended for the
// player, at the goal (RaceLayoutRankFinish) or by time-up (RaceLayoutTimeup). Main thread only.
//
// Stars are the player's versus rank score: how many a race wins or loses depends on the place and the number of
// rivals. A player whose StarCount is BattleRecord::kNoStarCount has none yet, and neither wins nor loses any.
#pragma once

#include "Vorna/Interface/rkRecords.h"

enum class StarRule {
    Goal,    ///< The race ended at the goal.
    TimeUp,  ///< By time-up: third of four wins more above 2000 stars, and a race that raises no maximum keeps it.
};

/// Place, win, run of wins, play count and the two driving styles.
void SetBattleRecord(const rk::SPlayResult& playResult);

/// The stars that the stored place is worth, by the race set-up's rival count.
int GetStarPoint(StarRule rule);

/// Adds GetStarPoint to the star count, and raises its maximum.
void UpdateStarCount(StarRule rule);

/// The time-up's record step: the two above with the race library's play result. Without one nothing changes.
void SetBattleRecordInfo();
