/*
 * Turns a finished versus race into changes of the player's battle record, in two steps that each
 * copy the record from GameInfo, edit the copy and store it back whole. SetBattleRecord writes the
 * place first; UpdateStarCount then has GetStarPoint turn that stored place and the rival count
 * into stars, so their order matters. Both steps add to running totals, so each must run once per
 * race. SetBattleRecordInfo chains them for a time-up.
 */
#include "APP/Layout/Hud/Screens/Records/VersusRecord.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/Hud/Screens/Records/RecordLog.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr uint32_t kHighStarCount = 2000;  ///< Above it a low place costs a star.

// Log output only: without a play log it prints nothing, and the record is written all the same.
// Several printed labels differ from the fields they show (bHitAnyWall prints bZoneEntered), so
// look a log line up here by its label.
void LogPlayLog() {
    rk::SPlayLog log;
    if (!RaceReadout::GetInstance().GetPlayLog(log)) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ PlayLog  @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "bHitAnyWall:%d\n", log.bZoneEntered);
    Sys::Printf(Sys::kLogInfo, "bHitGinzaAll:%d\n", log.bZoneSectionsComplete);
    Sys::Printf(Sys::kLogInfo, "bbHitAnyOther:%d\n", log.bTrafficHit);
    Sys::Printf(Sys::kLogInfo, "bHitAnyRival:%d\n", log.bRaceCarHit);
    Sys::Printf(Sys::kLogInfo, "bPushGoalOther:%d\n", log.bHeadOnTrafficHit);
    Sys::Printf(Sys::kLogInfo, "bPushManyNze121:%d\n", log.bHeadOnRaceCarHit);
    Sys::Printf(Sys::kLogInfo, "bHitRivalLongTime:%d\n", log.bLongContact);
    Sys::Printf(Sys::kLogInfo, "bHitCrash:%d\n", log.bFastInZone);
    Sys::Printf(Sys::kLogInfo, "bPassing:%d\n", log.bManyFlashes);
    Sys::Printf(Sys::kLogInfo, "bKeepLeft:%d\n", log.bZone16KeptInLine);
    Sys::Printf(Sys::kLogInfo, "bStopDog:%d\n", log.bGlancingHits);
    Sys::Printf(Sys::kLogInfo, "bDirt:%d\n", log.bLongDriveInMarkedAreas);
    Sys::Printf(Sys::kLogInfo, "RetireArea:%d\n", log.eAreaId);
    Sys::Printf(Sys::kLogInfo, "RetireAreaAZ:%f\n", static_cast<double>(log.fAZ));
    Sys::Printf(Sys::kLogInfo, "bTimeUp:%d\n", log.bTimeUp);
    Sys::Printf(Sys::kLogInfo, "bRetire:%d\n", log.bRetire);
    Sys::Printf(Sys::kLogInfo, "RestSec:%f\n", static_cast<double>(log.fRestSec));
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ PlayLog  @-@-@-@-@-@-@-@-@-@-@\n");
}

// Holds a style total within kMaxStyle on either side of zero, so a long run in one style stops at
// the limit and the next race in the other style moves it back at once.
int LimitStyle(int value) {
    return std::clamp(value, -Mode::BattleRecord::kMaxStyle, Mode::BattleRecord::kMaxStyle);
}

/// -1 above the high star count, else 0: what a low place costs.
int LowPlacePoint(bool high) {
    return high ? -1 : 0;
}

}  // namespace

