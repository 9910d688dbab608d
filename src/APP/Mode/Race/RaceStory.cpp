/*
 * Runs an episode's race as a chain of phases, each frame stepping one of them in RunPhase, behind
 * the page that m_pPage points to. The first chain loads the race under the tips page. When the
 * console reports the end, DecideFinish leaves the mode, goes on to the next part through the
 * interval phases, or runs the special finish phases once; both chains lead back to kPhaseRace.
 * ctrl and draw share the page pointer and the phase, while episode, music and time of day are
 * kept in GameInfo, where they have to be changed before the loading that reads them.
 */
#include "APP/Mode/Race/RaceStory.h"

#include <array>
#include <vector>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceEffectLink.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/Post/EffectSetInterfacePost.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Hud/Screens/RaceStoryLoading.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Shader/Shader.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/vorna.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
namespace Race = Game::RaceManager;

// Not owned: whoever installs a link keeps it alive for as long as it is installed.
StoryEventLink* g_pEvents = nullptr;

constexpr float kInitSeconds = 2.0f;
constexpr float kIntervalConsoleSeconds = 0.2f;
constexpr float kSpecialFinishWaitSeconds = 0.528f;
constexpr float kSpecialFinishReleaseSeconds = 0.1f;
constexpr float kSpecialFinishRaceSeconds = 0.1f;
constexpr int kBgmFadeMs = 350;
constexpr int kEventBgmStopMs = 240;

/// The episode whose special finish puts a car of its own into race slot 3.
constexpr int kCarEpisode = 9;
constexpr int kCarEpisodeSlot = 3;
constexpr int kCarEpisodeCar = 163;
/// The run area of every other special finish.
constexpr int kSpecialFinishStage = 182;

// Looked up anew at each call, so the flags follow the episode id in the play state instead of
// being fixed at init.
const StoryEpisodeEntry& GetEpisode() {
    return GameInfo::GetStoryEpisodeEntry(GameInfo::GetInstance().GetEpisodeID());
}

bool HasFlag(unsigned flag) {
    return (GetEpisode().displayFlags & flag) != 0;
}

bool IsCarEpisode() {
    return GameInfo::GetInstance().GetEpisodeID() == kCarEpisode;
}

void StopLoopsAndLamps() {
    if (SoundManager* const sound = SoundManager::GetInstance()) {
        sound->stopAllSeLoop();
    }
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
}

// Plays whatever id GameInfo holds, so SetStoryBgm has to have run for the current part.
void PlayBgm() {
    if (SoundManager* const sound = SoundManager::GetInstance()) {
        sound->playBGM(GameInfo::GetInstance().GetBgmID(), kBgmFadeMs);
    }
}

std::vector<int> GetRaceSlotsInUse() {
    std::vector<int> slots;
    for (int slot = 0; slot < kRaceSlotCount; ++slot) {
        if (GameInfo::GetInstance().IsRaceCarEntry(slot)) {
            slots.push_back(slot);
        }
    }
    return slots;
}

// Warns at each call that finds no link, and callers still have to handle null;
// StoryEventLink::Get asks without a log line.
StoryEventLink* GetEvents() {
    if (g_pEvents == nullptr) {
        Sys::Printf(Sys::kLogWarning, "Mode_Story: no event scenes in this build\n");
    }
    return g_pEvents;
}

constexpr RaceMode::Logs kRaceStoryLogs = {
    .create = "MODE CREATE :: [ RaceStory ]\n",
    .deleted = "MODE DELETE :: [ RaceStory ]\n",
    .init = "MODE INIT   :: [ RaceStory ]\n",
    .wait = "MODE WAIT   :: [ RaceStory ]\n",
    .term = "MODE TERM   :: [ RaceStory ]\n",
    .exit = "RaceStory::ctrl():exit mode[%d]\n",
    .exitTest = "RaceStory::ctrl():exit mode[TESTMODE]\n",
    .callExitTest = "RaceStory::ctrl():call exit mode[TESTMODE]\n",
    .callExitChallenger = "RaceStory::ctrl():call exit mode[MENUDRIVE VS]\n",
    .callExitReturn = "RaceStory::ctrl():call exit mode[RETURN]\n",
    .callExitMenu = "RaceStory::ctrl():call exit mode[MENUDRIVE]\n",
};

}  // namespace

