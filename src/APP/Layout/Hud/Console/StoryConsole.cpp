/*
 * Runs a story race together with its event scenes, from the start event to the written result.
 * Two state machines advance side by side: m_niCondition follows the events and m_finishPhase the
 * finish, and each waits for the other, the phase for kResult and the condition for the screens
 * that the phase shows. InitRace comes first, then IsLoadingRace is polled until it returns 0,
 * which also starts the first event, and then Update runs once a frame. A nonzero
 * m_niModeFinishEvent switches updating and drawing to the handlers of the finish event. The event
 * link, the scene type and the pause are global state that these steps share.
 */
#include "APP/Layout/Hud/Console/StoryConsole.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/Race/RaceEffectLink.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Hud/RaceEventLink.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace {

constexpr const char* kFinishPlace = "StoryConsole FinishPhase";
constexpr const char* kBgmPlace = "StoryConsole UpdateBGMPhase";
constexpr float kTimeUpHold = 1.0f;
constexpr int kRaceBgmFade = 350;
constexpr int kSilentEpisode = 9;  ///< Its events end in silence, unless the race raised the tuning.
constexpr int kStoryTimeup = 1;    ///< The time-up screen's variant.
// Stands for no known distance. UpdateDistanceMarker divides by 1000, so this reads as 1,000,000
// metres: far from the goal, and beyond the length of a course, so neither of its branches is
// taken.
constexpr float kNoDistance = 1e9f;
using Episode = Mode::StoryEpisodeEntry;
using Events = Game::RaceEventLink;

constexpr int kFirstKeptGameVolume = 2;
int g_niKeptGameVolume = kFirstKeptGameVolume;  ///< Process-wide: it outlives the race's console.

using RaceScreens::CreateAndStep;
using RaceScreens::RemoveAndStep;

rk::ERaceState GetRaceState() {
    rk::SSeqState state;
    rkGetState(&state);
    return state.eState;
}

// In both states the race is already under way, so the console is taking it up again after an
// interval.
bool IsResumed(rk::ERaceState state) {
    return state == rk::ERaceState::Run || state == rk::ERaceState::Suspend;
}

int GetSceneType() {
    return Game::RaceManager::GetSceneType();
}

bool IsVersusFlowOwnState() {
    auto manager = Mode::NetManager::GetInstance();
    const int state = manager != nullptr ? manager->GetModeState() : 0;
    return state == 4 || state == 5;  // The link's ModeState_Vs_NewChallenger and ModeState_Vs_NewChallengerEnd.
}

void SetEffects(bool running) {
    if (RaceEffectLink* effects = RaceEffectLink::Get()) {
        if (running) {
            effects->Enable();
        } else {
            effects->Disable();
        }
    }
}

void SetFireworksSound(bool enable) {
    if (RaceEffectLink* effects = RaceEffectLink::Get()) {
        effects->SetFireworksSound(enable);
    }
}

}  // namespace

StoryConsole::StoryConsole()
    : m_pBattleInfo(MakeRaceScreen(RaceScreenKind::StoryBattleInfo)),
      m_pTimeup(MakeRaceScreen(RaceScreenKind::Timeup)),
      m_pResult(MakeRaceScreen(RaceScreenKind::StoryResult)),
      m_pFinish(MakeRaceScreen(RaceScreenKind::StoryFinish)) {}

StoryConsole::~StoryConsole() = default;

// Bits that may be set together: type A plays the finish event before the result, type B after it.
// They are looked up again on each call, from the current episode.
unsigned StoryConsole::GetFinishType() const {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    return Mode::GameInfo::GetStoryEpisodeEntry(info.GetEpisodeID()).finishFlags;
}

unsigned StoryConsole::GetDisplayFlags() const {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    return Mode::GameInfo::GetStoryEpisodeEntry(info.GetEpisodeID()).displayFlags;
}

// A bit of 0 matches no flag and so switches the car event display off, which UpdateEvent uses
// when the race begins.
void StoryConsole::SetCarEventDisplay(unsigned bit) {
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        cars->SetRaceCarEventFlag((GetDisplayFlags() & bit) != 0);
    }
}

void StoryConsole::SaveVolumes() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        const Volumes& volumes = sound->GetVolumes();
        // RestoreVolumes reads these by index, so the order must stay the same in both: 0 mode, 1
        // attract, 2 game, 3 user BGM, 4 user SE.
        m_savedVolume = {volumes.mode, volumes.attract, volumes.game, volumes.userBGM, volumes.userSE};
        g_niKeptGameVolume = volumes.game;
    }
}

