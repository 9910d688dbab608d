/*
 * Decides which titles the player has just earned and adds them to the list of won titles in the
 * user data. Each check derives a key from the play records, the race log or the date, and passes
 * it with a group to Award. Award looks up the code in the title table, and AddHonor stores it
 * through GameInfo. The list is short, so the order of the checks decides which titles get a
 * place. Two flags in this file carry facts from one call to a later one, until they are used or
 * ResetGetHonorList sets them back.
 */
#include "APP/Game/PlayState/Honor/HonorProc.h"

#include <algorithm>
#include <utility>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorManager.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

using Game::HonorGroup;
using Game::HonorManager;

constexpr int kAllAreaCourses[] = {17, 18};

/// Dates as MMDD. A season that ends before it begins runs over the new year.
struct Season {
    Game::HonorSeason key;
    int first;
    int last;
};

constexpr Season kSpring = {Game::kHonorSpring, 325, 407};
constexpr Season kYearEnd = {Game::kHonorYearEnd, 1221, 107};

constexpr int kPressesPerBand = 8;
constexpr int kTopBand = 4;
constexpr int kKeysPerBand = 10000;

// While true, it bars the title for a round without a loss. ClearStoryFlag lifts the bar, and
// ResetGetHonorList puts it back.
bool g_bStoryFlag = true;
bool g_bSpeedSpot = false;

const UserData& User() {
    return GameInfo::GetInstance().GetUserData();
}

void LogCall(const char* check) {
    Sys::Printf(Sys::kLogInfo, "[HONOR LOG] call : HonorProc::%s\n", check);
}

// A code that the table lacks keeps its number but gets the text of title 0.
Title MakeTitle(uint32_t code) {
    Title title{.code = code};
    for (int line = 0; line < std::ssize(title.lines); ++line) {
        title.lines[line] = HonorProc::GetHonorText(code, line);
    }
    return title;
}

void Award(HonorGroup group, uint32_t firstKey, uint32_t lastKey) {
    if (const HonorManager* table = HonorManager::GetInstance()) {
        // No match becomes code 0, which AddHonor ignores, so a check may pass a key that no title
        // has.
        HonorProc::AddHonor(table->Find(group, firstKey, lastKey).value_or(0));
    }
}

void Award(HonorGroup group, uint32_t key) {
    Award(group, key, key);
}

void AwardIf(bool earned, HonorGroup group, uint32_t key) {
    if (earned) {
        Award(group, key);
    }
}

void AwardEpisodeIf(bool inRound, HonorGroup group) {
    const int episode = GameInfo::GetInstance().GetEpisodeID();
    // Episodes count from 0 and the table's keys from 1: episode 0 looks for key 1.
    AwardIf(inRound && User().story.IsClearBit(episode), group, episode + 1);
}

// Looks at the last episode alone: it must be the current one, and its clear bit must be set.
bool IsRoundCompleted() {
    constexpr int kLastEpisode = kStoryEpisodeCount - 1;
    return GameInfo::GetInstance().GetEpisodeID() == kLastEpisode && User().story.IsClearBit(kLastEpisode);
}

// 25 March gives 325 and 7 January gives 107, so later dates in a year have larger numbers.
int GetToday() {
    constexpr int kDatesPerMonth = 100;
    const Sys::Utility::DateTime now = GameInfo::GetInstance().GetLocalTime();
    return now.GetMonth() * kDatesPerMonth + now.GetDay();
}

void CheckSeason(const Season& season) {
    const int today = GetToday();
    const bool hasBegun = today >= season.first;
    const bool hasNotEnded = today <= season.last;
    // Within one year both limits must hold; over the new year one is enough. For 1221 to 107,
    // 1225 passes as begun, 105 as not yet ended, and 601 fails both.
    const bool inSeason = season.first <= season.last ? hasBegun && hasNotEnded : hasBegun || hasNotEnded;
    const bool onAllAreas = std::ranges::count(kAllAreaCourses, GameInfo::GetInstance().GetCourseID()) > 0;
    AwardIf(inSeason && onAllAreas && User().timeAttack.mbUpdateMyBest, HonorGroup::Season, season.key);
}

}  // namespace