void StoryEventLink::Install(StoryEventLink* link) {
    g_pEvents = link;
}

StoryEventLink* StoryEventLink::Get() {
    return g_pEvents;
}

// RaceMode's init, wait, ctrl, draw and term use the display's loading screen, which
// MakeRaceDisplay does not fill for the story kind. All five are therefore overridden here and
// work with m_pPage instead.
RaceStory::RaceStory()
    : RaceMode({.logs = &kRaceStoryLogs,
                .place = "Mode_RaceStory:INIT",
                .console = kRaceConsoleStory,
                .racingPhase = kPhaseRace,
                .firstPhaseSeconds = kInitSeconds}) {}

RaceStory::~RaceStory() = default;

// Part 0 is chosen by init, part 1 after an interval. When part 0 is random, the track drawn is
// stored for both parts: if 12 comes up, SetStoryBgmIDs(12, 12) makes the later call for part 1
// find 12 too, so the music does not change halfway. A random part 1 draws for itself and stores
// nothing.
void RaceStory::SetStoryBgm(int part, const char* place) {
    GameInfo& game = GameInfo::GetInstance();
    const int id = game.GetStoryBgm(part);
    if (id != kBgmRandom) {
        game.SetBgmID(id);
        Sys::Printf(Sys::kLogInfo, "Mode_RaceStory::%s SetBGMID:%d\n", place, id);
        return;
    }
    game.SetRandomBgm();
    if (part == 0) {
        game.SetStoryBgmIDs(game.GetBgmID(), game.GetBgmID());
    }
}

void RaceStory::init() {
    Sys::Printf(Sys::kLogInfoD, "MODE INIT   :: [ RaceStory ]\n");
    Sys::Fade::SetFade(Sys::Fade::kBlackOut);
    ResetErrorMessageForceDisp();
    m_bSpecialFinish = false;
    GameInfo::GetInstance().SetOpeningScene(true);
    ::RaceManager::InitScene(true);
    // Borrowed: m_display owns both pages for the life of the mode, and m_pPage only says which
    // one is in use.
    m_pPage = m_display.storyTips.get();
    SetStoryBgm(0, "init");
    m_bSpecialEvent = false;
    m_display.storyTips->Create();
    m_display.storyTips->Update();
    m_display.guide->Reset();
    m_display.guide->Update();
    m_phase.Set(kPhaseIdle, 0.0f, 0.0f);
}

bool RaceStory::wait() {
    Sys::Printf(Sys::kLogInfoD, "MODE WAIT   :: [ RaceStory ]\n");
    if (Sys::Shader::IsLoading()) {
        return false;
    }
    UpdatePage();
    if (m_pPage != nullptr && m_pPage->IsLoading()) {
        return false;
    }
    if (m_pPage != nullptr) {
        m_pPage->In();
    }
    // The page has just been told to come in, so its showing and the 2.0 seconds before the race
    // is set up start together.
    m_phase.Set(kPhaseInit, 0.0f, kInitSeconds, "Mode_RaceStory:INIT");
    return true;
}

void RaceStory::UpdatePage() {
    if (m_pPage != nullptr) {
        m_pPage->Update();
    }
}

// Asking for the page already in use changes nothing, so one kept from an interval is not created
// again for a special finish. The old page may be null, the new one must not be.
void RaceStory::ChangePage(RaceLayoutStoryLoadingStrategyInterface* page) {
    if (m_pPage == page) {
        return;
    }
    if (m_pPage != nullptr) {
        m_pPage->Remove();
        m_pPage->Update();
    }
    m_pPage = page;
    m_pPage->Create();
    m_pPage->Update();
}

// True only when the special finish changes the time of day, which decides how much has to be
// reloaded. A night race with kSpecialFinishByDay gives true; a day race with the same flag gives
// false, as it is day already.
bool RaceStory::IsSpecialEvent() const {
    const GameInfo& game = GameInfo::GetInstance();
    // The special finish of a night race takes place by day, and the other way round.
    return game.IsNight() ? HasFlag(StoryEpisodeEntry::kSpecialFinishByDay)
                          : HasFlag(StoryEpisodeEntry::kSpecialFinishByNight);
}

