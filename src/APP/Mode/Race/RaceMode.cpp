/*
 * Takes a race mode from the black screen to the next mode. init and wait bring up the loading
 * screen; ctrl then runs each frame through StepRace, which takes a pending exit, accepts
 * requests, steps the loading phases and at last the race manager; draw shows the loading screen
 * alone until the racing phase. m_eExit ties this together: a request or the race's end sets it,
 * and TestExit hands it out on a later frame, when fade and display allow.
 */
#include "APP/Mode/Race/RaceMode.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Shader/Shader.h"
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

constexpr float kReadySeconds = 1.0f;

// kPhaseRace has the value 4 that RaceTarget passes as its racingPhase, so a phase inserted before
// it has to change both.
enum TargetPhase : int { kPhaseIdle, kPhaseOpen, kPhaseLoading, kPhaseReady, kPhaseRace };

// Wider than the test in RequestChallenger: at the race's own end either state counts, while a
// running race is broken off only at ModeState_Vs_NewChallengerEnd.
bool IsChallenged() {
    const int state = NetManager::GetInstance()->GetModeState();
    return state == pb::ModeState_Vs_NewChallenger || state == pb::ModeState_Vs_NewChallengerEnd;
}

bool IsRaceCameraView(int sceneType) {
    return Game::SceneManager::GetCameraMode() == Game::SceneManager::kRaceCamera &&
           Race::GetSceneType() == sceneType &&
           Game::SceneManager::GetDebugCameraKind() == Game::SceneManager::kDebugCameraOff;
}

constexpr RaceMode::Logs kRaceTargetLogs = {
    .create = "MODE CREATE :: [ RaceTarget ]\n",
    .deleted = "MODE DELETE :: [ RaceTarget ]\n",
    .init = "MODE INIT   :: [ RaceTarget ]\n",
    .wait = "MODE WAIT   :: [ RaceTarget ]\n",
    .term = "MODE TERM   :: [ RaceTarget ]\n",
    .exit = "RaceTarget::ctrl():exit mode[%d]\n",
    .exitTest = "RaceTarget::ctrl():exit mode[TESTMODE]\n",
    .callExitTest = "RaceTarget::ctrl():call exit mode[TESTMODE]\n",
    .callExitChallenger = "RaceTarget::ctrl():call exit mode[MENUDRIVE VS]\n",
    .callExitReturn = "RaceTarget::ctrl():call exit mode[RETURN]\n",
    .callExitMenu = "RaceTarget::ctrl():call exit mode[MENUDRIVE]\n",
};

}  // namespace

RaceMode::RaceMode(const Traits& traits)
    : m_traits(traits),
      m_pGameInput(GameInfo::GetInstance().GetGameInput()),
      m_pFFBEffect(GameInfo::GetInstance().GetFFBEffect()),
      m_display(MakeRaceDisplay(traits.console)) {
    Sys::Printf(Sys::kLogInfoD, "%s", m_traits.logs->create);
    m_phase.Set(kPhaseIdle, 0.0f, 0.0f);
    // A random choice is settled here, before the race is set up; the story race settles its own
    // for each part in SetStoryBgm.
    if (m_traits.console != kRaceConsoleStory && GameInfo::GetInstance().GetBgmID() == kBgmRandom) {
        GameInfo::GetInstance().SetRandomBgm();
    }
}

RaceMode::~RaceMode() {
    Sys::Printf(Sys::kLogInfoD, "%s", m_traits.logs->deleted);
}

void RaceMode::StartRace() {
    Sys::Printf(Sys::kLogInfoD, "%s", m_traits.logs->init);
    Sys::Fade::SetFade(Sys::Fade::kBlackOut);
    ResetErrorMessageForceDisp();
    ::RaceManager::InitScene(true);
}

void RaceMode::init() {
    StartRace();
    m_display.loading->Create();
    m_display.guide->Reset();
    m_display.guide->Update();
    m_phase.Set(kPhaseIdle, 0.0f, 0.0f);
}

bool RaceMode::wait() {
    Sys::Printf(Sys::kLogInfoD, "%s", m_traits.logs->wait);
    if (Sys::Shader::IsLoading()) {
        return false;
    }
    m_display.loading->Update();
    if (m_display.loading->IsLoading()) {
        return false;
    }
    m_display.loading->In();
    m_phase.Set(kPhaseOpen, 0.0f, m_traits.firstPhaseSeconds, m_traits.place);
    return true;
}

void RaceMode::SetExit(ModeId exit, const char* log) {
    m_eExit = exit;
    Sys::Printf(Sys::kLogInfoD, "%s", log);
}

