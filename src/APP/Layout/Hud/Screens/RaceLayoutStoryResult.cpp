/*
 * Carries the end of a story race through a chain of phases, one step per Update. While no movie
 * is shown, Update waits for the play result and remembers the points held at the race start;
 * ShowResult then picks the movie, works out the new points and fills in the values. The play
 * state is left alone until the exit has played and the caller allows the end; only then are the
 * story record and the tune-up levels written, once. Until that moment the clear bits and the run
 * of wins are those from before this race, and the rates and the win count shown rely on it.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutStoryResult.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/Hud/Screens/Records/RecordLog.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

namespace {

using Mode::GameInfo;

// The phases run in this order and Update does not go back; Create alone starts again at
// kWaitGoal. kHold to kDone are reached only with a movie shown.
enum Phase : int { kWaitGoal, kBeforeResult, kResultIn, kHold, kExit, kRecorded, kDone };

// The last episode of each kind, inclusive. The next kind starts one above it, so the three ranges
// touch without overlapping.
constexpr int kBasicLastEpisode = 19;
constexpr int kPracticeLastEpisode = 49;
constexpr int kHellLastEpisode = 59;
constexpr int kMaxConsecutiveWins = 99999;
constexpr int kTuneLevelMax = 31;               ///< Above it nothing is earned.
constexpr int kRaceModelWithOwnGaugeText = 34;  ///< The race library's model whose gauge message differs.

/// Rates for a new episode won, lost, then a cleared episode won, lost.
struct RateRow {
    // Both ends belong to the row. Rows of one table must not share a level, because the first
    // match is taken.
    int firstLevel;
    int lastLevel;
    float rates[4];
};

constexpr RateRow kBasicRates[] = {{0, 19, {1.0f, 0.5f, 0.5f, 0.0f}}};
// In points, levels 20 and 21 give 60, 30, 30 and 0, and levels 22 to 25 give 40, 20, 20 and 0.
// From level 27 on, an episode already cleared earns nothing, won or lost.
constexpr RateRow kPracticeRates[] = {
    {20, 21, {0.5f, 0.25f, 0.25f, 0.0f}},    {22, 25, {0.333f, 0.166f, 0.166f, 0.0f}},
    {26, 26, {0.25f, 0.125f, 0.125f, 0.0f}}, {27, 28, {0.333f, 0.166f, 0.0f, 0.0f}},
    {29, 29, {0.25f, 0.125f, 0.0f, 0.0f}},
};
constexpr RateRow kHellRates[] = {{30, 30, {0.25f, 0.125f, 0.0f, 0.0f}}, {31, 31, {0.2f, 0.0f, 0.0f, 0.0f}}};

// Finds the row for the level, then the rate by two choices: cleared adds 2 to the index and a
// loss adds 1. A cleared episode lost is therefore rates[3], a new one won rates[0].
template <size_t N>
float LookUpRate(const RateRow (&rows)[N], int episode, int level, bool won) {
    // Must be asked before SetStoryRecord sets the bit for this win; afterwards a first clear
    // would be paid as a repeat.
    const bool cleared = GameInfo::GetInstance().GetUserData().story.IsClearBit(static_cast<unsigned>(episode));
    for (const RateRow& row : rows) {
        if (level >= row.firstLevel && level <= row.lastLevel) {
            return row.rates[(cleared ? 2 : 0) + (won ? 0 : 1)];
        }
    }
    // A level outside the table of the episode's kind earns nothing, for example a practice
    // episode at level 19 or a basic one at level 20.
    return 0.0f;
}

// Logs the answer and hands it back unchanged, so that the three kind tests stay single
// expressions. Each call writes three log lines.
bool LogEpisodeKind(const char* name, int episode, bool result) {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutStoryResult::%s  @-@-@-@-@-@-@-@-@-@-@\n", name);
    Sys::Printf(Sys::kLogInfo, " EpisodeId:%d ret:%d\n", episode, result);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutStoryResult::%s End  @-@-@-@-@-@-@-@-@-@-@\n", name);
    return result;
}

void LogRateName(const char* name) {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutStoryResult::%s @-@-@-@-@-@-@-@-@-@-@\n", name);
}

void LogStory(const Mode::StoryPlayInfo& s, bool withDivisions) {
    Sys::Printf(Sys::kLogInfo, "PlayCount:%d\n", static_cast<int>(s.PlayCount));
    Sys::Printf(Sys::kLogInfo, "ClearBits:0x%08x\n", s.ClearBits);
    if (withDivisions) {
        Sys::Printf(Sys::kLogInfo, "ClearDivCount:0x%08x\n", s.ClearDivCount);
    }
    Sys::Printf(Sys::kLogInfo, "ClearCount:%0d\n", static_cast<int>(s.ClearCount));
    Sys::Printf(Sys::kLogInfo, "LoseBits:%016llx\n", static_cast<unsigned long long>(s.LoseBits));
    Sys::Printf(Sys::kLogInfo, "Lose:%d\n", s.Lose);
    Sys::Printf(Sys::kLogInfo, "StoryWins:%d\n", s.StoryWins);
    Sys::Printf(Sys::kLogInfo, "ConsecutiveWins:%d\n", static_cast<int>(s.ConsecutiveWins));
    Sys::Printf(Sys::kLogInfo, "ConsecutiveWinsMax:%d\n", static_cast<int>(s.ConsecutiveWinsMax));
    Sys::Printf(Sys::kLogInfo, "bWinCharacter:%d\n", s.bWinCharacter);
    for (size_t i = 0; i < s.AdversaryEnable.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "AdversaryEnable[%d]:%d\n", static_cast<int>(i), s.AdversaryEnable[i]);
    }
}

}  // namespace

RaceLayoutStoryResult::RaceLayoutStoryResult() : RaceResultScreen("RaceLayoutStoryResult") {}

RaceLayoutStoryResult::~RaceLayoutStoryResult() {
    m_Phase.Clear();
}

// Leaves the object ready for a new race. A point value of -1 means not taken yet, and clearing
// the distance flag makes Update read the distances afresh.
void RaceLayoutStoryResult::Create() {
    const GameInfo& info = GameInfo::GetInstance();
    const int level = info.GetUserData().TuneUpLv;
    const int episode = info.GetEpisodeID();
    // The second pair says that the gauge is full for the episode's kind.
    const bool full = level > kTuneLevelMax || (IsPracticeTuneEpisode(episode) && level > 29) ||
                      (IsBasicTuneEpisode(episode) && level > kBasicLastEpisode);
    CreateResultMovies(full ? "RACE/B061_07_YOUWIN_MSG01" : "RACE/B061_07_YOUWIN_MSG00",
                       full ? "RACE/B061_07_YOULOSE_MSG01" : "RACE/B061_07_YOULOSE_MSG00");
    m_Phase.Set(kWaitGoal, 0.0f, 0.0f);
    m_PlayResult = {};
    m_nPointBefore = -1;
    m_nLevelBefore = -1;
    m_nPointAfter = 0;
    m_nGaugeSE.Reset();
    m_bRemainDistanceValid = false;
}

// Takes the start values of the gauge. The movie shows the gain as a difference from these points,
// so they must be read before ResetTuneUpPoint stores new ones.
void RaceLayoutStoryResult::TakePointBefore() {
    const GameInfo& info = GameInfo::GetInstance();
    m_nPointBefore = static_cast<int>(info.GetUserData().story.TuneUpPoint);
    m_nLevelBefore = info.GetUserData().TuneUpLv;
}

void RaceLayoutStoryResult::TakeRemainDistance() {
    rk::SRaceStatus status;
    if (RaceReadout::GetInstance().GetRaceStatus(status)) {
        // Copies the player and three rivals; the order must stay, since IsWinCharaceter reads
        // slot 0 as the player.
        std::copy_n(status.fRestDist.begin(), m_fRemainDistance.size(), m_fRemainDistance.begin());
    }
    m_bRemainDistanceValid = true;
}

// With no movie shown it waits for the result; afterwards it moves the movie through hold, exit
// and recording. The branches form one else-if chain, so at most one phase change happens per
// call.
void RaceLayoutStoryResult::Update(bool startAllowed, bool endAllowed) {
    rk::SSeqState state;
    RaceReadout::GetInstance().GetState(state);
    m_Phase.Update();

    if (m_pShown == nullptr) {
        if (m_Phase.Is(kWaitGoal) || m_Phase.Is(kBeforeResult)) {
            // The result is cleared and read again each frame of the two waiting phases, then
            // stays fixed once the movie is shown.
            m_PlayResult = {};
            if (RaceReadout::GetInstance().GetPlayResult(m_PlayResult)) {
                // Distances are taken in the first frame that has a play result and kept from then
                // on, so later movement of the cars does not alter who was ahead.
                if (!m_bRemainDistanceValid) {
                    TakeRemainDistance();
                }
                if (startAllowed && m_Phase.Is(kWaitGoal) && m_PlayResult.bFinished != 0) {
                    m_Phase.Set(kBeforeResult, 0.0f, 0.0f);
                    UpdateFlash();
                    return;
                }
            }
        }
        if (m_Phase.IsEnded(kBeforeResult)) {
            ShowResult();
        } else if (state.eState == rk::ERaceState::Run && m_nPointBefore == -1) {
            TakePointBefore();  // the values of the race start, before anything of this race is added
        }
        UpdateFlash();
        return;
    }

    // The movie sets the flag to 2 when its gauge has finished. A race that earned no points does
    // not wait for that flag.
    const bool gaugeDone = m_pShown->GetInt(ResultGaugeSound::kFlag) == 2 || m_nPointAfter - m_nPointBefore <= 0;
    if (m_pShown->IsInEnd() && gaugeDone && m_Phase.IsEnded(kResultIn)) {
        m_Phase.Set(kHold, 0.0f, 2.0f);
    } else if (m_Phase.IsEnded(kHold)) {
        m_pShown->Out();
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->stopSystemLoop();
        }
        m_Phase.Set(kExit, 0.0f, 0.0f);
    } else if (endAllowed && m_Phase.IsEnded(kExit) && m_pShown->IsOutEnd()) {
        // Both writers take a fresh copy of the story info and store it back, so neither undoes
        // the other. Leaving kExit right after keeps this to one run; a second would count the
        // play again and add the levels twice.
        GameInfo::GetInstance().SetVersusReady(false);
        SetStoryRecord();
        ResetTuneUpPoint();
        m_Phase.Set(kRecorded, 0.0f, 0.0f);
    } else if (m_Phase.IsEnded(kRecorded)) {
        m_Phase.Set(kDone, 0.0f, 0.0f);
    }
    m_nGaugeSE.Update(*m_pShown);
    UpdateWithSound(*m_pShown);
}

// Show must come first, since the rest works on m_pShown, which is null until then. AddTuneUpPoint
// must precede WriteResultValues, which shows the difference it produces.
void RaceLayoutStoryResult::ShowResult() {
    Show(IsWon());
    // The points were not seen while the race ran, so the present ones serve; nothing of this race
    // has been stored yet.
    if (m_nPointBefore == -1) {
        TakePointBefore();
    }
    AddTuneUpPoint();
    WriteResultValues();
    m_pShown->In();
    m_pShown->Update();
    m_Phase.Set(kResultIn, 0.0f, 0.0f);
}

// Without loaded content nothing is written and the gauge sound is not armed.
void RaceLayoutStoryResult::WriteResultValues() {
    LayoutFlash& movie = *m_pShown;
    if (movie.GetContent() == nullptr) {
        return;
    }
    const GameInfo& info = GameInfo::GetInstance();
    if (IsWon()) {
        // Seconds become milliseconds: 83.5 is passed as 83500. A lost race has no time here and
        // sets the flag below to 1 instead.
        SetFloat(movie, "total_time", m_PlayResult.fClearTime * 1000.0f);
        SetInt(movie, "total_time_rec00", 0);
    } else {
        SetInt(movie, "total_time_rec00", 1);
    }
    const float advantage = m_PlayResult.fAdvantage * 0.001f;
    // The size and the sign go to the movie separately: an advantage of -12500 gives 12.5 with the
    // flag at 1, and 12500 gives 12.5 with the flag at 0.
    SetFloat(movie, "get_adv_num", advantage < 0.0f ? -advantage : advantage);
    SetInt(movie, "adv_num_inquiry00", advantage < 0.0f ? 1 : 0);
    SetInt(movie, "gauge_msg_select00", info.GetRaceSetting().myCar.eCarType == kRaceModelWithOwnGaugeText ? 1 : 0);
    SetInt(movie, "get_current_point", m_nPointBefore);
    SetInt(movie, "get_new_point", m_nPointAfter - m_nPointBefore);
    // The gauge sound is armed only when the gauge has something to fill.
    if (m_nPointAfter - m_nPointBefore > 0) {
        m_nGaugeSE.Arm();
    }
    if (IsWon()) {
        const Mode::StoryPlayInfo& story = info.GetUserData().story;
        const int wins = static_cast<int>(std::min<uint32_t>(story.ConsecutiveWins, kMaxConsecutiveWins));
        // The count that the story record will hold after this win.
        const bool cleared = story.IsClearBit(static_cast<unsigned>(info.GetEpisodeID()));
        // Has to agree with SetStoryRecord, which runs later. A run of 7 shows 8 after a new clear
        // and stays 7 after a repeated one; 99999 stays 99999.
        SetInt(movie, "get_win_num00", cleared || wins == kMaxConsecutiveWins ? wins : wins + 1);
    }
    m_pShown->Update();
}

void RaceLayoutStoryResult::Draw() {
    if (m_pShown == nullptr) {
        return;
    }
    const int episode = GameInfo::GetInstance().GetEpisodeID();
    // Hiding starts only when the records are written, in the event scene, for an episode with the
    // special finish flag. In all other cases the movie is still drawn after its exit.
    const bool hidden =
        IsFinished6() && Game::RaceManager::GetSceneType() == ::RaceManager::kSceneEvent &&
        (GameInfo::GetStoryEpisodeEntry(episode).displayFlags & Mode::StoryEpisodeEntry::kSpecialFinish) != 0;
    if (!hidden) {
        m_pShown->Draw();
    }
}

bool RaceLayoutStoryResult::IsOutFinished() const {
    // Asks about kExit, so it can hold while the records are still waiting for endAllowed;
    // IsFinished6 is the test for those.
    return m_pShown != nullptr && m_pShown->IsOutEnd() && m_Phase.IsEnded(kExit);
}

bool RaceLayoutStoryResult::IsFinished6() const {
    return m_pShown != nullptr && m_pShown->IsOutEnd() && m_Phase.IsEnded(kDone);
}

bool RaceLayoutStoryResult::IsBasicTuneEpisode(int episode) {
    // The cast turns a negative episode into a very large number, so one comparison rejects both
    // ends.
    return LogEpisodeKind("IsBasicTuneEpisode", episode, static_cast<unsigned>(episode) <= kBasicLastEpisode);
}

bool RaceLayoutStoryResult::IsPracticeTuneEpisode(int episode) {
    return LogEpisodeKind("IsPracticeTuneEpisode", episode,
                          episode > kBasicLastEpisode && episode <= kPracticeLastEpisode);
}

bool RaceLayoutStoryResult::IsHellTuneEpisode(int episode) {
    return LogEpisodeKind("IsHellTuneEpisode", episode, episode > kPracticeLastEpisode && episode <= kHellLastEpisode);
}

float RaceLayoutStoryResult::GetAddBasicTuneRate(int episode, int level, bool won) {
    LogRateName("GetAddBasicTuneRate");
    return LookUpRate(kBasicRates, episode, level, won);
}

float RaceLayoutStoryResult::GetAddPracticeTuneRate(int episode, int level, bool won) {
    LogRateName("GetAddPracticeTuneRate");
    return LookUpRate(kPracticeRates, episode, level, won);
}

float RaceLayoutStoryResult::GetAddHellTuneRate(int episode, int level, bool won) {
    LogRateName("GetAddHellTuneRate");
    return LookUpRate(kHellRates, episode, level, won);
}

// Only works out m_nPointAfter, which may pass 120: 100 points and 60 earned give 160, and
// ResetTuneUpPoint splits that later. An episode outside 0 to 59 or a level above 31 leaves the
// rate at 0 and the points as they were.
void RaceLayoutStoryResult::AddTuneUpPoint() {
    const GameInfo& info = GameInfo::GetInstance();
    const int before = static_cast<int>(info.GetUserData().story.TuneUpPoint);
    const int level = info.GetUserData().TuneUpLv;
    const int episode = info.GetEpisodeID();
    Sys::Printf(Sys::kLogInfo, "\n");
    LogBanner("RaceLayoutStoryResult::AddTuneUpPoint");
    Sys::Printf(Sys::kLogInfo, "Before TuneUpPoint:%d TuneUpLV:%d\n", before, level);
    float rate = 0.0f;
    if (level <= kTuneLevelMax) {
        if (IsHellTuneEpisode(episode)) {
            rate = GetAddHellTuneRate(episode, level, IsWon());
        } else if (IsPracticeTuneEpisode(episode)) {
            rate = GetAddPracticeTuneRate(episode, level, IsWon());
        } else if (IsBasicTuneEpisode(episode)) {
            rate = GetAddBasicTuneRate(episode, level, IsWon());
        }
    }
    // Adding 0.5 before the cast rounds to the nearest point: 0.333 gives 39.96, which becomes 40
    // instead of 39, and 0.166 gives 19.92, which becomes 20.
    const int add = static_cast<int>(rate * static_cast<float>(kPointMax) + 0.5f);
    Sys::Printf(Sys::kLogInfo, "TuneUpPoint AddPoint:%d = BasicPoint:%d * PointupRate:%0.3f\n", add, kPointMax,
                static_cast<double>(rate));
    m_nPointAfter = before + add;
    Sys::Printf(Sys::kLogInfo, "After TuneUpPoint:%d\n", m_nPointAfter);
    Sys::Printf(Sys::kLogInfo,
                "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutStoryResult::AddTuneUpPoint End @-@-@-@-@-@-@-@-@-@-@\n\n");
}

// Needs m_nPointAfter from AddTuneUpPoint. With 160 points, 160 / 120 adds one level and 40 points
// remain; with 119 no level is added and all 119 stay.
void RaceLayoutStoryResult::ResetTuneUpPoint() {
    GameInfo& info = GameInfo::GetInstance();
    Sys::Printf(Sys::kLogInfo, "\n");
    LogBanner("RaceLayoutStoryResult::ResetTuneUpPoint");
    Mode::UserData user = info.GetUserData();
    const auto after = static_cast<unsigned>(m_nPointAfter);
    const auto levels = static_cast<int>(after / kPointMax);
    user.TuneUpLv += levels;
    // Stored before the story info is touched: this copy still carries the old story points, and
    // storing it last could bring them back.
    info.SetUserData(user);
    Mode::StoryPlayInfo story = info.GetUserData().story;
    story.TuneUpPoint = after - static_cast<unsigned>(kPointMax * levels);
    // Holds the levels gained by this race alone, 0 when there were none.
    story.mAddTuneUpLV = levels;
    info.SetStoryPlayInfo(story);
    Sys::Printf(Sys::kLogInfo, "TuneUpPoint:%d\n", m_nPointAfter);
    Sys::Printf(Sys::kLogInfo, "TuneUpLv:%d AddLv:%d\n", user.TuneUpLv, levels);
    Sys::Printf(Sys::kLogInfo, "TuneUpPoint:%d - ( mAddTuneUpLV:%d * POINT_MAX:%d )\n", m_nPointAfter, levels,
                kPointMax);
    Sys::Printf(Sys::kLogInfo, "Reset TuneUpPoint:%d\n", static_cast<int>(story.TuneUpPoint));
    Sys::Printf(Sys::kLogInfo,
                "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutStoryResult::ResetTuneUpPoint End @-@-@-@-@-@-@-@-@-@-@\n\n");
}

// Works on a copy of the story info and stores it in one go at the end, with the state logged
// before and after. Plays are counted for a win and a loss alike.
void RaceLayoutStoryResult::SetStoryRecord() {
    GameInfo& info = GameInfo::GetInstance();
    const auto episode = static_cast<unsigned>(info.GetEpisodeID());
    Mode::StoryPlayInfo story = info.GetUserData().story;
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ SetStoryRecord in @-@-@-@-@-@-@-@-@-@-@\n");
    LogStory(story, true);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set SetStoryRecord in End @-@-@-@-@-@-@-@-@-@-@\n");

    ++story.PlayCount;
    if (IsWon()) {
        story.StoryWins = true;
        // The bit is tested before SetClearBit below. Winning an episode already cleared raises
        // neither the clear count nor the run of wins, but does not break the run either.
        if (!story.IsClearBit(episode)) {
            ++story.ClearCount;
            ++story.ConsecutiveWins;
        }
        // The cap comes before the maximum is taken, so the best run cannot pass 99999 through
        // this path.
        story.ConsecutiveWins = std::min<uint32_t>(story.ConsecutiveWins, kMaxConsecutiveWins);
        story.ConsecutiveWinsMax = std::max(story.ConsecutiveWinsMax, story.ConsecutiveWins);
        story.SetClearBit(episode);
        story.ClearLoseCount(episode);
    } else {
        story.StoryWins = false;
        story.Lose = true;
        // A loss ends the run; the longest run stays as it was.
        story.ConsecutiveWins = 0;
        story.AddLoseCount(episode);
    }
    story.bWinCharacter = CheckWinCharaceter();
    // Drops the rival flags of the race just ended, so they do not carry over in the stored
    // record.
    story.AdversaryEnable.fill(false);
    info.SetStoryPlayInfo(story);

    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set StoryPlayInfo Out @-@-@-@-@-@-@-@-@-@-@\n");
    LogStory(info.GetUserData().story, false);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set StoryPlayInfo End @-@-@-@-@-@-@-@-@-@-@\n");
}

// The player beats the car when it has farther left to the goal than the player. A car not among
// the episode's rivals, or one level with the player, gives false.
bool RaceLayoutStoryResult::IsWinCharaceter(int episode, int carId) const {
    LogBanner("IsWinCharaceter");
    const auto& rivals = GameInfo::GetStoryEpisodeEntry(episode).rivalCarId;
    const auto match = std::ranges::find(rivals, carId);
    bool ahead = false;
    if (match != rivals.end()) {
        // Rivals are counted from 0 in the episode entry, but slot 0 of the distances is the
        // player: the second rival has slot 2. The list must not hold more than three cars, as the
        // distances end at slot 3.
        const auto slot = static_cast<size_t>(match - rivals.begin()) + 1;
        ahead = m_fRemainDistance[slot] > m_fRemainDistance[0];
        Sys::Printf(Sys::kLogInfo, "m_RemainderDistance[My]:%f m_RemainderDistance[Rival:%d]:%f\n",
                    static_cast<double>(m_fRemainDistance[0]), static_cast<int>(slot),
                    static_cast<double>(m_fRemainDistance[slot]));
    }
    LogBannerEnd("IsWinCharaceter");
    return ahead;
}

bool RaceLayoutStoryResult::CheckWinCharaceter() const {
    const int episode = GameInfo::GetInstance().GetEpisodeID();
    LogBanner("CheckWinCharaceter");
    Sys::Printf(Sys::kLogInfo, "EpisodeID:%d\n", episode);
    // Asks for a win of the race as well as being ahead of that car, and only in episode 0; in any
    // other the distances are not looked at.
    const bool win = episode == 0 && IsWon() && IsWinCharaceter(0, kCharacterCar);
    Sys::Printf(Sys::kLogInfo, "Win:%d EpisodeID:%d CharCarID:%d nRank:%d \n", win, episode,
                episode == 0 ? kCharacterCar : -1, m_PlayResult.nRank);
    LogBannerEnd("CheckWinCharaceter");
    return win;
}

// The distances given here stay, because the flag keeps Update from reading them again; the play
// result is read again while Update still waits for the goal.
void RaceLayoutStoryResult::SetPlayResult(const rk::SPlayResult& result, const std::array<float, 4>& remainDistance) {
    m_PlayResult = result;
    m_fRemainDistance = remainDistance;
    m_bRemainDistanceValid = true;
}