const char* HonorProc::GetHonorText(uint32_t code, int line) {
    const HonorManager* table = HonorManager::GetInstance();
    // The cast turns a negative line into a huge number, so one comparison covers both ends.
    if (table == nullptr || static_cast<size_t>(line) >= Game::HonorRecord::kLineCount) {
        return nullptr;
    }
    const Game::HonorRecord* title = table->GetTitle(code);
    if (title == nullptr) {
        Sys::Printf(Sys::kLogWarning, "[HONOR LOG] Error : there is no title %u\n", code);
        title = table->GetTitle(0);
    }
    // Title 0 is missing too when the table is empty, hence the second null test. An empty line
    // also gives null, not an empty string.
    return title != nullptr && title->lines[line][0] != '\0' ? title->lines[line].data() : nullptr;
}

void HonorProc::SetHonor(uint32_t code) {
    TitleInfo titles = User().titles;
    titles.current = MakeTitle(code);
    GameInfo::GetInstance().StoreTitleInfo(titles);
}

void HonorProc::AddHonor(uint32_t code) {
    TitleInfo titles = User().titles;
    // Stops at the same code or at the first free place, whichever comes first. As the list fills
    // from the front, a title already won is found before a free place and is not entered twice.
    // If the list is full of other titles, the new one is dropped.
    const auto place =
        std::ranges::find_if(titles.won, [code](const Title& won) { return won.code == code || won.code == 0; });
    if (code != 0 && code != titles.current.code && place != titles.won.end()) {
        *place = MakeTitle(code);
        GameInfo::GetInstance().StoreTitleInfo(titles);
    }
}

void HonorProc::ResetGetHonorList() {
    LogCall(__func__);
    TitleInfo titles = User().titles;
    // The title in use, titles.current, is kept; just the won list is emptied.
    titles.won = {};
    GameInfo::GetInstance().StoreTitleInfo(titles);
    g_bStoryFlag = true;
    g_bSpeedSpot = false;
}

// ---- Story ----------------------------------------------------------------------------------------------------------

void HonorProc::CheckStoryHonor() {
    LogCall(__func__);
    if (!User().story.StoryWins) {
        return;
    }
    // The rarest first: only three fit.
    CheckStoryNoLoseClearHonor();
    CheckStoryTotalClearHonor();
    CheckStoryRoundClearHonor();
    CheckStoryConsecutiveWinsHonor();
    CheckStoryOtherClearHonor();
    CheckStoryClearHonor();
    CheckStoryEvenRoundClearHonor();
    CheckStoryOddRoundClearHonor();
}

void HonorProc::CheckStoryClearHonor() {
    LogCall(__func__);
    AwardEpisodeIf(User().story.GetRound() == 0, HonorGroup::StoryClear);
}

void HonorProc::CheckStoryEvenRoundClearHonor() {
    LogCall(__func__);
    // GetRound counts from 0, so a value of 1 is the second round and gives 2, which is even.
    const uint32_t roundNumber = User().story.GetRound() + 1;
    AwardEpisodeIf(roundNumber % 2 == 0, HonorGroup::StoryEvenRoundClear);
}

void HonorProc::CheckStoryOddRoundClearHonor() {
    LogCall(__func__);
    const uint32_t roundNumber = User().story.GetRound() + 1;
    // The first round is odd too, but CheckStoryClearHonor deals with it, so this group starts
    // with the third.
    AwardEpisodeIf(roundNumber > 1 && roundNumber % 2 == 1, HonorGroup::StoryOddRoundClear);
}

void HonorProc::CheckStoryRoundClearHonor() {
    LogCall(__func__);
    // The key is the number of the round just finished: GetRound 0 gives key 1. The check must
    // therefore run before the round moves on.
    AwardIf(IsRoundCompleted(), HonorGroup::StoryRoundClear, User().story.GetRound() + 1);
}

void HonorProc::CheckStoryOtherClearHonor() {
    LogCall(__func__);
    AwardIf(User().story.bWinCharacter, HonorGroup::StoryOtherClear, 1);
}

void HonorProc::CheckStoryTotalClearHonor() {
    LogCall(__func__);
    Award(HonorGroup::StoryTotalClear, User().story.ClearCount);
}

void HonorProc::CheckStoryConsecutiveWinsHonor() {
    LogCall(__func__);
    Award(HonorGroup::StoryConsecutiveWins, User().story.ConsecutiveWins);
}

void HonorProc::CheckStoryNoLoseClearHonor() {
    LogCall(__func__);
    const StoryPlayInfo& story = User().story;
    AwardIf(IsRoundCompleted() && !g_bStoryFlag && !story.Lose, HonorGroup::StoryNoLoseClear, story.GetRound() + 1);
}

void HonorProc::ClearStoryFlag() {
    g_bStoryFlag = false;
}

// ---- The other races ------------------------------------------------------------------------------------------------