int StoryConsole::GetKeptGameVolume() {
    return g_niKeptGameVolume;
}

void StoryConsole::RestoreVolumes() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetVolumeMode(m_savedVolume[0]);
        sound->SetVolumeGame(m_savedVolume[2]);
        sound->SetVolumeAttract(m_savedVolume[1]);
        sound->SetVolumeUserBGM(m_savedVolume[3]);
        sound->SetVolumeUserSE(m_savedVolume[4]);
    }
}

void StoryConsole::InitRace() {
    const rk::ERaceState state = GetRaceState();
    Events& events = Events::Get();
    events.Initialize();
    // Three events in a row belong to each story event number. Number 4, for example, gives 12 for
    // the start, 13 for the race and 14 for the finish.
    const int base = 3 * Mode::GameInfo::GetInstance().GetStoryEventNo();
    events.RegisterEvent(Events::kSlotStart, base);
    if (m_niModeFinishEvent == 0) {
        events.RegisterEvent(Events::kSlotRace, base + 1);
    }
    events.RegisterEvent(Events::kSlotFinish, base + 2);
    events.RequestLoad();
    m_fEventBase = 0.0f;
    m_bSavedPause = 0;
    // A resumed race, in Run or Suspend, creates no elements here. Its events are still registered
    // anew and its phases and flags reset, so the rivals are set up a second time.
    if (!IsResumed(state)) {
        CreateAndStep(m_restDistance);
        RaceScreens::CreateAndStep(*m_pBattleInfo);
        CreateAndStep(m_marker);
        RaceScreens::CreateAndStep(*m_pTimeup, kStoryTimeup);
        RaceScreens::CreateAndStep(*m_pResult);
        RaceScreens::CreateAndStep(*m_pFinish);
        CreateAndStep(m_fader);
        CreateAndStep(m_intruderWait);
    }
    // The scene counts as an event from the beginning; SetEventScene or UpdateEvent moves it on
    // when the start event has ended.
    Game::RaceManager::SetSceneType(RaceManager::kSceneEvent);
    // The volumes are taken before an event can change them, because UpdateEvent puts them back at
    // the end of the scene.
    SaveVolumes();
    m_bRaceDisp = 0;
    m_niCondition = kRacing;
    m_bStoryHonourDone = 0;
    m_bRivalsReady = 0;
    m_bEventSceneSet = 0;
    m_bgmPhase.Set(kBgmRace, 0.0f, 0.0f, nullptr);
    m_finishPhase.Set(kStoryWait, 0.0f, 0.0f, nullptr);
}

void StoryConsole::TermRace() {
    RemoveAndStep(m_intruderWait);
    RemoveAndStep(m_fader);
    RaceScreens::RemoveAndStep(*m_pResult);
    RaceScreens::RemoveAndStep(*m_pTimeup);
    RemoveAndStep(m_marker);
    RaceScreens::RemoveAndStep(*m_pBattleInfo);
    RemoveAndStep(m_restDistance);
    RaceScreens::RemoveAndStep(*m_pFinish);
    Events::Get().Finalize();
}

int StoryConsole::IsLoadingRace() {
    Events& events = Events::Get();
    // The events load first and alone: until they are done the elements are not stepped. The event
    // editor's scene skips this wait.
    if (GetSceneType() != RaceManager::kSceneEventEditor && events.IsLoading()) {
        events.LoadStep();
        return 1;
    }
    m_restDistance.UpdateFlash();
    m_pBattleInfo->UpdateFlash();
    m_marker.UpdateFlash();
    m_pTimeup->UpdateFlash();
    m_pResult->UpdateFlash();
    m_fader.UpdateFlash();
    m_intruderWait.UpdateFlash();
    // All answers are collected before any_of looks at them, so no element's IsLoading is left out
    // when an earlier one still loads. The finish cut-in is missing because it has no movie and
    // never loads.
    const bool loading[] = {m_restDistance.IsLoading(), m_pBattleInfo->IsLoading(), m_marker.IsLoading(),
                            m_pTimeup->IsLoading(),     m_pResult->IsLoading(),     m_fader.IsLoading(),
                            m_intruderWait.IsLoading()};
    if (std::any_of(std::begin(loading), std::end(loading), [](bool one) { return one; })) {
        return 1;
    }
    SetEventScene();
    return 0;
}

