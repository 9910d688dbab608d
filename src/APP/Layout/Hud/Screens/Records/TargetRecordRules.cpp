/*
 * Turns a finished ghost race into the player's target record and works out the dress-up points,
 * coins, crowns, challenge progress and competition place that follow from it. The record lives in
 * GameInfo's user data: functions here copy it, change the copy and store it back, so a later step
 * sees an earlier one only through that store. After a race SetTargetRecord comes first, since it
 * settles mResult, mRevenged and mGrabbedCrown, which the point, coin and challenge rules read.
 * For a challenge race, InitTargetRecordChallengeInfo must have filled the block and course counts
 * before that.
 */
#include "APP/Layout/Hud/Screens/Records/TargetRecordRules.h"

#include <algorithm>
#include <cstdint>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Hud/Screens/Records/RecordLog.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using Mode::GameInfo;
using Mode::TargetRecord;

constexpr int kAreaCount = 10;

/// Basic dress-up points by dress-up level, in steps of ten levels; from the fourth step on see GetAddDressUpPoint.
constexpr int kBasicDressUpPoints[] = {1000, 500, 340};
// Used outside levels 0 to 29, while the dress-up level is still below GetTargetDressupPartMax.
constexpr int kBasicPointsBelowMax = 250;
// Used once the dress-up level has reached that maximum.
constexpr int kBasicPointsAtMax = 200;

// ChallengeItem values: the row is the number of completed blocks, the column the number of
// finished rounds. The last row gives the sticker in each of the five rounds, so it belongs to the
// block begun with nine completed.
constexpr int kChallengeItems[10][5] = {
    {2, 1, 1, 2, 1}, {1, 2, 1, 1, 2}, {2, 1, 2, 1, 1}, {1, 1, 1, 2, 1}, {1, 2, 2, 1, 2},
    {2, 1, 1, 1, 1}, {1, 1, 2, 1, 2}, {1, 2, 1, 2, 1}, {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3},
};

// The numbers are the entries of kChallengeItems and are also compared with
// ItemAcquistionCompetitionType, so they must stay as they are.
enum ChallengeItem : int { kItemNone = 0, kItemDressUpDouble = 1, kItemNumberPlate = 2, kItemSticker = 3 };

// State of one course. A weak rival has to be beaten twice, with kProgressWeakOnce in between; any
// other rival clears the course in one win.
enum ChallengeProgressValue : int { kProgressNone = 0, kProgressWeakOnce = 1, kProgressCleared = 2 };

// Returns a copy, so a change counts only after StoreRecord. A copy taken before another
// function's store must not be stored after it, or that function's changes are lost.
TargetRecord GetRecord() {
    return GameInfo::GetInstance().GetUserData().target;
}
// Replaces the whole record, not single fields.
void StoreRecord(const TargetRecord& record) {
    GameInfo::GetInstance().SetTargetOpponentInfo(record);
}

// Guards indexes that come from player data before they reach an unchecked operator[]; a negative
// index is rejected before the cast to unsigned.
template <class Array>
bool InRange(const Array& array, int index) {
    return index >= 0 && static_cast<size_t>(index) < array.size();
}

// The format must hold exactly one int conversion; bool and small integer fields are widened to
// int by the parameter.
void Log(const char* format, int value) {
    Sys::Printf(Sys::kLogInfo, format, value);
}