// The opening runs from kPhaseInit through loading and the two tips pages to kPhaseRace; Suspend
// enters at kPhaseIntervalLoading and StartSpecialFinish at kPhaseSpecialFinishWait. Each handler
// that is not done, or that has just set the next phase, answers false, so one handler runs per
// frame and the race is stepped only from kPhaseRace.
bool RaceStory::RunPhase(int phase) {
    CarDispManager* const cars = CarDispManager::GetInstance();
    switch (phase) {
    case kPhaseInit:
        UpdatePage();
        if (!m_phase.IsEnd()) {
            return false;
        }
        Race::Initialize(::RaceManager::kSceneRace, false);
        m_display.console->SetSpecialFinish(false);
        m_display.console->Start();
        m_display.console->ApplyRaceStartType();
        m_phase.Set(kPhaseLoading, 0.0f, 0.0f, "Mode_RaceStory*LOADING");
        return false;
    case kPhaseLoading:
        if (cars != nullptr && !cars->IsLoading() && m_pPage != nullptr) {
            m_pPage->SetLoadWait();
        }
        UpdatePage();
        // The console is not asked until the race has loaded, unlike in RaceMode::RunLoading,
        // where both are asked in every frame.
        if (Race::IsLoading()) {
            return false;
        }
        m_display.guide->Update();
        if (m_display.console->IsLoading()) {
            return false;
        }
        m_phase.Set(kPhaseTipsPageOne, 0.0f, 0.0f, "Mode_RaceStory:TIPS_PAGE_ONE");
        return false;
    case kPhaseTipsPageOne:
        // StepRace updates the race manager only in the racing phase, so this phase does it itself
        // while it waits for the race display to come up.
        Race::Update();
        UpdatePage();
        m_display.guide->Update();
        if (!((m_pPage == nullptr || m_pPage->IsInEnd()) && Race::IsDisp())) {
            return false;
        }
        if (m_pPage != nullptr) {
            Sys::Printf(Sys::kLogInfoD, "Mode_RaceStory InPageTwo\n");
            m_pPage->InPageTwo();
            m_pPage->OutPageOne();
        }
        m_phase.Set(kPhaseTipsPageTwo, 0.0f, 0.0f, "Mode_RaceStory:TIPS_PAGE_TWO");
        return false;
    case kPhaseTipsPageTwo:
        UpdatePage();
        m_display.guide->Update();
        // The race has loaded by now; it is page two's minimum time that holds it back, so that
        // the tips can be read.
        if (m_pPage == nullptr || !m_pPage->IsMinTimeEnd()) {
            return false;
        }
        m_pPage->Out();
        m_phase.Set(kPhaseRace, 0.0f, 0.0f, "Mode_RaceStory:RACE");
        PlayBgm();
        // Without event scenes there is no opening scene to hand the race over.
        if (Race::GetSceneType() == ::RaceManager::kSceneWaiting ||
            (Race::GetSceneType() == ::RaceManager::kSceneEvent && GetEvents() == nullptr)) {
            Race::SetSceneType(::RaceManager::kSceneRace);
        }
        return false;
    case kPhaseRace:
        return m_phase.IsEnd();
    case kPhaseIntervalLoading:
        UpdatePage();
        if (m_pPage != nullptr && m_pPage->IsLoading()) {
            return false;
        }
        if (m_pPage != nullptr) {
            m_pPage->In();
            m_pPage->SetLoadWait();
        }
        if (!m_phase.IsEnd()) {
            return false;
        }
        // Only chooses the second part's track; PlayBgm starts it in kPhaseIntervalConsole, once
        // the console has loaded.
        SetStoryBgm(1, "Phase_IntervalEventInitLoading");
        m_phase.Set(kPhaseIntervalCourse, 0.0f, 0.0f, "Mode_RaceStory*INIT_INTERVAL_EVENT_LOADING");
        return false;
    case kPhaseIntervalCourse:
        UpdatePage();
        if (Game::CourseManager::IsSetupLoading() || !m_phase.IsEnd()) {
            return false;
        }
        m_phase.Set(kPhaseIntervalFinish, 0.0f, 0.0f, "Mode_RaceStory*FinishRaceIntervalEvent");
        return false;
    case kPhaseIntervalFinish:
        UpdatePage();
        // Sequence, car display and console are set up again, but Race::Initialize is not called:
        // the race manager made for the first part carries on.
        Race::InitSequence();
        Race::SetupCarDisp();
        m_display.console->SetSpecialFinish(false);
        m_display.console->Start();
        m_display.console->ApplyRaceStartType();
        m_phase.Set(kPhaseIntervalConsole, 0.0f, kIntervalConsoleSeconds, "Mode_RaceStory*LOADING_INTERVAL_EVENT");
        return false;
    case kPhaseIntervalConsole:
        UpdatePage();
        if (m_display.console->IsLoading()) {
            return false;
        }
        if (Race::GetSceneType() == ::RaceManager::kSceneWaiting) {
            Race::SetSceneType(::RaceManager::kSceneRace);
        }
        PlayBgm();
        if (::RaceManager* const race = Race::GetInstance()) {
            race->SetFFB(true);
        } else {
            Sys::Printf(Sys::kLogError, "Game::RaceManager::%s() : failed None RaceManager Instance\n", "SetFFB");
        }
        m_phase.Set(kPhaseRace, 0.0f, 0.0f, "Mode_RaceStory:RACE");
        if (Race::GetPause()) {
            Race::SetPause(false);
        }
        return false;
    case kPhaseSpecialFinishWait:
        UpdatePage();
        if (m_pPage != nullptr && m_pPage->IsLoading()) {
            return false;
        }
        if (m_pPage != nullptr) {
            m_pPage->In();
        }
        // Once the page has loaded, any one of these ends the wait: the timer, no page, the page
        // fully in, or the fade ended. The 0.528 seconds are thus an upper limit, counted from
        // StartSpecialFinish: a page that is in after 0.3 seconds moves on then, a slower one at
        // 0.528 if the fade still runs.
        if (!m_phase.IsEnd() && !(m_pPage == nullptr || m_pPage->IsInEnd() || Sys::Fade::IsEnd())) {
            return false;
        }
        m_phase.Set(kPhaseSpecialFinishRelease, 0.0f, kSpecialFinishReleaseSeconds,
                    "Mode_RaceStory*INIT_SPECIAL_FINISH_EVENT_LOADING");
        return false;
    case kPhaseSpecialFinishRelease:
        UpdatePage();
        // A course set-up still running has to end first, because the release below may take the
        // course down.
        if (Game::CourseManager::IsSetupLoading() || !m_phase.IsEnd()) {
            return false;
        }
        ReleaseForSpecialFinish();
        m_phase.Set(kPhaseSpecialFinishSetUp, 0.0f, 0.0f, "Mode_RaceStory*SpecialFinishEventFinalize");
        return false;
    case kPhaseSpecialFinishSetUp:
        // Release and set-up are separate phases, so at least one frame lies between giving up the
        // old course and loading the new one.
        SetUpSpecialFinish();
        m_phase.Set(kPhaseSpecialFinishLoading, 0.0f, 0.0f, "Mode_RaceStory*INIT_SPECIAL_FINISH_EVENT");
        return false;
    case kPhaseSpecialFinishLoading:
        if (!LoadSpecialFinish()) {
            return false;
        }
        m_phase.Set(kPhaseRace, 0.0f, kSpecialFinishRaceSeconds, "Mode_RaceStory SpecialFinishEventLoading");
        return false;
    default:
        return true;
    }
}