// Starts the first event once. The flag makes further calls do nothing until InitRace or
// SetModeFinishEvent clears it.
void StoryConsole::SetEventScene() {
    if (m_bEventSceneSet != 0) {
        return;
    }
    Sys::Printf(Sys::kLogInfoD, "StoryConsole::%s Start\n", "SetEventScene");
    Events& events = Events::Get();
    if (m_niModeFinishEvent == 1) {
        SetCarEventDisplay(Episode::kCarEventAtFinish);
        events.StartEvent(Events::kSlotFinish);
        // The finish is already past here, so the phase starts where it waits for kResult. For a
        // type A episode the way there is: the event ends, UpdateEvent sets kBackgroundEventOver,
        // ConditionCheck turns that into kResult at the goal, and the result shows.
        m_finishPhase.Set(kStoryResultWait, 0.0f, 0.0f, kFinishPlace);
        m_niCondition = kEventBehindResult;
    } else {
        SetCarEventDisplay(IsResumed(GetRaceState()) ? Episode::kCarEventAtResume : Episode::kCarEventAtStart);
        events.StartEvent(Events::kSlotStart);
    }
    events.SetCarDataValue(0);
    // A slot may have nothing to play, so its scene can be over as soon as it has started. The
    // race event and the music then begin here, as UpdateEvent starts them only while the scene
    // type is kSceneEvent.
    if (events.IsSceneEnd()) {
        Game::RaceManager::SetSceneType(RaceManager::kSceneWaiting);
        if (m_niCondition == kRacing) {
            events.StartEvent(Events::kSlotRace);
            PlayBgm(Mode::GameInfo::GetInstance().GetBgmID(), kRaceBgmFade);
        }
    }
    SetFireworksSound(false);
    m_bEventSceneSet = 1;
    Sys::Printf(Sys::kLogInfoD, "StoryConsole::%s End\n", "SetEventScene");
}

void StoryConsole::SetModeFinishEvent(int set) {
    // Has to be set before SetEventScene, which chooses the finish event by it.
    m_niModeFinishEvent = set;
    if (set != 0) {
        m_bEventSceneSet = 0;
        SetEventScene();
        // The event needs the race unpaused. The pause that was on is kept, and UpdateEvent puts
        // it back when the scene ends.
        m_bSavedPause = Game::RaceManager::GetPause() ? 1 : 0;
        Game::RaceManager::SetPause(false);
    }
}

int StoryConsole::Update() {
    return m_niModeFinishEvent == 0 ? UpdateRace() : UpdateFinishEvent();
}

void StoryConsole::UpdateElements(bool withRaceElements) {
    if (withRaceElements) {
        m_restDistance.Update();
        m_pBattleInfo->Update(0, m_bRivalsReady);
        m_marker.Update();
        m_pFinish->Update(m_niModeFinishEvent == 0 && m_finishPhase.Is(kStoryFinish) ? 1 : 0, 0);
        m_pTimeup->Update(m_finishPhase.Is(kStoryResultLost) ? 1 : 0, 0);
    }
    int show = 0;
    int goal = 0;
    // The result is asked to show in both phases, but goal is passed only in kStoryResultWon. A
    // race with a goal passes kStoryResultLost first, so the result is on screen before its
    // records may be written.
    if (m_niCondition == kResult && m_finishPhase.Is(kStoryResultLost)) {
        show = 1;
    } else if (m_niCondition == kResult && m_finishPhase.Is(kStoryResultWon)) {
        show = 1;
        goal = 1;
    }
    m_pResult->Update(show, goal);
    m_fader.Update();
    m_intruderWait.Update(m_finishPhase.Is(kStoryIntruder) ? 1 : 0);
}

int StoryConsole::UpdateRace() {
    // The event step comes first because its ConditionCheck may set kResult, which the finish
    // phase and the music then see in the same frame. The elements come last and get the phase
    // just reached.
    UpdateEvent();
    UpdateFinishPhase();
    const rk::ERaceState state = GetRaceState();
    if (GetSceneType() == RaceManager::kSceneRace &&
        (state == rk::ERaceState::CountDown || state == rk::ERaceState::Run) && Sys::Fade::IsEnd()) {
        // UpdateRivals returns until the rivals are ready, so in the frame that sets them up no
        // change is looked for; comparing starts with the next frame.
        UpdateRivals();
        SetupRivals(static_cast<int>(state));
        SetFireworksSound(true);
    }
    UpdateBgmPhase();
    UpdateElements(true);
    return IsFinished();
}