ModeId RaceMode::TestExit() {
    if (m_eExit == kModeNone || !Sys::Fade::IsEnd()) {
        return kModeNone;
    }
    // Before the race display is up, readiness means that the console has finished loading, so an
    // exit requested during loading is held until then.
    const bool ready = Race::IsDisp() ? Race::IsDispReady() : !m_display.console->IsLoading();
    if (ready && !IsErrorMessageDisp()) {
        Race::Stop();
        Sys::Printf(Sys::kLogInfoD, m_traits.logs->exit, m_eExit);
        return m_eExit;
    }
    // An open error window holds the pending exit back, but a test mode request still gets
    // through, whichever mode was pending.
    if (ready && GameInfo::GetInstance().IsTestModeRequested()) {
        Sys::Printf(Sys::kLogInfoD, "%s", m_traits.logs->exitTest);
        return kModeTest;
    }
    if (Race::GetPause()) {
        Race::SetPause(false);
    }
    return kModeNone;
}

// The first request wins, as a pending id blocks later ones; StepRace asks this one before
// RequestChallenger, so the test switch goes first when both come in one frame. The fade has to
// start in the same call that sets the id, because TestExit would otherwise find the last fade
// ended and could leave without one.
void RaceMode::RequestTestMode() {
    if (m_eExit != kModeNone || !GameInfo::GetInstance().IsTestModeRequested()) {
        return;
    }
    SetExit(kModeTest, m_traits.logs->callExitTest);
    Sys::Fade::StartFade(Sys::Fade::kBlackOut);
    m_display.guide->ResetVersusMessage();
}

void RaceMode::RequestChallenger() {
    if (m_eExit != kModeNone || NetManager::GetInstance()->GetModeState() != pb::ModeState_Vs_NewChallengerEnd) {
        return;
    }
    LayoutScriptMgr::GetInstance().SelectStartLabel(true);
    OnChallenger();
    SetExit(kModeDriveMenu, m_traits.logs->callExitChallenger);
    Sys::Fade::StartFade(Sys::Fade::kBlackOut);
}

bool RaceMode::StepPhase() {
    m_phase.Update();
    // The handler runs before the phase is compared, and one that switches the phase answers
    // false. So the frame in which kPhaseReady reaches its 1.0 seconds and sets kPhaseRace still
    // gives false, and the race is first stepped in the next. In kPhaseIdle the handler answers
    // true, but the comparison fails.
    const bool answer = RunPhase(m_phase.m_usPhaseID);
    return answer && m_phase.Is(m_traits.racingPhase);
}

void RaceMode::RunOpening(int loadingPhase, bool setUpDebugInfo) {
    m_display.loading->Update();
    if (!m_phase.IsEnd()) {
        return;
    }
    Race::Initialize(::RaceManager::kSceneRace, false);
    if (setUpDebugInfo) {
        BattleDebugInfo::Get().Setup();
    }
    m_display.console->Start();
    m_phase.Set(loadingPhase, 0.0f, 0.0f, m_traits.place);
    if (m_traits.logs->loadingStart != nullptr) {
        Sys::Printf(Sys::kLogInfoD, m_traits.logs->loadingStart);
    }
}

bool RaceMode::RunLoading() {
    // Without a car manager, or while cars still load, the screen keeps its notice; afterwards
    // this repeats each frame until the race and the console are done too.
    if (CarDispManager* const cars = CarDispManager::GetInstance(); cars != nullptr && !cars->IsLoading()) {
        m_display.loading->SetLoadEnd();
    }
    m_display.loading->Update();
    m_display.guide->Update();
    // Both are asked every frame: each steps its own loading.
    const bool raceLoading = Race::IsLoading();
    const bool consoleLoading = m_display.console->IsLoading();
    if (raceLoading || consoleLoading) {
        return false;
    }
    if (m_traits.logs->loadingEnd != nullptr) {
        Sys::Printf(Sys::kLogInfoD, m_traits.logs->loadingEnd);
    }
    return true;
}

bool RaceMode::RunPhase(int phase) {
    switch (phase) {
    case kPhaseOpen:
        RunOpening(kPhaseLoading, true);
        return false;
    case kPhaseLoading:
        if (RunLoading()) {
            m_display.console->GetReadyLayout();
            m_phase.Set(kPhaseReady, 0.0f, kReadySeconds, m_traits.place);
        }
        return false;
    case kPhaseReady:
        m_display.console->QueueUpdateText();
        if (!m_phase.IsEnd()) {
            return false;
        }
        m_phase.Set(kPhaseRace, 0.0f, 0.0f, m_traits.place);
        return false;
    default:
        return true;
    }
}