void HonorProc::CheckTimeAttackHonor() {
    LogCall(__func__);
    Award(HonorGroup::TimeAttack, User().timeAttack.sameCourseCount);
}

void HonorProc::CheckSpringHonor() {
    LogCall(__func__);
    CheckSeason(kSpring);
}

void HonorProc::CheckYearEndHonor() {
    LogCall(__func__);
    CheckSeason(kYearEnd);
}

void HonorProc::CheckTargetHonor() {
    LogCall(__func__);
    const TargetRecord& target = User().target;
    AwardIf(target.mResult > 0, HonorGroup::Target, target.mRg_Win_Count);
}

// With maps of 10 blocks, two cleared maps and 3 blocks of the next give 2 * 10 + 3 = 23. When a
// win completes the third map, the count is already 3 and the blocks are left out, which gives 30
// and not 40.
void HonorProc::CheckTargetChallengeHonor() {
    LogCall(__func__);
    const TargetRecord& target = User().target;
    // The last block has already been counted as a whole map.
    const int blocks =
        target.mRg_Clear_Count * target.mTotalBlockNum + (target.mRg_ClearWhole ? 0 : target.mCompletedBlockNum);
    AwardIf(target.mResult > 0 && target.mRg_ClearBlock != TargetRecord::kNone, HonorGroup::TargetChallenge, blocks);
}

void HonorProc::CheckIntrusionBattleHonor() {
    LogCall(__func__);
    const BattleRecord& battle = User().battle;
    if (battle.IncAndDecStarCount > 0 && battle.IncAndDecStarCountMax > 0) {
        // The keys are the star counts newly passed. A record of 10 after a rise of 3 searches 8
        // to 10, so a title at 9 is not missed by the jump; the last match alone is awarded.
        Award(HonorGroup::IntrusionBattle, battle.StarCountMax - battle.IncAndDecStarCountMax + 1, battle.StarCountMax);
    }
}

void HonorProc::CheckRetireHonor() {
    LogCall(__func__);
    Award(HonorGroup::Retire, 1);
}

void HonorProc::CheckOtherHonor() {
    LogCall(__func__);
    const rk::SPlayLog& log = GameInfo::GetInstance().GetPlayLog();
    AwardIf(log.bZoneSectionsComplete, HonorGroup::Other, Game::kHonorAllPiersHit);
    AwardIf(log.bManyFlashes, HonorGroup::Other, Game::kHonorManyFlashes);
}

void HonorProc::CheckHakoneCourseHonor() {
    LogCall(__func__);
    const GameInfo& game = GameInfo::GetInstance();
    // A race that was not finished does not count, even if the zone was never entered.
    const bool cleanRun = game.GetPlayResult().bFinished != 0 && !game.GetPlayLog().bZoneEntered;
    AwardIf(cleanRun && game.GetMapIndex() == kMapHakone, HonorGroup::Other, Game::kHonorCleanHakoneRun);
}

void HonorProc::SetSpeedSpotFlag() {
    g_bSpeedSpot = true;
}

void HonorProc::AddPendingHonor() {
    LogCall(__func__);
    // Reads and clears the flag in one step, so one speed spot is not awarded again at the next
    // call.
    AwardIf(std::exchange(g_bSpeedSpot, false), HonorGroup::Other, Game::kHonorSpeedSpot);
}

// ---- The menus ------------------------------------------------------------------------------------------------------

void HonorProc::CheckTuningHonor() {
    LogCall(__func__);
    Award(HonorGroup::Tuning, User().tuning.GetTotal());
}

void HonorProc::CheckTeamStickerHonor() {
    LogCall(__func__);
    const bool wasTargetRace = GameInfo::GetInstance().GetPlayMode() == PlayMode::Target;
    // The sticker flag in the target record counts only if the play mode is Target.
    AwardIf(wasTargetRace && User().target.mAcquiredTeamStickerOfOpponent, HonorGroup::TeamSticker, 1);
}

void HonorProc::CheckDateHonor(int buttonCount) {
    Sys::Printf(Sys::kLogInfo, "[HONOR LOG] button count = %d\n", buttonCount);
    if (buttonCount >= kPressesPerBand) {
        // 8 to 15 presses are band 0, 16 to 23 band 1, and from 40 on it stays at 4. On 24
        // December, 20 presses give 20 / 8 - 1 = 1 and the key 10000 + 1224 = 11224.
        const int band = std::min(buttonCount / kPressesPerBand - 1, kTopBand);
        Award(HonorGroup::Date, band * kKeysPerBand + GetToday());
    }
}

}  // namespace Mode