int StoryConsole::UpdateFinishEvent() {
    UpdateEvent();
    UpdateFinishPhase();
    UpdateBgmPhase();
    UpdateElements(false);
    return IsFinished();
}

void StoryConsole::UpdateEvent() {
    Events& events = Events::Get();
    rk::SRaceStatus status;
    // Finds the course length once and tries again each frame until it is above zero. It is the
    // base from which the distance markers are counted.
    if (m_fEventBase <= 0.0f && rkGetRaceStatus(&status)) {
        rk::SStoryInfo story;
        story.fStart = 0.0f;
        story.fGoal = 100.0f;
        rkGetStoryInfo(&story);
        m_fEventBase = story.fGoal - story.fStart;
    }
    const rk::ERaceState state = GetRaceState();
    if (GetSceneType() == RaceManager::kSceneEvent) {
        SetEffects(false);
        // This part can run in several frames, since after a finish event the scene type stays
        // kSceneEvent; the condition itself changes only once.
        if (events.IsSceneEnd()) {
            RestoreVolumes();
            Game::RaceManager::SetPause(m_bSavedPause != 0);
            if (m_niCondition == kEventRequested || m_niCondition == kEventPlaying) {
                m_niCondition = kEventOver;
            } else if (m_niCondition == kEventBehindResult) {
                m_niCondition = kBackgroundEventOver;
            }
            // Only the start event ends with the condition still at kRacing, so this is where the
            // race itself begins.
            if (m_niModeFinishEvent == 0 && m_niCondition == kRacing) {
                SetCarEventDisplay(0);
                SetEffects(true);
                Game::RaceManager::SetSceneType(RaceManager::kSceneRace);
                events.StartEvent(Events::kSlotRace);
                PlayBgm(Mode::GameInfo::GetInstance().GetBgmID(), kRaceBgmFade);
                // A race that is already in Run has no count-down ahead, so its sounds are started
                // here.
                if (state == rk::ERaceState::Run) {
                    Game::RaceManager::RaceSoundStart(true);
                }
            }
            const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
            // Comes after RestoreVolumes on purpose: in the other order the restored game volume
            // would undo the zero.
            if (info.GetEpisodeID() == kSilentEpisode && info.GetUserData().story.mAddTuneUpLV == 0 &&
                m_niCondition != kRacing) {
                if (SoundManager* sound = SoundManager::GetInstance()) {
                    sound->SetVolumeGame(0);
                }
                StopBgm(0);
            }
        } else if (m_niCondition == kEventRequested) {
            m_niCondition = kEventPlaying;
        }
    }
    // The marker is set before the events step below, so that they work with this frame's
    // distance.
    UpdateDistanceMarker();
    // The events stand still while the versus flow has taken over.
    if (GetSceneType() != RaceManager::kSceneEventEditor && !IsVersusFlowOwnState()) {
        events.SetCarDataRun(state == rk::ERaceState::Run);
        events.Update();
    }
    // A 1 asks for the finish event. It starts only after a race that was not lost; a lost one
    // goes straight to kEventOver.
    if (ConditionCheck() == 1) {
        rk::SPlayResult result;
        if (rkGetPlayResult(&result) && result.nRank != 0) {
            Sys::Printf(Sys::kLogInfo, "ConditionCheck Lose\n");
            m_niCondition = kEventOver;
        } else if (m_niModeFinishEvent == 0 && m_niCondition == kEventBehindResult) {
            Sys::Printf(Sys::kLogInfo, "ConditionCheck EVENTSTORY_BACKGROUND\n");
        } else {
            SetCarEventDisplay(Episode::kCarEventAtFinish);
            events.StartEvent(Events::kSlotFinish);
            // With no scene to play the event counts as over at once. Otherwise the scene type
            // goes to kSceneEvent, which lets the block at the top of this method notice its end.
            if (events.IsSceneEnd()) {
                m_niCondition = kEventOver;
            } else {
                m_bSavedPause = Game::RaceManager::GetPause() ? 1 : 0;
                Game::RaceManager::SetPause(false);
                Game::RaceManager::SetSceneType(RaceManager::kSceneEvent);
            }
        }
    }
}