void RaceStory::ReleaseForSpecialFinish() {
    RaceEffectLink* const effects = RaceEffectLink::Get();
    // Every episode but the car episode moves to another run area, so the course and the race
    // effects go. The car episode stays on its course and only exchanges the car in slot 3.
    if (!IsCarEpisode()) {
        Game::CourseManager::SuspendFinalize();
        if (effects != nullptr) {
            effects->FinalizeRaceEffects();
        }
    }
    if (m_bSpecialEvent) {
        if (effects != nullptr) {
            effects->ReleaseStage(GetRaceSlotsInUse());
        }
        Sys::Shader::ReleaseLoadBuffer();
        PostEffect::Finalize();
        EffectSetInterfacePost::Finalize();
    } else if (IsCarEpisode() && effects != nullptr && GameInfo::GetInstance().IsRaceCarEntry(kCarEpisodeSlot)) {
        // Only the replaced car changes.
        effects->ResetCarEffect(kCarEpisodeSlot);
    }
}

void RaceStory::SetUpSpecialFinish() {
    GameInfo& game = GameInfo::GetInstance();
    UpdatePage();
    // Has to come before SetNight below, which changes what it compares with. In a night race with
    // only kSpecialFinishByDay it gives true here; after SetNight(false) it would look for
    // kSpecialFinishByNight and give false, and the shaders would not be reloaded.
    m_bSpecialEvent = IsSpecialEvent();
    Race::ResetLoadFlag();
    // If an episode carried both flags, day would win.
    if (HasFlag(StoryEpisodeEntry::kSpecialFinishByDay)) {
        game.SetNight(false);
    } else if (HasFlag(StoryEpisodeEntry::kSpecialFinishByNight)) {
        game.SetNight(true);
    }
    // The play state is changed before anything loads: LoadSpecialFinish reads the car ids back
    // from it for the effects.
    if (IsCarEpisode()) {
        game.SetCarID(kCarEpisodeSlot, kCarEpisodeCar);
    } else {
        game.SetRunArea(kSpecialFinishStage, 0.0f);
    }
    CarDispManager* const cars = CarDispManager::GetInstance();
    // Both branches below need this step, but when the time of day changes it has to follow the
    // choice of shaders and night scenes.
    const auto placeCourseOrCar = [&] {
        if (IsCarEpisode()) {
            if (cars != nullptr) {
                cars->SetupReplace(kCarEpisodeSlot, kCarEpisodeCar);
            }
        } else {
            Game::CourseManager::Initialize();
        }
    };
    if (m_bSpecialEvent) {
        Sys::Shader::LoadASync(game.IsNight() ? Sys::Shader::kGroupNight : Sys::Shader::kGroupDay);
        Sys::Shader::LinkAhead(Sys::Shader::Drawn::StoryRace);
        Game::SceneManager::SetNightScenesActive(game.IsNight());
        placeCourseOrCar();
        if (RaceEffectLink* const effects = RaceEffectLink::Get()) {
            effects->LoadStage();
        }
        PostEffect::Initialize();
        EffectSetInterfacePost::Initialize();
    } else {
        placeCourseOrCar();
    }
    if (m_pPage != nullptr) {
        m_pPage->SetLoadWait();
    }
    Race::SetSceneType(::RaceManager::kSceneEvent);
}