// Prints the record it is given, not the stored one, so a caller that has stored further changes
// must read the record again first.
void LogChallengeFields(const TargetRecord& r) {
    Sys::Printf(Sys::kLogInfo, "-- ChallengeRace PlayStatus --\n");
    Log("mRg_Block:%d\n", r.mRg_Block);
    for (size_t i = 0; i < r.mRg_Progress.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "mRg_Progress[%d]:%d\n", static_cast<int>(i), r.mRg_Progress[i]);
    }
    Log("mRg_Clear_Count:%d\n", r.mRg_Clear_Count);
    Log("mRg_BlockPos:%d\n", r.mRg_BlockPos);
    Log("mRg_PlayRegion:%d\n", r.mRg_PlayRegion);
    Log("mRg_PlayRegionIdx:%d\n", r.mRg_PlayRegionIdx);
    Log("mRg_BlockIndexNo:%d\n", r.mRg_BlockIndexNo);
    for (size_t i = 0; i < r.mRg_BlockProgressOfBefore.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "mRg_BlockProgressOfBefore[%d]:%d\n", static_cast<int>(i),
                    r.mRg_BlockProgressOfBefore[i]);
    }
    for (size_t i = 0; i < r.mRg_BlockProgress.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "mRg_BlockProgress[%d]:%d\n", static_cast<int>(i), r.mRg_BlockProgress[i]);
    }
    Sys::Printf(Sys::kLogInfo, "\n-- ChallengeRace RaceResult --\n");
    Log("mRg_ResultBlock:%d\n", r.mRg_ResultBlock);
    Log("mRg_ResultBlockIdx:%d\n", r.mRg_ResultBlockIdx);
    Log("mRg_ResultRegion:%d\n", r.mRg_ResultRegion);
    Log("mRg_ResultRegionIdx:%d\n", r.mRg_ResultRegionIdx);
    Log("mRg_ResultProgressOfBefore:%d\n", r.mRg_ResultProgressOfBefore);
    Log("mRg_ResultProgress:%d\n", r.mRg_ResultProgress);
    Sys::Printf(Sys::kLogInfo, "\n-- ChallengeRace BlockClear --\n");
    Log("mRg_ClearWhole:%d\n", r.mRg_ClearWhole);
    Log("mRg_ClearBlock:%d\n", r.mRg_ClearBlock);
    Log("mRg_ClearBlockIdx:%d\n", r.mRg_ClearBlockIdx);
    Log("mRg_ClearRegion:%d\n", r.mRg_ClearRegion);
    Log("mRg_ClearRegionIdx:%d\n", r.mRg_ClearRegionIdx);
    Sys::Printf(Sys::kLogInfo, "\n-- ChallengeRace ItemAcquistionCompetition --\n");
    Log("mDressupPointDouble:%d\n", r.mDressupPointDouble);
    Log("mNumberPlate:%d\n", r.mNumberPlate);
    Log("mNumberPlateNextRace:%d\n", r.mNumberPlateNextRace);
    Log("mStickerOfWhole:%d\n", r.mStickerOfWhole);
    Sys::Printf(Sys::kLogInfo, "\n-- ChallengeRace BlockStatus --\n");
    Log("mTotalBlockNum:%d\n", r.mTotalBlockNum);
    Log("mCompletedBlockNum:%d\n", r.mCompletedBlockNum);
    Log("mRestBlockNum:%d\n", r.mRestBlockNum);
    Sys::Printf(Sys::kLogInfo, "\n-- ChallengeRace BlockInStatus --\n");
    Log("mBlockRegionNum:%d\n", r.mBlockRegionNum);
    Log("mCompletedBlockRegionNum:%d\n", r.mCompletedBlockRegionNum);
    Log("mRestBlockRegionNum:%d\n", r.mRestBlockRegionNum);
}

// Marks that the race completed no block. GetAddZolteshCoin tests mRg_ClearBlock against kNone to
// tell the two cases apart.
void ClearClearPosition(TargetRecord& r) {
    r.mRg_ClearWhole = false;
    r.mRg_ClearBlock = TargetRecord::kNone;
    r.mRg_ClearBlockIdx = TargetRecord::kNone;
    r.mRg_ClearRegion = TargetRecord::kNone;
    r.mRg_ClearRegionIdx = TargetRecord::kNone;
}

void LogNationWideNo1(const char* title, const TargetRecord& r) {
    LogBanner(title);
    Log("mCompetitionID:%d\n", r.mCompetitionID);
    Log("mPeriodID:%d\n", r.mPeriodID);
    Log("mBeforeBrakingPoint:%d\n", r.mBeforeBrakingPoint);
    Log("mBrakingPoint:%d\n", r.mBrakingPoint);
    Log("mEarnedNamePlate:%d\n", r.mEarnedNamePlate);
    LogBannerEnd(title);
}

}  // namespace

// Looks the maximum up by content level; a level outside the table counts as level 1. Level 3
// gives 97 parts, while 9 or -1 gives 83.
int GetTargetDressupPartMax() {
    constexpr int kPartsByLevel[] = {83, 83, 89, 97, 105, 105};
    constexpr int kUnknownLevel = 1;  ///< What a content level outside the table counts as.
    const int contentLevel = Sys::VersionInfo::GetInstance().GetContentLevel();
    const int level =
        contentLevel >= 0 && contentLevel < static_cast<int>(std::size(kPartsByLevel)) ? contentLevel : kUnknownLevel;
    const int parts = kPartsByLevel[level];
    Sys::Printf(Sys::kLogInfoT, "%s PartsMaxNum:%d Version:%d/%d\n", "GetTargetDressupPartMax", parts, level,
                contentLevel);
    return parts;
}

int GetTargetKind() {
    return GameInfo::GetInstance().GetTargetInfo().mSelectMethod;
}

// The unsigned casts keep both indexes inside the table even for a negative count. With 12
// completed blocks and a clear count of 1, row 2 and column 1 give kItemDressUpDouble.
int GetChallengeItem(int completedBlocks, int clearCount) {
    return kChallengeItems[static_cast<unsigned>(completedBlocks) % 10][static_cast<unsigned>(clearCount) % 5];
}