void SetBattleRecord(const rk::SPlayResult& playResult) {
    LogPlayLog();
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::BattleRecord record = info.GetUserData().battle;
    // The snapshot has to be taken before the counts below change. UpdateStarCount leaves it
    // alone, so after both steps it still holds the star count from before the race.
    record.before = {.playCount = record.mVS_Play_Count,
                     .burstCount = record.mVS_Burst_Count,
                     .starCount = record.StarCount,
                     .coolOrWild = record.mVS_Cool_or_Wild,
                     .smoothOrRough = record.mVS_Smooth_or_Rough};
    record.mResult = playResult.nRank;
    // Ranks count from 0, so 0 is the win and any other value ends the run: two wins and then a
    // second place take mConsecutiveWins from 0 to 1, 2 and back to 0.
    if (playResult.nRank == 0) {
        record.mSurvived = true;
        ++record.mConsecutiveWins;
        Sys::Printf(Sys::kLogInfo, "tInfoBattleRecord.mConsecutiveWins\u3000Count Up:%ld\n",
                    static_cast<long>(record.mConsecutiveWins));
    } else {
        record.mSurvived = false;
        record.mConsecutiveWins = 0;
        Sys::Printf(Sys::kLogInfo, "tInfoBattleRecord.mConsecutiveWins\u3000Reset:%ld\n", 0L);
    }
    ++record.mVS_Play_Count;
    Sys::Printf(Sys::kLogInfo, "Before mVS_Cool_or_Wild:%ld\n", static_cast<long>(record.mVS_Cool_or_Wild));
    Sys::Printf(Sys::kLogInfo, "Before mVS_Smooth_or_Rough:%ld\n", static_cast<long>(record.mVS_Smooth_or_Rough));
    record.mVS_Cool_or_Wild = LimitStyle(record.mVS_Cool_or_Wild + playResult.nWildOrCool);
    record.mVS_Smooth_or_Rough = LimitStyle(record.mVS_Smooth_or_Rough + playResult.nRoughOrSmooth);
    info.SetBattleInfo(record);

    const Mode::BattleRecord& stored = info.GetUserData().battle;
    LogBanner("Set BattleRecord");
    Sys::Printf(Sys::kLogInfo, "mResult:%d\n", stored.mResult);
    Sys::Printf(Sys::kLogInfo, "mSurvived:%d\n", stored.mSurvived);
    for (size_t i = 0; i < stored.mOpponent_car_id.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "mOpponent_car_id[%d](CarNetID):%d\n", static_cast<int>(i),
                    static_cast<int>(stored.mOpponent_car_id[i]));
    }
    Sys::Printf(Sys::kLogInfo, "mVS_Play_Count:%ld\n", static_cast<long>(stored.mVS_Play_Count));
    Sys::Printf(Sys::kLogInfo, "mVS_Burst_Count:%d\n", stored.mVS_Burst_Count);
    Sys::Printf(Sys::kLogInfo, "mVS_Cool_or_Wild:%ld\n", static_cast<long>(stored.mVS_Cool_or_Wild));
    Sys::Printf(Sys::kLogInfo, "mVS_Smooth_or_Rough:%ld\n", static_cast<long>(stored.mVS_Smooth_or_Rough));
    LogBannerEnd("Set BattleRecord");
}

// Works from the stored record and changes nothing. The answer is 0 without a star count, with a
// rival count outside 1 to 3, or with a place beyond the last.
int GetStarPoint(StarRule rule) {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const int rivals = info.GetRaceSetting().battle.nRivalNum;
    const Mode::BattleRecord& record = info.GetUserData().battle;
    int point = 0;
    if (record.StarCount != Mode::BattleRecord::kNoStarCount) {
        // The comparison is strict: at exactly 2000 stars the last place costs nothing, at 2001 it
        // costs one.
        const bool high = record.StarCount > kHighStarCount;
        const int place = record.mResult;
        // A win pays one star for each rival beaten, and only the last place can cost one. At the
        // goal, three rivals give 3, 2, 1 for the first three places, two rivals give 2, 1, and
        // one rival gives 1; the last place then gives 0 or -1.
        switch (rivals) {
        case 3: {
            constexpr int kPoints[] = {3, 2, 1};
            if (place >= 0 && place <= 1) {
                point = kPoints[place];
            } else if (place == 2) {
                point = rule == StarRule::TimeUp && high ? 2 : 1;
            } else if (place == 3) {
                point = LowPlacePoint(high);
            }
            break;
        }
        case 2:
            point = place == 0 ? 2 : place == 1 ? 1 : place == 2 ? LowPlacePoint(high) : 0;
            break;
        case 1:
            point = place == 0 ? 1 : place == 1 ? LowPlacePoint(high) : 0;
            break;
        default:
            break;
        }
    }
    LogBanner("Set GetStarPoint");
    Sys::Printf(Sys::kLogInfo, "nRivalNum:%d\n", rivals);
    Sys::Printf(Sys::kLogInfo, "IncAndDec star_point:%d\n", point);
    LogBannerEnd("Set GetStarPoint");
    return point;
}

