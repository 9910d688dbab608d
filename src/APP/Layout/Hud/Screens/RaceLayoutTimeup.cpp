/*
 * Steps the time-up message from its start to a black screen and books the outcome on the way.
 * Create picks the movie and puts the phase back to kWait; repeated Update calls then go through
 * kIn, kHold, kFade and kDone, or in event mode through kEventShown, kFade and kDone. Records are
 * written on the step into kFade, so one showing writes them once. The record writers copy a
 * record out of GameInfo, change the copy and hand it back through a setter. IsEnd tells the owner
 * when the message and the fade are both over.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutTimeup.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceFinishDisplays.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/Hud/Screens/Records/RecordLog.h"
#include "APP/Layout/Hud/Screens/Records/TargetRecordRules.h"
#include "APP/Layout/Hud/Screens/Records/VersusRecord.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr const char* kPlace = "RaceLayoutTimeup";
constexpr unsigned kFadeToBlack = 2;

}  // namespace

// Event mode outranks the console's kind: a story console in event mode gets the event movie, not
// its own message.
void RaceLayoutTimeup::Create(int mode) {
    m_nMode = mode;
    m_bEvent = Mode::GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
    const char* movie = "RACE/B021_07_TIMEUP_MSG";
    if (m_bEvent) {
        movie = "RACE/B021_5_8_RANNYU_FINISH";
    } else if (mode == kStory) {
        movie = "RACE/B061_07_TIMEUP_MSG00";
    } else if (mode == kTarget) {
        movie = "RACE/B071_12_TIMEUP_MSG00";
    }
    m_Flash.SetNames(movie);
    CreateMovies(true);
    // Going back to kWait lets the same element be shown again, since Update starts a message from
    // no other phase.
    m_Phase.Set(kWait, 0.0f, 0.0f);
    m_bShow = false;
}

// At most one branch runs per call, so a phase set here is first tested on the next call. Without
// movie content, a play result or a race status no step is taken, though m_Phase.Update has
// already run.
void RaceLayoutTimeup::Update(bool allowed) {
    m_Phase.Update();
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SSeqState state;
    race.GetState(state);
    rk::SPlayResult result;
    rk::SRaceStatus status;
    if (m_Flash.GetContent() != nullptr && race.GetPlayResult(result) && race.GetRaceStatus(status)) {
        const int inOut = GetInOutState(m_Flash);
        // The start needs the caller's leave, an unfinished run, a race in TimeUp and a movie that
        // is not in its entry. Leaving kWait keeps it from starting twice while the race stays in
        // TimeUp.
        if (allowed && result.bFinished == 0 && inOut != layout::kSceneIn && state.eState == rk::ERaceState::TimeUp &&
            m_Phase.Is(kWait)) {
            if (m_bEvent) {
                StartEvent();
            } else {
                Start();
            }
        } else if (IsInEnd() && m_Phase.IsEnded(kIn)) {
            // The entry must have ended and its 2.5 s must be over. Story and target messages then
            // hold 1 s, the others 2 s, so with the 0.5 s of kFade the screen starts to darken
            // after 4 s or 5 s at the earliest.
            m_Phase.Set(kHold, 0.0f, m_nMode != kVersusOrTimeAttack ? 1.0f : 2.0f, kPlace);
        } else if (m_Phase.IsEnded(kHold)) {
            m_Phase.Set(kFade, 0.0f, 0.5f, kPlace);
            Out();
            WriteRecords();
        } else if (m_Phase.IsEnded(kEventShown) && !IsInEnd()) {
            // Out is not called here, unlike in the branch above: the event movie has to reach the
            // end of its exit by itself before kFade can finish.
            m_Phase.Set(kFade, 0.0f, 0.5f, kPlace);
            WriteRecords();
        } else if (IsOutEnd() && m_Phase.IsEnded(kFade)) {
            // The darkening waits for both the movie's exit and the half second, and moving to
            // kDone keeps StartFade from being called again on later frames.
            m_Phase.Set(kDone, 0.0f, 0.0f, kPlace);
            Sys::Fade::StartFade(kFadeToBlack);
        }
    }
    // The event finish must not run before the time-up.
    if (!(m_bEvent && m_Phase.Is(kWait) && !m_Flash.IsLoading())) {
        // An event movie that is still loading is updated all the same; once loaded it stands
        // still until StartEvent leaves kWait.
        m_Flash.Update();
    }
}

void RaceLayoutTimeup::Start() {
    m_bShow = true;
    In();
    m_Phase.Set(kIn, 0.0f, 2.5f, kPlace);
}

// Fills in the player's place before the movie is let go. The member is cleared first, so a failed
// read leaves an empty result and not an older race's place. Active debug values replace both the
// place and the number of rivals.
void RaceLayoutTimeup::StartEvent() {
    m_PlayResult = {};
    RaceReadout::GetInstance().GetPlayResult(m_PlayResult);
    const BattleDebugInfo& test = BattleDebugInfo::Get();
    if (test.m_niActive != 0) {
        SetRankVariables(m_Flash, test.m_niPlayerRank, BattleDebugInfo::kBattleCount, false);
    } else {
        SetRankVariables(m_Flash, m_PlayResult.nRank, Mode::GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum,
                         false);
    }
    m_bShow = true;
    m_Phase.Set(kEventShown, 0.0f, 0.0f, kPlace);  // no entry is asked for: the event movie plays by itself
}

void RaceLayoutTimeup::Draw() {
    if (m_bShow) {
        m_Flash.Draw();
    }
}

// m_bShow stays set from the start of the message until the next Create, so a message that never
// started does not count as ended, even if no fade is running.
bool RaceLayoutTimeup::IsEnd() const {
    return m_bShow && IsOutEnd() && Sys::Fade::IsEnd();
}

// Chooses by GameInfo's current mode, not by m_nMode, so an event race is booked under whatever
// mode is current. For a target race the second call does nothing unless the battle is a
// challenge.
void RaceLayoutTimeup::WriteRecords() {
    switch (Mode::GameInfo::GetInstance().GetModeIds().current) {
    case Mode::kModeStoryRace:
        SetStoryTimeupRecord();
        break;
    case Mode::kModeTargetRace:
        SetTargetTimeupRecord();
        SetChallengeTimeupLosses();
        break;
    case Mode::kModeVersusRace:
        SetBattleRecordInfo();
        break;
    default:
        break;  // a time-attack run keeps no record of a time-up
    }
}

// Turns the stored story record into that of a lost race: the play count rises by one, the win
// flags go off and a streak of 7 wins becomes 0.
void RaceLayoutTimeup::SetStoryTimeupRecord() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::StoryPlayInfo story = info.GetUserData().story;
    // The copy still holds the previous race's values, so a field that a time-up does not earn has
    // to be cleared by hand.
    story.mAddTuneUpLV = 0;
    ++story.PlayCount;
    story.StoryWins = false;
    story.Lose = true;
    story.ConsecutiveWins = 0;
    story.bWinCharacter = false;
    // The episode is passed zero-based, as GameInfo holds it; the loading screen adds one only for
    // display and file names.
    story.AddLoseCount(static_cast<unsigned>(info.GetEpisodeID()));
    story.AdversaryEnable.fill(false);
    info.SetStoryPlayInfo(story);
    LogBanner("Set TimeupRecord");
    Sys::Printf(Sys::kLogInfo, "PlayCount:%d\n", static_cast<int>(story.PlayCount));
    Sys::Printf(Sys::kLogInfo, "mAddTuneUpLV:%d\n", story.mAddTuneUpLV);
    Sys::Printf(Sys::kLogInfo, "mConsecutiveWins:%d\n", static_cast<int>(story.ConsecutiveWins));
    Sys::Printf(Sys::kLogInfo, "LoseBits:%016llx\n", static_cast<unsigned long long>(story.LoseBits));
    Sys::Printf(Sys::kLogInfo, "Lose:%d\n", story.Lose);
    Sys::Printf(Sys::kLogInfo, "StoryWins:%d\n", story.StoryWins);
    Sys::Printf(Sys::kLogInfo, "bWinCharacter:%d\n", story.bWinCharacter);
    for (size_t i = 0; i < story.AdversaryEnable.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, "AdversaryEnable[%d]:%d\n", static_cast<int>(i), story.AdversaryEnable[i]);
    }
    LogBannerEnd("Set TimeupRecord");
}

// Clears what a target battle could have brought in, then books the time-up. The log lines print
// the same copy that was handed to GameInfo.
void RaceLayoutTimeup::SetTargetTimeupRecord() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::TargetRecord record = info.GetUserData().target;
    record.mAddZolt_Coin = 0;
    record.mAddDressupLevel = 0;
    record.mAddDressupParts = 0;
    record.mRevenged = false;
    record.mGrabbedCrown = false;
    record.mAcquiredTeamStickerOfOpponent = false;
    record.mTeamIDOfOpponent = 0;
    rk::SPlayResult result;
    // Only the presence of a result matters; its contents are not used. Without one, the result,
    // area and play count keep their stored values, while the cleared fields are still saved.
    if (RaceReadout::GetInstance().GetPlayResult(result)) {
        record.mResult = kTimeUpResult;
        record.mArea = info.GetCurrentArea();
        ++record.mRg_Play_Count;
    }
    info.SetTargetOpponentInfo(record);
    LogBanner("Set TimeupRecord");
    Sys::Printf(Sys::kLogInfo, "mResult:%d\n", record.mResult);
    Sys::Printf(Sys::kLogInfo, "mArea:%d\n", record.mArea);
    Sys::Printf(Sys::kLogInfo, "mRevenged:%d\n", record.mRevenged);
    Sys::Printf(Sys::kLogInfo, "mGrabbedCrown:%d\n", record.mGrabbedCrown);
    Sys::Printf(Sys::kLogInfo, "mAddZolt_Coin:%d\n", record.mAddZolt_Coin);
    Sys::Printf(Sys::kLogInfo, "mRg_Play_Count:%d\n", record.mRg_Play_Count);
    Sys::Printf(Sys::kLogInfo, "mAcquiredTeamStickerOfOpponent:%d\n", record.mAcquiredTeamStickerOfOpponent);
    Sys::Printf(Sys::kLogInfo, "mTeamIDOfOpponent:%d\n", static_cast<int>(record.mTeamIDOfOpponent));
    LogBannerEnd("Set TimeupRecord");
}

// Lengthens the losing streak, say from 2 to 3, for challenge battles only; with another target
// kind the challenge record is not touched.
void RaceLayoutTimeup::SetChallengeTimeupLosses() {
    if (GetTargetKind() != kTargetChallenge) {
        return;
    }
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::ChallengeInfo challenge = info.GetUserData().challenge;
    ++challenge.RgConsecutiveLosses;
    info.SetChallengeInfo(challenge);
    LogBanner("Set ChallengeInfo");
    Sys::Printf(Sys::kLogInfo, "-- Rg --\n");
    Sys::Printf(Sys::kLogInfo, "RgConsecutiveLosses:%d\n", challenge.RgConsecutiveLosses);
    LogBannerEnd("Set ChallengeInfo");
}
