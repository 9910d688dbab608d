// What a target (ghost) battle writes into the player's target record: the advantage, the area, revenge and crown
// flags, counts, a team sticker, dress-up points and levels, coins; and, for the challenge (a conquest of the map's
// courses, block by block) and the nationwide competition, their progress. Each step copies the play state's records,
// changes the copy and stores it back whole. Main thread only.
//
// The result screen runs, when the result shows: SetTargetRecord, AddDressUpPoint, AddZolteshCoin, and after its
// variables ResetDressUpPoint. At its creation: ResetChallengeResult, and InitTargetRecordChallengeInfo (challenge) or
// InitNationWideNo1 (competition).
#pragma once

#include "Vorna/Interface/rkRecords.h"

inline constexpr int kDressUpPointsPerLevel = 1000;
inline constexpr int kTimeUpResult = -100000;  ///< The target record's result of a race that timed out.

/// The target kinds that have progress of their own; the others are ordinary ghost battles.
inline constexpr int kTargetChallenge = 1;
inline constexpr int kTargetCompetition = 11;

/// The number of dress-up parts that the content level offers.
int GetTargetDressupPartMax();

/// The kind of the current target: TargetInfo::mSelectMethod.
int GetTargetKind();

// ---- The battle
// ------------------------------------------------------------------------------------------------------

/// `competitionAdvantage` is the competition race's advantage in millimetres, which counts in place of the library's.
void SetTargetRecord(const rk::SPlayResult& playResult, float competitionAdvantage);

/// How the player's ghost level compares with the target's: 1 above by up to 3, 0 far above, 2 equal, 3 below by up
/// to 3, 4 far below.
int GetGhostLevelDiff();
float GetPointUpRate(bool won);
int GetAddDressUpPoint(bool won);
void AddDressUpPoint(bool won);
/// Takes the levels gained out of the points again, leaving what is towards the next level.
void ResetDressUpPoint();

int GetAddZolteshCoin(bool won);
void AddZolteshCoin(bool won);
/// Whether the player's car holds the crown of every area offered, counting the area just raced by its result.
bool IsGrabbedAllArea();

// ---- The challenge
// ---------------------------------------------------------------------------------------------------

void ResetChallengeResult();
/// Copies the course that the menus chose, and its block, into the target record.
void InitTargetRecordChallengeInfo();
/// Progress after the battle stored by SetTargetRecord.
void SetChallengeRecord();
/// The run of losses in the challenge.
void SetChallengeLosses();
/// 2 when the next race, in the block's last course, wins a number plate.
int GetNextItemKind();

/// The challenge item table: the prize of a block cleared, by completed blocks (rows) and whole-map clears (columns).
int GetChallengeItem(int completedBlocks, int clearCount);

// ---- The competition
// -------------------------------------------------------------------------------------------------

inline constexpr int kNoCompetitionPlace = 150;  ///< Outside the nationwide list.

void InitNationWideNo1();
void SetNationWideNo1Record();
/// The 0-based place in the nationwide list that an advantage of `value` takes; 150 for none.
int GetNationWideNo1AdvantageRankingNo(int value);