bool RaceStory::LoadSpecialFinish() {
    UpdatePage();
    RaceEffectLink* const effects = RaceEffectLink::Get();
    if (effects != nullptr && effects->IsLoading()) {
        return false;
    }
    // A change of day and night affects the effects of all cars, so every slot is set up with its
    // car id and the new light. Without it only the exchanged car in slot 3 needs new ones, and
    // other episodes need none.
    if (effects != nullptr && m_bSpecialEvent) {
        std::array<int, kRaceSlotCount> carIds{};
        for (int slot = 0; slot < kRaceSlotCount; ++slot) {
            carIds[slot] = GameInfo::GetInstance().GetCarID(slot);
        }
        effects->SetupCars(carIds, GameInfo::GetInstance().IsNight());
    } else if (effects != nullptr && IsCarEpisode() && GameInfo::GetInstance().IsRaceCarEntry(kCarEpisodeSlot)) {
        effects->SetCarEffect(kCarEpisodeSlot, GameInfo::GetInstance().GetCarID(kCarEpisodeSlot),
                              GameInfo::GetInstance().IsNight());
    }
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (Game::CourseManager::IsSetupLoading() || EffectSetInterfacePost::IsLoading() || Sys::Shader::IsLoading() ||
        (cars != nullptr && cars->IsLoading())) {
        return false;
    }
    // Set only after course, post effects, shaders and cars have loaded. The console is not
    // started again on this path, so it goes on from the end of the race.
    m_display.console->SetSpecialFinish(true);
    if (IsCarEpisode()) {
        StoryEventLink* const events = GetEvents();
        if (events == nullptr) {
            Sys::Printf(Sys::kLogWarningD, "Mode_Story::%s pEventInfo None !\n", "Phase_SpecialFinishEventLoading");
        } else if (!events->SetEventCar(kCarEpisodeSlot, kCarEpisodeCar)) {
            Sys::Printf(Sys::kLogWarningD, "Mode_Story::%s pCarController None !\n", "Phase_SpecialFinishEventLoading");
        }
    }
    return true;
}