// Runs once per race, as it raises the play count and, through the challenge part, the course and
// loss counts. A win is rank 0; competitionAdvantage is used only for a competition target.
void SetTargetRecord(const rk::SPlayResult& playResult, float competitionAdvantage) {
    GameInfo& info = GameInfo::GetInstance();
    const Mode::TargetInfo& target = info.GetTargetInfo();
    const int kind = target.mSelectMethod;
    const bool won = playResult.nRank == 0;
    TargetRecord record = GetRecord();

    // Both flags need a win, so a true mRevenged already says that the race was won;
    // GetPointUpRate relies on that.
    record.mRevenged = target.revenge && won;
    record.mGrabbedCrown = target.mOpponent_Crown && won;
    // The cast drops the fraction: an advantage of 0.7 or -0.7 becomes 0 and is then settled by
    // the win, so that mResult is never stored as 0.
    record.mResult = static_cast<int>(kind == kTargetCompetition ? competitionAdvantage : playResult.fAdvantage);
    LogBanner("Set Result Advantage");
    Sys::Printf(Sys::kLogInfo, "fAdvantage:%f %f mResult:%d\n", static_cast<double>(playResult.fAdvantage),
                static_cast<double>(playResult.fAdvantage * 0.001f), record.mResult);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set Result Advantage @-@-@-@-@-@-@-@-@-@-@\n");
    if (record.mResult == 0) {
        record.mResult = won ? 1 : -1;  // a tie still tells a win from a loss
    }
    record.mArea = info.GetCurrentArea();
    // Play and win counts rise for every kind of target, not just for challenge races.
    ++record.mRg_Play_Count;
    if (won) {
        ++record.mRg_Win_Count;
    }

    // Challenge races give stickers only in the domestic edition.
    const bool stickerRegion =
        Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP || kind != kTargetChallenge;
    // A sticker needs a win, an active team of one's own, an opponent from another team and a
    // target that is not an appointment, besides the region rule above.
    const bool sticker = !info.IsTeamSuspended() && info.GetUserData().teamId != 0 && !target.appointment &&
                         info.GetRaceCarInfo(0).car.team_id() != target.teamId && stickerRegion && won;
    record.mAcquiredTeamStickerOfOpponent = sticker;
    record.mTeamIDOfOpponent = sticker ? target.teamId : 0;
    // Must be stored before the calls at the end: they start from the stored record, and the
    // challenge ones read mResult from it.
    StoreRecord(record);

    LogBanner("Set TargetRecord");
    Log("mResult:%d\n", record.mResult);
    Log("mArea:%d\n", record.mArea);
    Log("mRevenged:%d\n", record.mRevenged);
    Log("mGrabbedCrown:%d\n", record.mGrabbedCrown);
    Log("mRg_Play_Count:%d\n", record.mRg_Play_Count);
    Log("mRg_Win_Count:%d\n", record.mRg_Win_Count);
    Log("mAcquiredTeamStickerOfOpponent:%d\n", record.mAcquiredTeamStickerOfOpponent);
    Log("mTeamIDOfOpponent:%d\n", static_cast<int>(record.mTeamIDOfOpponent));
    LogBannerEnd("Set TargetRecord");

    if (kind == kTargetChallenge) {
        SetChallengeRecord();
        SetChallengeLosses();
    } else if (kind == kTargetCompetition) {
        SetNationWideNo1Record();
    }
}

// Grades the opponent from 0 to 4: 0 is four or more levels below the player, 1 is one to three
// below, 2 is equal, 3 is one to three above and 4 is four or more above. With the player at 10, a
// ghost at 7 gives 1, at 6 gives 0, at 13 gives 3 and at 14 gives 4.
int GetGhostLevelDiff() {
    const auto mine = static_cast<unsigned>(GameInfo::GetInstance().GetGhostLevel());
    const auto theirs = static_cast<unsigned>(GameInfo::GetInstance().GetTargetInfo().ghostLevel);
    int diff = 2;
    // The levels are compared before subtracting, because the unsigned difference would wrap round
    // the other way.
    if (mine > theirs) {
        diff = mine - theirs <= 3 ? 1 : 0;
    } else if (mine < theirs) {
        diff = theirs - mine < 4 ? 3 : 4;
    }
    Sys::Printf(Sys::kLogInfo, "GetGhostLevelDiff:%d MyGhostLevel:%d TargetGhostLevel:%d\n", diff,
                static_cast<int>(mine), static_cast<int>(theirs));
    return diff;
}