// Tells the events how near the goal the foremost car is, counting the rivals that are shown.
void StoryConsole::UpdateDistanceMarker() {
    float nearest = kNoDistance;
    rk::SRaceStatus status;
    if (rkGetRaceStatus(&status)) {
        rk::SStoryRivalGap gaps;
        const bool story = rkGetStoryRivalGap(&gaps);
        // Entry 0 starts the comparison and the rivals follow from entry 1, hence rival + 1 below.
        // A negative rest, past the goal, counts as 0.
        nearest = std::max(status.fRestDist[0], 0.0f);
        for (int rival = 0; story && rival < rk::kMaxRivals; ++rival) {
            if (gaps.bShown[rival]) {
                nearest = std::min(nearest, std::max(status.fRestDist[rival + 1], 0.0f));
            }
        }
    }
    Events& events = Events::Get();
    const float metres = nearest / 1000.0f;
    if (nearest < m_fEventBase && metres >= 700.0f) {
        // Picks the next threshold ahead and passes its distance from the start. With a base of
        // 10,000,000 and 4,200,000 left, metres is 4200, the marker is 3,000,000 and 7,000,000 is
        // passed. As the marker never exceeds nearest, which is below the base, the value stays
        // positive.
        const float marker = metres >= 5000.0f ? 5000000.0f : (metres >= 3000.0f ? 3000000.0f : 700000.0f);
        events.SetDistanceMarker(static_cast<int>(m_fEventBase - marker));
    } else if (metres < 700.0f) {
        events.SetNearGoal();
    }
}

// Moves m_niCondition on and returns 1 when a finish event is due. A step to kResult returns 0,
// since it needs no event. The first test that fits ends the call, so one frame makes one step at
// most.
int StoryConsole::ConditionCheck() {
    const unsigned finish = GetFinishType();
    const bool typeA = (finish & Episode::kFinishTypeA) != 0;
    const bool typeB = (finish & Episode::kFinishTypeB) != 0;
    const rk::ERaceState state = GetRaceState();
    const int episode = Mode::GameInfo::GetInstance().GetEpisodeID();
    if (m_niModeFinishEvent != 0) {
        Sys::Printf(Sys::kLogInfo, "ConditionCheck ModeFinishEvent:%d\n", m_niModeFinishEvent);
    }
    // The race library has stopped the race for an interval. When the event is over, IsFinished
    // ends the console in this same state.
    if (state == rk::ERaceState::Suspend && m_niCondition == kRacing) {
        m_niCondition = kEventRequested;
        Sys::Printf(Sys::kLogInfo, "ConditionCheck Suspend\n");
        return 1;
    }
    const bool goal = state == rk::ERaceState::Goal;
    if (typeA && goal && m_niCondition == kRacing && m_pFinish->IsEnd()) {
        // With type B as well, the race's own handlers leave the event to the finish event's
        // handlers; see UpdateEvent.
        m_niCondition = m_niModeFinishEvent == 0 && typeB ? kEventBehindResult : kEventRequested;
        Sys::Printf(Sys::kLogInfo, "ConditionCheck FinishTypeA Start EpisodeID:%d\n", episode);
        return 1;
    }
    if (typeA && goal && (m_niCondition == kBackgroundEventOver || m_niCondition == kEventOver)) {
        m_niCondition = kResult;
        SetIntroDisp(0);
        SetFinishDisp(1);
        Sys::Printf(Sys::kLogInfo, "ConditionCheck FinishTypeA Result EpisodeID:%d\n", episode);
        return 0;
    }
    // Without type A the result follows the finish cut-in directly. HasResultMovie is false until
    // the result has been asked to show, so this fits only before that.
    if (!typeA && goal && m_pFinish->IsEnd() && !m_pResult->HasResultMovie() && m_niCondition == kRacing) {
        m_niCondition = kResult;
        Sys::Printf(Sys::kLogInfo, "ConditionCheck FinishTypeB,C Result EpisodeID:%d\n", episode);
        return 0;
    }
    // The type B event waits for the result's last stage, after the records are written.
    if (typeB && goal && m_pResult->IsResultEnd() && m_niCondition == kResult) {
        m_niCondition = m_niModeFinishEvent == 0 ? kEventBehindResult : kEventRequested;
        Sys::Printf(Sys::kLogInfo, "ConditionCheck FinishTypeB Start EpisodeID:%d\n", episode);
        return 1;
    }
    return 0;
}