// Sets the pending id without a fade, because DecideFinish is reached only after the console has
// reported the end with the screen already dark. TestExit takes the id on a later frame. A
// challenge in either state also selects the start label, but only when the script has a next
// mode.
void RaceStory::Leave() {
    LayoutScriptMgr& script = LayoutScriptMgr::GetInstance();
    if (script.GetNextMode() == LayoutScriptMgr::kNoNextMode) {
        Sys::Printf(Sys::kLogInfoD, "RaceStory::ctrl():exit mode[RETURN]\n");
        m_eExit = kModeDebugMenu;
        return;
    }
    const int state = NetManager::GetInstance()->GetModeState();
    if (state == pb::ModeState_Vs_NewChallenger || state == pb::ModeState_Vs_NewChallengerEnd) {
        script.SelectStartLabel(true);
    }
    Sys::Printf(Sys::kLogInfoD, "RaceStory::ctrl():exit mode[MENUDRIVE]\n");
    m_eExit = kModeDriveMenu;
}

// Prepares the next part within the same mode. The page is exchanged by hand rather than with
// ChangePage, which would do nothing if the loading page were already in use, as at a second
// suspension; here it is removed and created again. The event scenes are finalized between the two
// steps, after the old page has gone.
void RaceStory::Suspend() {
    Race::Stop();
    GameInfo::GetInstance().SetEpisodeNext();
    Sys::Printf(Sys::kLogInfoD, "RaceStory::ctrl():exit mode[RACESTORY]\n");
    StopLoopsAndLamps();
    Race::EndSequence(true);
    if (m_pPage != nullptr) {
        m_pPage->Remove();
        m_pPage->Update();
    }
    if (StoryEventLink* const events = GetEvents()) {
        events->Finalize();
    }
    m_pPage = m_display.storyLoading.get();
    m_pPage->Create();
    m_pPage->Update();
    m_phase.Set(kPhaseIntervalLoading, 0.0f, 0.0f, "Mode_RaceStory*SuspendFinalize");
}

void RaceStory::StartSpecialFinish() {
    StopLoopsAndLamps();
    Race::EndSequence(false);
    ChangePage(m_display.storyLoading.get());
    m_phase.Set(kPhaseSpecialFinishWait, 0.0f, kSpecialFinishWaitSeconds, "Mode_RaceStory*SpecialFinishEventFinalize");
}

// True when the mode is to be left, with the pending id set; false when a further part or the
// special finish follows, with a new phase set. Suspension is tested first, as it means that the
// play goes on and has no result to judge.
bool RaceStory::DecideFinish() {
    rk::SSeqState state;
    rkGetState(&state);
    if (state.eState == rk::ERaceState::Suspend) {
        Suspend();
        return false;
    }
    if (!HasFlag(StoryEpisodeEntry::kSpecialFinish)) {
        Leave();
        return true;
    }
    rk::SPlayResult result;
    // A special finish needs a play result that is finished and has nRank 0. With any other rank,
    // or no result, the episode ends as if it had none.
    if (!(rkGetPlayResult(&result) && result.bFinished != 0 && result.nRank == 0)) {
        Sys::Printf(Sys::kLogInfoD, "RaceStory::ctrl():exit mode[MENUDRIVE]\n");
        Leave();
        return true;
    }
    Sys::Printf(Sys::kLogInfoD, "RaceStory::ctrl():exit mode[EVENTSTORY]\n");
    // Without event scenes there is no special finish to show.
    if (m_bSpecialFinish || GetEvents() == nullptr) {
        Sys::Printf(Sys::kLogInfoD, "RaceStory::ctrl():exit mode[MENUDRIVE]\n");
        Leave();
        return true;
    }
    m_bSpecialFinish = true;
    StartSpecialFinish();
    return false;
}