// The first rule that fits decides, so their order is the priority: the challenge's doubling item,
// revenge, crown, then the level difference. SetTargetRecord must have run for this race, since
// mRevenged is read from the record.
float GetPointUpRate(bool won) {
    const GameInfo& info = GameInfo::GetInstance();
    const Mode::TargetInfo& target = info.GetTargetInfo();
    const int diff = GetGhostLevelDiff();
    const float lossRate = diff >= 2 ? 0.5f : 0.0f;  // losing to a ghost at least as strong still earns a little
    // The doubling item replaces the other rates and is not multiplied with them: a win pays 2.0
    // even against a much weaker ghost.
    if (target.mSelectMethod == kTargetChallenge &&
        info.GetUserData().challenge.ItemAcquistionCompetitionType == kItemDressUpDouble) {
        return won ? 2.0f : lossRate;
    }
    if (info.GetUserData().target.mRevenged) {
        return 1.5f;
    }
    // A lost revenge race pays half whatever the levels are, unlike other losses, which pay
    // nothing against a weaker ghost.
    if (target.revenge && !won) {
        return 0.5f;
    }
    if (target.mOpponent_Crown) {
        return won ? 1.5f : lossRate;
    }
    if (!won) {
        return lossRate;
    }
    // Indexed by the grade from GetGhostLevelDiff: beating a ghost four or more levels below pays
    // nothing, an equal one the plain rate.
    constexpr float kWinRates[] = {0.0f, 0.5f, 1.0f, 1.5f, 1.5f};
    return kWinRates[diff];
}

// Basic points fall as the dress-up level rises. At level 25 the basic value is 340, and a win at
// rate 1.5 gives 510 points.
int GetAddDressUpPoint(bool won) {
    const int level = GameInfo::GetInstance().GetUserData().DressUpLv;
    int basic = 0;
    if (level >= 0 && level < 30) {
        basic = kBasicDressUpPoints[level / 10];
    } else {
        // Compares the level, not the number of owned parts, with the maximum. At level 85 with a
        // maximum of 89 the basic value is 250; at level 89 it is 200.
        basic = GetTargetDressupPartMax() > level ? kBasicPointsBelowMax : kBasicPointsAtMax;
    }
    const float rate = GetPointUpRate(won);
    // Any fraction is dropped.
    const int point = static_cast<int>(rate * static_cast<float>(basic));
    Sys::Printf(Sys::kLogInfo, "DressUpPoint AddPoint:%d = BasicPoint:%d * PointupRate:%0.1f\n", point, basic,
                static_cast<double>(rate));
    return point;
}

// Adds the points and turns full levels into dress-up levels and parts, one part per level.
// DressUpPoint keeps the full total, including the points already turned into levels, until
// ResetDressUpPoint takes them off.
void AddDressUpPoint(bool won) {
    GameInfo& info = GameInfo::GetInstance();
    Mode::UserData user = info.GetUserData();
    TargetRecord record = user.target;
    Sys::Printf(Sys::kLogInfo, "Before DressUpPoint:%d\n", record.DressUpPoint);
    record.DressUpPoint += GetAddDressUpPoint(won);
    const int levels = record.DressUpPoint / kDressUpPointsPerLevel;
    user.DressUpLv += levels;
    // The user copy still holds the old target record, so it has to be written before StoreRecord
    // below; in the other order the old record would replace the new one.
    info.SetUserData(user);

    const int maxParts = GetTargetDressupPartMax();
    record.mAddDressupLevel = levels;
    record.mAddDressupParts = levels;
    // Only the parts that still fit are granted, while the level rises in full. With a maximum of
    // 83, 82 owned and 3 levels gained, one part is added and 83 are owned.
    if (levels > 0 && record.mOwnedDressupParts + levels > maxParts) {
        // A count already above the maximum is kept as it is.
        record.mAddDressupParts = std::max(0, maxParts - record.mOwnedDressupParts);
        record.mOwnedDressupParts = std::max(record.mOwnedDressupParts, maxParts);
    } else {
        record.mOwnedDressupParts += levels;
    }
    StoreRecord(record);
    Sys::Printf(Sys::kLogInfo, "DressUpPoint:%d\n", record.DressUpPoint);
    Sys::Printf(Sys::kLogInfo, "DressUpLv:%d AddLv:%d\n", user.DressUpLv, levels);
    Sys::Printf(Sys::kLogInfo, "Owned_Dressup_Parts:%d AddParts\n", record.mOwnedDressupParts);
}

// Takes off the points spent on the last levels, leaving the remainder towards the next one. It
// uses the mAddDressupLevel left by AddDressUpPoint and does not clear it, so it belongs once
// after each such call.
void ResetDressUpPoint() {
    TargetRecord record = GetRecord();
    if (record.mAddDressupLevel > 0) {
        record.DressUpPoint -= record.mAddDressupLevel * kDressUpPointsPerLevel;
    }
    StoreRecord(record);
    Sys::Printf(Sys::kLogInfo, "Reset DressUpPoint:%d\n", record.DressUpPoint);
}

// The first rule that fits decides: a completed block, a grabbed crown, a revenge, then a plain
// win. The reasons do not add up, so a revenge win that also takes a crown pays 3 or 10, not 2
// more. A balance of kNone earns nothing.
int GetAddZolteshCoin(bool won) {
    const TargetRecord& record = GameInfo::GetInstance().GetUserData().target;
    if (record.mZolt_Coin == TargetRecord::kNone) {
        return 0;
    }
    // Depends on SetChallengeRecord having run for this race, as it sets or clears mRg_ClearBlock.
    if (GetTargetKind() == kTargetChallenge && record.mRg_ClearBlock != TargetRecord::kNone) {
        return record.mRg_ClearWhole ? 10 : 3;
    }
    if (record.mGrabbedCrown) {
        return IsGrabbedAllArea() ? 10 : 3;
    }
    if (record.mRevenged) {
        return won ? 2 : 0;
    }
    return won ? 1 : 0;
}