// Takes one step a frame at most. A won race goes Wait, Finish, ResultWait, ResultLost, Decide,
// ResultWon; a goal with a lost rank passes Wipe and AfterWipe before ResultLost. Without a goal
// it goes Wait, EndWait, Wipe, AfterWipe, Decide, ResultLost. In Decide a linked game may turn
// either path to Intruder or HandOver.
void StoryConsole::UpdateFinishPhase() {
    m_finishPhase.Update();
    rk::SPlayResult result;
    rk::SPlayLog log;
    // The log is filled only when there is a result, so the tests of bRetire and bTimeUp below ask
    // for ended first.
    const bool ended = rkGetPlayResult(&result) && rkGetPlayLog(&log);
    const bool goal = ended && result.bFinished == 1;
    const bool lost = ended && result.nRank != 0;
    RacePhase& phase = m_finishPhase;
    if (phase.Is(kStoryWait)) {
        if (ended && goal) {
            Game::RaceManager::SetPause(true);
            phase.Set(kStoryFinish, 0.0f, 0.0f, kFinishPlace);
        } else if (ended) {
            if (IsFinishDisp() != 0) {
                SetFinishDisp(0);
            }
            phase.Set(kStoryEndWait, 0.0f, 0.0f, kFinishPlace);
        }
    } else if (phase.IsEnded(kStoryFinish) && m_pFinish->IsEnd()) {
        phase.Set(kStoryResultWait, 0.0f, 0.0f, kFinishPlace);
    } else if (phase.IsEnded(kStoryResultWait) && m_niCondition == kResult) {
        if (lost) {
            phase.Set(kStoryWipe, 0.0f, 0.0f, kFinishPlace);
        } else {
            Game::RaceManager::SetPause(false);
            if (m_niModeFinishEvent == 0) {
                Game::SceneManager::FreezeRaceCamera();
            }
            phase.Set(kStoryResultLost, 0.0f, 0.0f, kFinishPlace);
        }
    } else if (phase.IsEnded(kStoryEndWait) && ended && !goal && log.bRetire) {
        phase.Set(kStoryWipe, 0.0f, 0.0f, kFinishPlace);
    } else if (phase.IsEnded(kStoryEndWait) && ended && !goal && log.bTimeUp) {
        phase.Set(kStoryWipe, 0.0f, kTimeUpHold, kFinishPlace);
    } else if (phase.IsEnded(kStoryIntruder) && m_intruderWait.IsEnd()) {
        phase.Set(m_intruderWait.IsIntruder() != 0 ? kStoryHandOver : kStoryDecide, 0.0f, 0.0f, kFinishPlace);
    } else if (phase.IsEnded(kStoryDecide)) {
        auto manager = Mode::NetManager::GetInstance();
        // The link is asked first. After a wait without a challenger this phase comes again, so
        // the result goes on only when no cabinet is joined any more or the versus continue is
        // off.
        if (Mode::GameInfo::GetInstance().IsVersusContinue() && manager != nullptr && manager->IsJoined()) {
            phase.Set(kStoryIntruder, 0.0f, 0.0f, kFinishPlace);
        } else if (IsVersusFlowOwnState()) {
            phase.Set(kStoryHandOver, 0.0f, 0.0f, kFinishPlace);
        } else {
            Mode::GameInfo::GetInstance().SetVersusReady(false);
            phase.Set(goal ? kStoryResultWon : kStoryResultLost, 0.0f, 0.0f, kFinishPlace);
        }
    } else if (phase.IsEnded(kStoryWipe)) {
        m_fader.In();
        phase.Set(kStoryAfterWipe, 0.0f, 0.0f, kFinishPlace);
    } else if (phase.IsEnded(kStoryAfterWipe)) {
        // With a goal the result shows before the link is asked. Without one there is no result to
        // wait for, so the link is asked at once.
        phase.Set(goal ? kStoryResultLost : kStoryDecide, 0.0f, 0.0f, kFinishPlace);
    } else if (phase.IsEnded(kStoryResultLost) && m_pResult->IsResultShown()) {
        phase.Set(kStoryDecide, 0.0f, 0.0f, kFinishPlace);
    }
}