void UpdateStarCount(StarRule rule) {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::BattleRecord record = info.GetUserData().battle;
    Sys::Printf(Sys::kLogInfo, "Before StarCount:%d\n", static_cast<int>(record.StarCount));
    const bool counted = record.StarCount != Mode::BattleRecord::kNoStarCount;
    // GetStarPoint reads the play state, not this copy. The two still agree here because nothing
    // has been stored yet.
    const int point = GetStarPoint(rule);
    record.IncAndDecStarCount = point;
    // A point of -1 converts to the largest 32-bit value, and adding that wraps round to one less,
    // so 2001 becomes 2000. Stars are lost only above 2000, so the count cannot drop below zero
    // this way. Without a star count the point is 0, which keeps the marker value intact.
    record.StarCount += static_cast<uint32_t>(point);
    // A player without a star count keeps "none" as its maximum's source: it is no count.
    const bool risen = counted && record.StarCount > record.StarCountMax && (rule == StarRule::TimeUp || point > 0);
    if (risen) {
        // The rise is measured from the old maximum, not by the race's points, so it must be taken
        // before the maximum is overwritten. With a maximum of 2003, a win that lifts the count
        // from 2001 to 2004 gives a rise of 1.
        record.IncAndDecStarCountMax = static_cast<int>(record.StarCount - record.StarCountMax);
        record.StarCountMax = record.StarCount;
        Sys::Printf(Sys::kLogInfo, "StarCountMax Update!!!\n");
    } else if (rule == StarRule::Goal) {
        record.IncAndDecStarCountMax = 0;
    }
    info.SetBattleInfo(record);
    const Mode::BattleRecord& stored = info.GetUserData().battle;
    Sys::Printf(Sys::kLogInfo, "StarCount:%d IncAndDecStarCount:%d\n", static_cast<int>(stored.StarCount),
                stored.IncAndDecStarCount);
    Sys::Printf(Sys::kLogInfo, "StarCountMax:%d IncAndDecStarCountMax:%d\n", static_cast<int>(stored.StarCountMax),
                stored.IncAndDecStarCountMax);
}

void SetBattleRecordInfo() {
    rk::SPlayResult result;
    // Leaving before either step keeps the play count, the run of wins and the stars in agreement:
    // the race counts in none of them.
    if (!RaceReadout::GetInstance().GetPlayResult(result)) {
        Sys::Printf(Sys::kLogError, "@-@-@-@-@-@-@-@-@-@-@ Set TimeupRecord ERROR @-@-@-@-@-@-@-@-@-@-@\n");
        Sys::Printf(Sys::kLogError, "[%s] None GetPlayResult \n", "SetBattleRecordInfo");
        Sys::Printf(Sys::kLogError, "@-@-@-@-@-@-@-@-@-@-@ Set TimeupRecord ERROR @-@-@-@-@-@-@-@-@-@-@\n");
        return;
    }
    SetBattleRecord(result);
    UpdateStarCount(StarRule::TimeUp);
    LogBanner("Set TimeupRecord");
    Sys::Printf(Sys::kLogInfo, "mIncAndDec_Star_Count:%d\n",
                Mode::GameInfo::GetInstance().GetUserData().battle.IncAndDecStarCount);
    LogBannerEnd("Set TimeupRecord");
}