// The amount is worked out before the record is changed, because GetAddZolteshCoin reads the
// stored one. A balance of kNone stays so, as 0 is added.
void AddZolteshCoin(bool won) {
    const int coins = GetAddZolteshCoin(won);
    TargetRecord record = GetRecord();
    Sys::Printf(Sys::kLogInfo, "Before ZolteshCoin:%d\n", record.mZolt_Coin);
    record.mZolt_Coin += coins;
    record.mAddZolt_Coin = coins;
    StoreRecord(record);
    Sys::Printf(Sys::kLogInfo, "ZolteshCoin:%d AddZolteshCoin:%d\n", record.mZolt_Coin, coins);
}

// Stops at the first area whose crown is missing, so the log may not list every area.
bool IsGrabbedAllArea() {
    const GameInfo& info = GameInfo::GetInstance();
    const TargetRecord& record = info.GetUserData().target;
    const uint32_t car = info.GetUserData().netCarId;
    const int contentLevel = Sys::VersionInfo::GetInstance().GetContentLevelCapped();
    LogBanner("IsGrabbedAllArea");
    bool all = true;
    for (int area = 0; area < kAreaCount && all; ++area) {
        // Areas above the capped content level are left out and do not count as missing.
        if (GameInfo::GetAreaEntry(area).contentLevel > contentLevel) {
            continue;
        }
        bool held = false;
        // For the area just raced, the sign of mResult decides and the net service is not asked;
        // the other areas rely on its crown data.
        if (area == record.mArea && record.mResult > 0) {
            held = true;
        } else if (area == record.mArea && record.mResult < 0) {
            held = false;
        } else {
            held = Mode::NetService::GetInstance()->IsCrownCar(car, area);
        }
        Sys::Printf(Sys::kLogInfo, "AreaID:%d HasCrown:%d\n", area, held);
        all = held;
    }
    LogBannerEnd("IsGrabbedAllArea");
    return all;
}

// Clears what the last challenge race produced, including the item flags, but leaves course
// progress, block counts and the clear count alone.
void ResetChallengeResult() {
    TargetRecord r = GetRecord();
    r.mRg_ResultBlock = TargetRecord::kNone;
    r.mRg_ResultBlockIdx = TargetRecord::kNone;
    r.mRg_ResultRegion = TargetRecord::kNone;
    r.mRg_ResultRegionIdx = TargetRecord::kNone;
    r.mRg_ResultProgressOfBefore = TargetRecord::kNone;
    r.mRg_ResultProgress = TargetRecord::kNone;
    ClearClearPosition(r);
    r.mDressupPointDouble = false;
    r.mNumberPlate = false;
    r.mNumberPlateNextRace = false;
    r.mStickerOfWhole = false;
    StoreRecord(r);
    LogBanner("Reset TargetRecord ChallengeResult");
    Log("mRg_ResultBlock:%d\n", r.mRg_ResultBlock);
    Log("mRg_ResultBlockIdx:%d\n", r.mRg_ResultBlockIdx);
    Log("mRg_ResultRegion:%d\n", r.mRg_ResultRegion);
    Log("mRg_ResultRegionIdx:%d\n", r.mRg_ResultRegionIdx);
    Log("mRg_ResultProgressOfBefore:%d\n", r.mRg_ResultProgressOfBefore);
    Log("mRg_ResultProgress:%d\n", r.mRg_ResultProgress);
    Log("mRg_ClearWhole:%d\n", r.mRg_ClearWhole);
    Log("mRg_ClearBlock:%d\n", r.mRg_ClearBlock);
    Log("mRg_ClearBlockIdx:%d\n", r.mRg_ClearBlockIdx);
    Log("mRg_ClearRegion:%d\n", r.mRg_ClearRegion);
    Log("mRg_ClearRegionIdx:%d\n", r.mRg_ClearRegionIdx);
    Log("mDressupPointDouble:%d\n", r.mDressupPointDouble);
    Log("mNumberPlate:%d\n", r.mNumberPlate);
    Log("mNumberPlateNextRace:%d\n", r.mNumberPlateNextRace);
    Log("mStickerOfWhole:%d\n", r.mStickerOfWhole);
    LogBannerEnd("Reset TargetRecord ChallengeResult");
}