void StoryConsole::UpdateBgmPhase() {
    m_bgmPhase.Update();
    rk::SPlayResult result;
    const bool ended = rkGetPlayResult(&result);
    if (m_bgmPhase.Is(kBgmRace) && ended) {
        // Set before the early return below, so that the result's music still follows when the
        // race's music was not stopped here.
        m_bgmPhase.Set(kBgmFadeOut, 0.0f, 0.5f, kBgmPlace);
        const bool won = result.nRank == 0 && result.bFinished == 1;
        // A won finish of type A keeps the race's music into the finish.
        if ((GetFinishType() & Episode::kFinishTypeA) != 0 && won) {
            return;
        }
        StopBgm(240);
        if (result.nRank != 0) {
            m_fader.In();
        }
    } else if (m_bgmPhase.IsEnded(kBgmFadeOut) && m_niCondition == kResult && ended) {
        m_bgmPhase.Set(kBgmResult, 0.0f, 0.0f, kBgmPlace);
        PlayBgm(kResultBgm, 0);
    }
}

void StoryConsole::UpdateRivals() {
    if (m_bRivalsReady == 0) {
        return;
    }
    rk::SStoryRivalGap gaps;
    if (!rkGetStoryRivalGap(&gaps)) {
        return;
    }
    // The whole list is filled before the loop that compares, because ShowExclamation takes the
    // present state of all three rivals.
    std::array<RaceLayoutStoryMarker::RivalInfo::Rival, 3> list{};
    for (int rival = 0; rival < 3; ++rival) {
        list[rival].present = gaps.bShown[rival] ? 1 : 0;
    }
    for (int rival = 0; rival < 3; ++rival) {
        unsigned& state = m_rivalState[rival];
        // AtStart and Back mean shown, Absent and Gone mean hidden, so the elements are told only
        // of a change. A rival shown at the start that drops out becomes Gone and is removed; when
        // it shows again it becomes Back and returns with an exclamation.
        if ((state == kRivalAtStart || state == kRivalBack) && !gaps.bShown[rival]) {
            state = kRivalGone;
            m_pBattleInfo->RemoveRival(rival);
            m_marker.HideRival(rival);
        } else if ((state == kRivalAbsent || state == kRivalGone) && gaps.bShown[rival]) {
            state = kRivalBack;
            m_pBattleInfo->AddRival(rival);
            m_marker.ShowExclamation(rival, list);
        }
    }
}

void StoryConsole::SetupRivals(int state) {
    if (m_bRivalsReady != 0) {
        return;
    }
    rk::SStoryRivalGap gaps;
    rkGetStoryRivalGap(&gaps);
    const Mode::StoryPlayInfo& story = Mode::GameInfo::GetInstance().GetUserData().story;
    std::array<int, 3> present{};
    RaceLayoutStoryMarker::RivalInfo info;
    const Episode& episode = Mode::GameInfo::GetStoryEpisodeEntry(Mode::GameInfo::GetInstance().GetEpisodeID());
    for (int rival = 0; rival < 3; ++rival) {
        // If the race is already in Run at the set-up, it was resumed, and the rivals come from
        // the story's play data; in the count-down they come from the library. A difference from
        // the library is evened out by the next UpdateRivals.
        const bool shown =
            state == static_cast<int>(rk::ERaceState::Run) ? story.AdversaryEnable[rival] : gaps.bShown[rival];
        present[rival] = shown ? 1 : 0;
        m_rivalState[rival] = shown ? kRivalAtStart : kRivalAbsent;
        info.rivals[rival].character = episode.rivalKind[rival];
        info.rivals[rival].special = gaps.bEnd[rival] ? 1 : 0;
        info.rivals[rival].present = present[rival];
    }
    m_pBattleInfo->SetupRivals(present);
    m_marker.SetRivalInfo(info);
    m_bRivalsReady = 1;
}

void StoryConsole::CheckHonour() {
    // IsFinished can reach this in several frames; the flag keeps the check to one for each
    // InitRace.
    if (m_bStoryHonourDone == 0) {
        Mode::HonorProc::CheckStoryHonor();
        m_bStoryHonourDone = 1;
    }
}