ModeId RaceStory::ctrl() {
    if (ModeId next = kModeNone; !StepRace(next)) {
        return next;
    }
    if (Race::IsDisp()) {
        rk::SSeqState state;
        // Read before the console's update, so the test for Run below uses the state with which
        // this part of the frame began.
        rkGetState(&state);
        const bool over = m_display.console->Update();
        if (state.eState == rk::ERaceState::Run) {
            m_display.console->DeleteBeforeRaceLayoutInfo();
        }
        // When DecideFinish answers false the frame goes on, so a page it has just put up is
        // already updated below.
        if (over && DecideFinish()) {
            return kModeNone;
        }
    }
    if (m_pPage != nullptr && (!Race::IsDisp() || !m_pPage->IsOutEnd())) {
        m_pPage->Update();
    }
    if (Race::IsInitalized()) {
        m_display.guide->Update();
    }
    ++m_niRaceFrame;
    return kModeNone;
}

void RaceStory::draw() {
    // While any loading phase runs, or the timer of kPhaseRace has not ended, only the page is
    // drawn.
    if (!(m_phase.Is(kPhaseRace) && m_phase.IsEnd())) {
        if (m_pPage != nullptr) {
            m_pPage->Draw();
        }
        return;
    }
    Race::Draw(true);
    if (Race::IsDisp()) {
        const Game::SceneCamera& main = Race::GetMainCamera();
        if (main.texture != Game::kNoSceneTexture) {
            Sys::Util::SysTextureDrawScreen(main.texture, Game::kSceneScreen, true, false);
        }
        DrawOverlay();
        if (Game::SceneManager::GetCameraMode() == Game::SceneManager::kEventCamera) {
            rk::SSeqState state;
            rkGetState(&state);
            // Beyond Run, or in a special finish, the event camera leaves the console's setting as
            // it was, so a closing scene is not taken for the start scene.
            if (state.eState <= rk::ERaceState::Run && !m_bSpecialFinish) {
                m_display.console->SetStartScene(true);
            }
        } else if (Game::SceneManager::GetCameraMode() == Game::SceneManager::kRaceCamera) {
            m_display.console->SetStartScene(false);
        }
        m_display.console->QueueHud();
    }
    if (m_pPage != nullptr && !m_pPage->IsOutEnd()) {
        m_pPage->Draw();
    }
    // The tips page is sent out by kPhaseTipsPageTwo, but no phase does so for the loading page;
    // it goes here, once it is fully in and the race is drawn behind it. A null m_pPage fails the
    // comparison, since storyLoading is always filled for the story kind.
    if (m_pPage == m_display.storyLoading.get() && m_pPage->IsInEnd()) {
        m_pPage->Out();
    }
}

void RaceStory::term() {
    // The mode can end while an event still has the sound in its own volume mode; the next mode
    // would inherit that and the event's music, so both are ended here.
    if (SoundManager* const sound = SoundManager::GetInstance();
        sound != nullptr && sound->GetVolumes().mode == kVolumeEvent) {
        Sys::Printf(Sys::kLogWarningD, "\n");
        Sys::Printf(Sys::kLogWarningD, "BGMMode is EVENT.\n");
        Sys::Printf(Sys::kLogWarningD, "BGMMode changes GAME and stop Event BGM.\n");
        Sys::Printf(Sys::kLogWarningD, "\n");
        sound->SetVolumeMode(kVolumeGame);
        sound->stopBGM(kEventBgmStopMs);
    }
    if (m_pPage != nullptr) {
        m_pPage->Remove();
        m_pPage->Update();
        m_pPage = nullptr;
    }
    Sys::Printf(Sys::kLogInfoD, "MODE TERM   :: [ RaceStory ]\n");
    m_display.guide->Update();
    // The console is ended while the race manager still exists; Race::Finalize follows.
    m_display.console->Terminate();
    Race::Finalize(true);
    Sys::Fade::SetFade(Sys::Fade::kBlackIn);
    if (GameInfo::GetInstance().GetModeIds().next > kModeVersusRace) {
        SetErrorMessageForceDisp();
    }
    Sys::Performance::Clear();
    if (Sys::Render* const render = Sys::Render::GetInstance()) {
        render->SetVSync(true);
    }
}

}  // namespace Mode