// Copies the selected block and course from the challenge info into the record and counts the
// block's cleared courses. SetChallengeRecord counts on from these values, so this has to run
// before the race's result is set.
void InitTargetRecordChallengeInfo() {
    const GameInfo& info = GameInfo::GetInstance();
    const Mode::ChallengeInfo& c = info.GetUserData().challenge;
    LogBanner("View ChallengeInfo");
    Sys::Printf(Sys::kLogInfo, "-- Rg --\n");
    for (size_t i = 0; i < c.RgProgress.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "RgProgress[%d]:%d\n", static_cast<int>(i), c.RgProgress[i]);
    }
    Log("RgClearCount:%d\n", c.RgClearCount);
    Sys::Printf(Sys::kLogInfo, "-- Selected --\n");
    Log("SelectedBlockID:%d\n", c.SelectedBlockID);
    Log("SelectedBlockPos:%d\n", c.SelectedBlockPos);
    Log("SelectedPrefId:%d\n", c.SelectedPrefId);
    Log("SelectedPrefPos:%d\n", c.SelectedPrefPos);
    Sys::Printf(Sys::kLogInfo, "-- Block In --\n");
    for (size_t i = 0; i < c.PrefIdInBlock.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "PrefIdInBlock[%d]:%d\n", static_cast<int>(i), c.PrefIdInBlock[i]);
    }
    Log("NumOfPrefInBlock:%d\n", c.NumOfPrefInBlock);
    Sys::Printf(Sys::kLogInfo, "-- Target --\n");
    Log("IsWeakRival:%d\n", c.IsWeakRival);
    Sys::Printf(Sys::kLogInfo, "-- BlockNum --\n");
    Log("TotalBlockNum:%d\n", c.TotalBlockNum);
    Log("CompletedBlockNum:%d\n", c.CompletedBlockNum);
    Sys::Printf(Sys::kLogInfo, "-- Item --\n");
    Log("ItemAcquistionCompetitionType:%d\n", c.ItemAcquistionCompetitionType);
    LogBannerEnd("View ChallengeInfo");

    TargetRecord r = GetRecord();
    r.mRg_Block = c.SelectedBlockID;
    r.mRg_BlockPos = c.SelectedBlockPos;
    r.mRg_PlayRegion = static_cast<int8_t>(info.GetTargetInfo().playRegion);
    // Two indexes for the same course: mRg_PlayRegionIdx selects its entry in mRg_Progress,
    // mRg_BlockIndexNo its slot within the block.
    r.mRg_PlayRegionIdx = c.SelectedPrefId;
    r.mRg_BlockIndexNo = c.SelectedPrefPos;
    r.mRg_Clear_Count = c.RgClearCount;
    r.mRg_Progress = c.RgProgress;
    // Limits the count to the slots the block arrays have, so that the loop and the remaining
    // count agree.
    const int courses = std::clamp(c.NumOfPrefInBlock, 0, Mode::kChallengeCoursesPerBlock);
    int cleared = 0;
    for (int b = 0; b < Mode::kChallengeCoursesPerBlock; ++b) {
        if (b >= courses) {
            r.mRg_BlockProgress[b] = 0;
            continue;
        }
        const int course = c.PrefIdInBlock[b];
        // A course id outside the progress table counts as not yet begun. Three courses with
        // progress 2, 1 and 0 give one cleared and two remaining, as a weak rival beaten once is
        // not a clear.
        const int progress = InRange(c.RgProgress, course) ? c.RgProgress[course] : kProgressNone;
        r.mRg_BlockProgressOfBefore[b] = progress;
        r.mRg_BlockProgress[b] = progress;
        if (progress == kProgressCleared) {
            ++cleared;
        }
    }
    r.mCompletedBlockRegionNum = cleared;
    r.mTotalBlockNum = c.TotalBlockNum;
    r.mCompletedBlockNum = c.CompletedBlockNum;
    r.mRestBlockNum = c.TotalBlockNum - c.CompletedBlockNum;
    r.mBlockRegionNum = courses;
    r.mRestBlockRegionNum = courses - cleared;
    StoreRecord(r);
    LogBanner("Init TargetRecord ChallengeInfo");
    LogChallengeFields(r);
    LogBannerEnd("Init TargetRecord ChallengeInfo");
}