// Reports the end when one of several conditions holds: a hand-over, a time-up screen that has
// played, an interval event that is over, an event left to the finish handlers, or the episode's
// last part, which is the event for type B and the result otherwise.
int StoryConsole::IsFinished() {
    const unsigned finish = GetFinishType();
    const bool typeB = (finish & Episode::kFinishTypeB) != 0;
    int result = 0;
    if (m_finishPhase.Is(kStoryHandOver)) {
        result = 1;
    } else if (m_pTimeup->IsEnd()) {
        CheckHonour();
        result = 1;
    }
    if (GetRaceState() == rk::ERaceState::Suspend && m_niCondition == kEventOver) {
        Events& events = Events::Get();
        // Car data still waiting delays the end of an interval. Two steps are made per frame, and
        // the remaining tests are skipped until none is left.
        if (events.HasPendingCarData()) {
            events.StepPendingCarData();
            events.StepPendingCarData();
            return result;
        }
        result = 1;
    }
    if (m_niModeFinishEvent == 0 && m_niCondition == kEventBehindResult) {
        result = 1;
    }
    if (typeB && (m_niCondition == kBackgroundEventOver || m_niCondition == kEventOver)) {
        CheckHonour();
        result = 1;
    }
    if (!typeB && m_pResult->IsResultEnd()) {
        CheckHonour();
        result = 1;
    }
    return result;
}

int StoryConsole::IsNotFinishPhase() {
    rk::SPlayResult result;
    const bool goal = rkGetPlayResult(&result) && result.bFinished == 1;
    // With a goal kStoryResultLost is only a stage on the way, so it does not count as the last
    // phase; without one it does.
    return m_finishPhase.Is(goal ? kStoryResultWon : kStoryResultLost) ? 0 : 1;
}

// Returns 0 without the episode's flag or without a manual transmission, 2 for a manual car of
// gear type 3 and 1 for other manual cars.
int StoryConsole::GetRaceStartType() {
    if ((GetDisplayFlags() & Episode::kStartType) == 0) {
        return 0;
    }
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    if (info.GetRaceSetting().eTransMission != rk::ETransmission::MT) {
        return 0;
    }
    constexpr int kSevenGears = 3;
    return getCarGearType(info.GetCarID(0)) == kSevenGears ? 2 : 1;
}

void StoryConsole::DrawStep1() {
    if (GetSceneType() == RaceManager::kSceneEvent) {
        return;
    }
    if (m_niModeFinishEvent == 0) {
        DrawMarker();
    }
}

void StoryConsole::DrawStep2() {
    rk::SPlayResult result;
    // Before there is a result, an event scene is drawn alone. Once there is one, the console's
    // layers are drawn too, and the handlers below add the event themselves.
    if (rkGetPlayResult(&result) || GetSceneType() != RaceManager::kSceneEvent) {
        if (m_niModeFinishEvent == 0) {
            DrawRace();
        } else {
            DrawFinishEvent();
        }
    } else {
        Events::Get().Draw();
    }
}

void StoryConsole::DrawUpdateText() {
    if (m_bRaceDisp != 0) {
        m_pBattleInfo->DrawText();
    }
}

void StoryConsole::DrawMarker() {
    if (m_bRaceDisp != 0 && m_bFinishDisp == 0 && m_bIntroDisp == 0) {
        m_marker.Draw();
    }
}

void StoryConsole::DrawRace() {
    const bool events = GetSceneType() != RaceManager::kSceneEventEditor;
    if (m_bIntroDisp != 0) {
        if (m_bRaceDisp != 0) {
            m_fader.Draw();
            m_pTimeup->Draw();
        }
    } else if (m_bRaceDisp == 0) {
        if (events) {
            Events::Get().Draw();
        }
        // Leaves here because the events have just been drawn; going on would draw them a second
        // time.
        return;
    } else if (m_bFinishDisp != 0) {
        m_fader.Draw();
        m_pTimeup->Draw();
    } else {
        m_restDistance.Draw();
        m_pBattleInfo->Draw();
        m_fader.Draw();
        m_pTimeup->Draw();
    }
    if (m_bRaceDisp != 0 && m_bFinishDisp != 0 && m_bIntroDisp == 0) {
        m_pResult->Draw();
    }
    // The events are drawn after the result and before the wait for a challenge, so a challenge
    // message is not covered by them.
    if (events) {
        Events::Get().Draw();
    }
    if (m_bRaceDisp != 0) {
        m_intruderWait.Draw();
    }
}

// Keeps the order of DrawRace but leaves out the race elements and the time-up, which
// UpdateFinishEvent does not update either.
void StoryConsole::DrawFinishEvent() {
    if (m_bRaceDisp != 0) {
        m_fader.Draw();
    }
    if (m_bRaceDisp != 0 && m_bFinishDisp != 0 && m_bIntroDisp == 0) {
        m_pResult->Draw();
    }
    if (GetSceneType() != RaceManager::kSceneEventEditor) {
        Events::Get().Draw();
    }
    if (m_bRaceDisp != 0) {
        m_intruderWait.Draw();
    }
}
