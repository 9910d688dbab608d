/*
 * Turns the outcome of the race just run into class promotions. Each check reduces its own rule to
 * one bool from the records in UserData and passes it to PromoteIf, which logs it and stores at
 * most one promotion. The records must already include that race, and nothing here remembers a
 * promotion as given, so a second call would count it again.
 */
#include "APP/Game/PlayState/Honor/LevelUpProc.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr uint32_t kClearsPerPromotion = 5;
constexpr uint32_t kStarsPerPromotion = 25;
constexpr int kWinsPerPromotion = 10;

const UserData& User() {
    return GameInfo::GetInstance().GetUserData();
}

void PromoteIf(bool earned, const char* check) {
    Sys::Printf(Sys::kLogInfo, "LevelUpProc::%s() earned:%d\n", check, earned);
    ClassInfo info = User().classInfo;
    // The class number falls as the class improves, and promotions already counted are subtracted
    // first, so they cannot add up to more than reaches kBest.
    if (earned && info.mClassID - info.mLevelCount > ClassInfo::kBest) {
        ++info.mLevelCount;
        GameInfo::GetInstance().StoreClassInfo(info);
    }
}

}  // namespace

void LevelUpProc::CheckStoryLevelUp() {
    const StoryPlayInfo& story = User().story;
    PromoteIf(story.StoryWins && story.GetRound() == 0 && story.ClearCount % kClearsPerPromotion == 0, __func__);
}

void LevelUpProc::CheckBattleLevelUp() {
    const BattleRecord& battle = User().battle;
    // The highest count as it stood before the race. A rise from 48 to 51 moves the quotient from
    // 1 to 2 and promotes; one from 51 to 60 stays at 2.
    const uint32_t before = battle.StarCountMax - battle.IncAndDecStarCountMax;
    PromoteIf(battle.IncAndDecStarCount > 0 && battle.StarCountMax / kStarsPerPromotion > before / kStarsPerPromotion,
              __func__);
}

void LevelUpProc::CheckTargetLevelUp() {
    const TargetRecord& target = User().target;
    PromoteIf(target.mResult > 0 && target.mRg_Win_Count % kWinsPerPromotion == 0, __func__);
}

void LevelUpProc::CheckChallengeRaceLevelUp() {
    const TargetRecord& target = User().target;
    // The count already includes a map completed by this very race, so its last block still
    // belongs to the first map when the count is 1.
    const bool isFirstMap = target.mRg_Clear_Count == (target.mRg_ClearWhole ? 1 : 0);
    PromoteIf(target.mResult > 0 && target.mRg_ClearBlock != TargetRecord::kNone && isFirstMap, __func__);
}

}  // namespace Mode