// Applies the race to the course, then to its block, then to the whole round, each step only when
// the one before is complete. It reads mResult from the stored record, so SetTargetRecord stores
// that first.
void SetChallengeRecord() {
    const Mode::ChallengeInfo& challenge = GameInfo::GetInstance().GetUserData().challenge;
    TargetRecord r = GetRecord();
    const int k = r.mRg_BlockIndexNo;
    // A win with an index outside either table changes no progress; the record is stored back as
    // it was.
    const bool known = InRange(r.mRg_BlockProgress, k) && InRange(r.mRg_Progress, r.mRg_PlayRegionIdx);
    if (r.mResult > 0 && known) {
        r.mRg_ResultBlock = r.mRg_Block;
        r.mRg_ResultBlockIdx = r.mRg_BlockPos;
        r.mRg_ResultRegion = r.mRg_PlayRegion;
        r.mRg_ResultRegionIdx = r.mRg_PlayRegionIdx;
        // Has to be read before the progress is raised, as it is the value from before this race.
        r.mRg_ResultProgressOfBefore = r.mRg_BlockProgress[k];
        int& progress = r.mRg_BlockProgress[k];
        // From 0, the first win against a weak rival gives 1 and leaves the counts alone; the
        // second gives 2 and counts the course as cleared.
        if (challenge.IsWeakRival) {
            ++progress;
            if (progress > kProgressWeakOnce) {
                progress = kProgressCleared;
                ++r.mCompletedBlockRegionNum;
                r.mRestBlockRegionNum = r.mBlockRegionNum - r.mCompletedBlockRegionNum;
            }
        } else {
            progress = kProgressCleared;
            ++r.mCompletedBlockRegionNum;
            r.mRestBlockRegionNum = r.mBlockRegionNum - r.mCompletedBlockRegionNum;
        }
        // The block slot and the overall table hold the same course's progress and must be kept
        // equal.
        r.mRg_Progress[r.mRg_PlayRegionIdx] = progress;
        r.mRg_ResultProgress = progress;
        // The last course completes the block. With 10 blocks in all and 9 completed, this makes
        // 10, leaves none and finishes the round, so mRg_Clear_Count rises too.
        if (r.mRestBlockRegionNum == 0) {
            ++r.mCompletedBlockNum;
            r.mRestBlockNum = r.mTotalBlockNum - r.mCompletedBlockNum;
            if (r.mRestBlockNum == 0) {
                ++r.mRg_Clear_Count;
                r.mRg_ClearWhole = true;
            } else {
                r.mRg_ClearWhole = false;
            }
            // Grants the item that the challenge info names for this block, and only when the
            // block is completed.
            switch (challenge.ItemAcquistionCompetitionType) {
            case kItemDressUpDouble:
                r.mDressupPointDouble = true;
                break;
            case kItemNumberPlate:
                r.mNumberPlate = true;
                break;
            case kItemSticker:
                r.mStickerOfWhole = true;
                break;
            default:
                break;
            }
            r.mRg_ClearBlock = r.mRg_ResultBlock;
            r.mRg_ClearBlockIdx = r.mRg_ResultBlockIdx;
            r.mRg_ClearRegion = r.mRg_ResultRegion;
            r.mRg_ClearRegionIdx = r.mRg_ResultRegionIdx;
        } else {
            ClearClearPosition(r);
        }
    } else if (r.mResult <= 0) {
        // A loss records where the race was run with a result progress of 0, but leaves the
        // course's own progress as it was.
        r.mRg_ResultProgress = kProgressNone;
        r.mRg_ResultBlock = r.mRg_Block;
        r.mRg_ResultBlockIdx = r.mRg_BlockPos;
        r.mRg_ResultRegion = r.mRg_PlayRegion;
        r.mRg_ResultRegionIdx = r.mRg_PlayRegionIdx;
        ClearClearPosition(r);
    }
    StoreRecord(r);
    // GetNextItemKind reads the stored record, so the new counts must be stored before this call.
    if (GetNextItemKind() == kItemNumberPlate) {
        TargetRecord next = GetRecord();
        next.mNumberPlateNextRace = true;
        StoreRecord(next);
    }
    LogBanner("Set TargetRecord ChallengeInfo");
    // Read again because the flag for the next race is set on a separate copy.
    LogChallengeFields(GetRecord());
    LogBannerEnd("Set TargetRecord ChallengeInfo");
}

// An item is at stake only when one course of the block remains; otherwise the result is
// kItemNone.
int GetNextItemKind() {
    const TargetRecord& r = GameInfo::GetInstance().GetUserData().target;
    const bool lastCourse = r.mRestBlockRegionNum == 1;
    // The table covers clear counts 0 to 4. From 5 on, and for a negative count through the cast,
    // the last course offers the dress-up doubling.
    if (static_cast<unsigned>(r.mRg_Clear_Count) > 4) {
        return lastCourse ? kItemDressUpDouble : kItemNone;
    }
    return lastCourse ? GetChallengeItem(r.mCompletedBlockNum, r.mRg_Clear_Count) : kItemNone;
}

// Counts losses in a row from the stored mResult; a single win sets the count back to 0.
void SetChallengeLosses() {
    GameInfo& info = GameInfo::GetInstance();
    Mode::ChallengeInfo challenge = info.GetUserData().challenge;
    if (info.GetUserData().target.mResult >= 0) {
        challenge.RgConsecutiveLosses = 0;
    } else {
        ++challenge.RgConsecutiveLosses;
    }
    info.SetChallengeInfo(challenge);
    LogBanner("Set ChallengeInfo");
    Sys::Printf(Sys::kLogInfo, "-- Rg --\n");
    Log("RgConsecutiveLosses:%d\n", challenge.RgConsecutiveLosses);
    LogBannerEnd("Set ChallengeInfo");
}