bool RaceMode::StepRaceDisplay() {
    const bool over = m_display.console->Update();
    rk::SSeqState state;
    rkGetState(&state);
    if (state.eState == rk::ERaceState::Run) {
        m_display.console->DeleteBeforeRaceLayoutInfo();
    }
    if (!over) {
        return false;
    }
    // Neither exit starts a fade: the console's Update answers true only after the screen has
    // faded out, so the id can be taken by a following TestExit.
    LayoutScriptMgr& script = LayoutScriptMgr::GetInstance();
    if (script.GetNextMode() == LayoutScriptMgr::kNoNextMode) {
        SetExit(kModeDebugMenu, m_traits.logs->callExitReturn);
    } else {
        if (IsChallenged()) {
            script.SelectStartLabel(true);
        }
        SetExit(kModeDriveMenu, m_traits.logs->callExitMenu);
    }
    return true;
}

bool RaceMode::StepRace(ModeId& next) {
    next = TestExit();
    if (next != kModeNone) {
        return false;
    }
    // The race is made only once the loading screen has stood for its first half second.
    if (Race::GetInstance() != nullptr && Race::IsInitalized()) {
        RequestTestMode();
        RequestChallenger();
    }
    if (!StepPhase()) {
        return false;
    }
    // An error window freezes the race as long as no exit is pending; with one pending the race
    // keeps moving under the fade.
    if (m_eExit == kModeNone && IsErrorMessageDisp()) {
        return false;
    }
    Race::Update();
    AfterRaceStep();
    return m_eExit == kModeNone;
}

ModeId RaceMode::ctrl() {
    if (ModeId next = kModeNone; !StepRace(next)) {
        return next;
    }
    if (Race::IsDisp() && StepRaceDisplay()) {
        return kModeNone;
    }
    if (m_display.loading->GetSceneInOut() == RaceLoadingScreen::kShown) {
        m_display.loading->Update();
    }
    m_display.guide->Update();
    ++m_niRaceFrame;
    return kModeNone;
}

void RaceMode::DrawOverlay() {
    if (!m_display.console->IsSubViewVisible()) {
        return;
    }
    Race::DrawSubView();
}

void RaceMode::DrawRace() {
    const bool starting = Race::GetSceneType() == ::RaceManager::kSceneStart;
    Race::Draw(!starting);
    if (!Race::IsDisp()) {
        return;
    }
    const bool startScene = IsRaceCameraView(::RaceManager::kSceneStart);
    if (startScene && HasStartScenePasses()) {
        m_display.console->SetStartScene(true);
        m_display.console->QueueStep1();
    }
    const Game::SceneCamera& main = Race::GetMainCamera();
    // In the start scene the main picture is dropped as soon as an exit is pending; in the race it
    // stays. It is drawn between the console's two start scene passes, after step 1 and before
    // step 2.
    if (main.texture != Game::kNoSceneTexture && (!starting || m_eExit == kModeNone)) {
        Sys::Util::SysTextureDrawScreen(main.texture, Game::kSceneScreen, true, starting && HasStartScenePasses());
    }
    DrawOverlay();
    if (startScene && HasStartScenePasses()) {
        m_display.console->SetStartScene(true);
        m_display.console->QueueStep2();
    } else if (IsRaceCameraView(::RaceManager::kSceneRace)) {
        m_display.console->SetStartScene(false);
        m_display.console->QueueHud();
    }
    // Starts going out only in a frame in which the race display is up; DrawRace returns earlier
    // until then, and draw keeps the screen on top.
    if (m_display.loading->GetSceneInOut() == RaceLoadingScreen::kShown) {
        m_display.loading->Out();
    }
}

void RaceMode::draw() {
    if (!m_phase.Is(m_traits.racingPhase)) {
        m_display.loading->Draw();
        return;
    }
    DrawRace();
    if (m_display.loading->GetSceneInOut() == RaceLoadingScreen::kShown) {
        m_display.loading->Draw();
    }
}

void RaceMode::term() {
    Sys::Printf(Sys::kLogInfoD, "%s", m_traits.logs->term);
    m_display.loading->Remove();
    m_display.loading->Update();
    m_display.guide->Update();
    m_display.console->Terminate();
    ReleaseModeParts();
    Race::Finalize(true);
    Sys::Fade::SetFade(Sys::Fade::kBlackIn);
    // StartRace reset this setting; it is set again only when the next mode's id lies past the
    // versus race's.
    if (GameInfo::GetInstance().GetModeIds().next > kModeVersusRace) {
        SetErrorMessageForceDisp();
    }
    Sys::Performance::Clear();
    if (Sys::Render* const render = Sys::Render::GetInstance()) {
        render->SetVSync(true);
    }
}

// ---- The target race -----------------------------------------------------------------------------------------------

RaceTarget::RaceTarget()
    : RaceMode(
          {.logs = &kRaceTargetLogs, .place = "Mode_RaceTarget", .console = kRaceConsoleTarget, .racingPhase = 4}) {}

// Reached only through RequestChallenger, before the exit is set; a race that ends by itself or
// leaves for the test mode does not come here. NetService must exist by then.
void RaceTarget::OnChallenger() {
    NetService::GetInstance()->FlushGhostLock();
}

}  // namespace Mode