// Prepares the record and the ranking for a competition. Without a manager the ids become 0 and
// the ranking in the target info is left untouched.
void InitNationWideNo1() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    TargetRecord r = GetRecord();
    r.mCompetitionID = manager != nullptr ? static_cast<int>(manager->GetLatestCompetitionId()) : 0;
    r.mPeriodID = manager != nullptr ? manager->GetPeriodId() : 0;
    r.mBeforeBrakingPoint = 0;
    r.mBrakingPoint = 0;
    r.mEarnedNamePlate = 0;
    StoreRecord(r);
    LogNationWideNo1("Init TargetRecord NationWideNo1", r);
    if (manager == nullptr) {
        return;
    }
    Mode::TargetInfo target = GameInfo::GetInstance().GetTargetInfo();
    const auto top = manager->GetLGCIR_TopResult();
    const size_t count = std::min(top.size(), target.competitionRanking.size());  // the list holds 150 at most
    // Cleared first so that places beyond a shorter list hold 0 instead of entries from an earlier
    // one.
    target.competitionRanking.fill(0);
    std::copy_n(top.begin(), count, target.competitionRanking.begin());
    GameInfo::GetInstance().SetTargetGhostInfo(target);
    LogBanner("Init TargetInfo NationWideNo1Ranking");
    for (size_t place = 0; place < target.competitionRanking.size(); ++place) {
        Sys::Printf(Sys::kLogInfo, "[%s](%d:%d)\n", "InitTargetNationWideNo1Record", static_cast<int>(place + 1),
                    target.competitionRanking[place]);
    }
    LogBannerEnd("Init TargetInfo NationWideNo1Ranking");
}

// Refreshes the ids and the earlier braking point after the race; without a manager the stored
// ones stay. It starts from the record SetTargetRecord has just stored, so the race result is
// kept.
void SetNationWideNo1Record() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    TargetRecord r = GetRecord();
    if (manager != nullptr) {
        r.mCompetitionID = static_cast<int>(manager->GetLatestCompetitionId());
        r.mPeriodID = manager->GetPeriodId();
        r.mBeforeBrakingPoint = manager->GetLGCIR_BrakingPoint();
    }
    r.mBrakingPoint = 0;
    r.mEarnedNamePlate = 0;
    StoreRecord(r);
    LogNationWideNo1("Set TargetRecord NationWideNo1", r);
}

// Returns the place counted from 0 that the value would take, or kNoCompetitionPlace. The first
// lower entry decides, so the ranking must run from the highest value down.
int GetNationWideNo1AdvantageRankingNo(int value) {
    const auto& ranking = GameInfo::GetInstance().GetTargetInfo().competitionRanking;
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    // An own result of 0 counts as having none yet.
    const int own = manager != nullptr ? manager->GetLGCIR_Result() : 0;
    constexpr const char* kName = "GetNationWideNo1AdvantageRankingNo";
    Sys::Printf(Sys::kLogInfo, "[%s]AdvantageRanking List Start----\n", kName);
    for (size_t place = 1; place <= ranking.size(); ++place) {
        Sys::Printf(Sys::kLogInfo, "[%s](%d:%d/%d)\n", kName, static_cast<int>(place), ranking[place - 1], value);
    }
    Sys::Printf(Sys::kLogInfo, "[%s]AdvantageRanking List End----\n", kName);
    // A result enters the list where it beats an entry, unless the player's own recorded result is better already.
    if (own != 0 && own >= value) {
        return kNoCompetitionPlace;
    }
    // Used only for the log line below; it has no effect on the place.
    const bool negative = std::ranges::any_of(ranking, [](int entry) { return entry < 0; });
    for (size_t place = 1; place <= ranking.size(); ++place) {
        // An equal entry keeps its place ahead of the new value. With 900, 700, 700, 500 and a
        // value of 700, the fourth entry is the first lower one, so 3 is returned. Unfilled places
        // hold 0, so any positive value beats them and a negative one does not.
        if (ranking[place - 1] >= value) {
            continue;
        }
        Sys::Printf(
            Sys::kLogInfo,
            "@@@@@@@@@@@@ Check Record NationWideNo1 bRecord:%d RankingNo:%d rankingAdvantage:%d myAdvantage:%d "
            "advantageValue:%d @@@@@@@@@@@@@@@@@@@\n",
            negative, static_cast<int>(place), ranking[place - 1], own, value);
        Sys::Printf(Sys::kLogInfo,
                    "@@@@@@@@@@@@ Update Record NationWideNo1 RankingNo:%d advantageValue:%d oldMyAdvantage:%d "
                    "@@@@@@@@@@@@@@@@@@@\n",
                    static_cast<int>(place), value, own);
        return static_cast<int>(place - 1);
    }
    return kNoCompetitionPlace;
}
