/*
 * Runs the ghost-battle target menu as a state machine, from loading its movies to handing over a
 * finished opponent choice. wait() holds until the movies, menus and crown list have settled; then
 * ctrl() advances one phase per frame, with m_niMode naming the phase and m_s_mode the step inside
 * it. The usual path is start-up, tutorial or battle info, selection, trail, opponent, music and
 * car setting, while a ghost handed in by SetStartGhost takes a shorter one through
 * PhaseDirectStart. The phases share TargetDataAccessor, which holds the chosen method and ghost,
 * and one timer, m_niTimer. A failed request leads through a message to the opponent screen, and a
 * refused lock leads back towards selection. After setEnd() the phases stop and ctrl() just waits
 * for outstanding work, which IsEnd() reports.
 */
#include "APP/Mode/Target/TargetMenuStart.h"

#include <algorithm>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Target/TargetModeParts.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using layout::SetSubState;
using layout::SubStateAs;

using namespace target;
namespace pb = k529::protobuf;
using Sys::Device::GameInput;

// Ghosts reached by these three methods are raced without reserving them on the server.
// ChooseShownGhost and PhaseDirectStart both ask here, so a method added to the list skips the
// lock on both paths.
bool IsExemptFromLock(int method) {
    return method == pb::GHOST_CHALLENGE || method == pb::GHOST_APPOINTMENT || method == pb::GHOST_COMPETITION;
}

// Any locale other than the Japanese one counts as abroad, so a newly added locale falls on this
// side without a change here.
bool IsAbroad() {
    return Sys::VersionInfo::GetInstance().GetLocale() != Sys::VersionInfo::KIND_JP;
}

void LogLines(const char* title) {
    for (int line = 0; line < 3; ++line) {
        Sys::Printf(Sys::kLogInfo, "=================   \n");
    }
    // The title goes through "%s" so that a percent sign in it is printed and not read as a
    // format.
    Sys::Printf(Sys::kLogInfo, "%s", title);
    for (int line = 0; line < 3; ++line) {
        Sys::Printf(Sys::kLogInfo, "=================   \n");
    }
}

// A trail id is 64 bits wide but is sent as two 32-bit halves. For 0x0000000200000005 the low half
// is 5 and TrailHigh gives 2.
std::uint32_t TrailLow(std::uint64_t trail) {
    return static_cast<std::uint32_t>(trail & 0xFFFFFFFFu);
}

std::uint32_t TrailHigh(std::uint64_t trail) {
    return static_cast<std::uint32_t>(trail >> 32);
}

}  // namespace

// Builds everything wait() later polls. The script may be null, which the phases test for, and so
// may the host, in which case the cover calls are skipped.
TargetMenuStart::TargetMenuStart(MenuDComMenu* host, LayoutScript* script, MenuLayoutTarget2::Screens screens)
    : m_pHost(host), m_pScript(script), m_menus(std::move(screens)), m_pNetUtil(std::make_unique<MenuNetUtil>()) {
    GameInfo& game = GameInfo::GetInstance();
    game.SetGhostBuffer({});
    ClearMenuScene();
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->MenuCar_CommonCreate();
    }
    m_carUtil.Reset();
    m_niMode = kStartUp;
    m_s_mode = 0;
    m_niTimer = 0;
    m_pInput = game.GetGameInput();
    MenuLayoutCover* cover = m_pHost != nullptr ? &m_pHost->GetCover() : nullptr;
    if (cover != nullptr) {
        cover->SetTimeCountdown(kCountdown);
    }
    // The accessor must exist before its timer is started below, and the phases dereference
    // GetInstance() without a test. It lives exactly as long as this object, since the destructor
    // destroys it.
    TargetDataAccessor::Create();
    if (GhostCompetitionTargetResourceInterface* resource = Resource()) {
        resource->LoadConventionResource(kCompetitionLoadMenu, CompetitionId());
    }
    SetText("sub_txt00", "");
    LayoutTimerObject& timer = TargetDataAccessor::GetInstance()->m_Timer;
    // This start only gives the cover a count to show. PhaseSelection starts the timer again, so
    // time spent on loading and network waits is not taken from the player's choice.
    timer.Start(kCountdown);
    if (cover != nullptr) {
        cover->SetTimeCountdown(timer.GetCount());
        cover->SetSubInfo(0, 0);
        cover->Reset();
    }
    // The callback captures this, so the destructor has to unregister it under the same mark
    // before the object goes away.
    LayoutLayerMgr::GetInstance().Regist([this] { Draw(); }, kDrawLayer, menu::kMarkTargetStart);
    m_menus.Create(m_pHost != nullptr ? &m_pHost->GetParts() : nullptr, &m_lockMessage);
    // The screens receive the addresses of movies owned by this object. Showing or closing one of
    // them from a phase therefore acts on the same movie the screens use.
    m_menus.SetSharedMovies(
        {.networkWait = &m_connectWait, .message = &m_message, .placeBackground = &m_placeBackground});
    m_tutorial.SetNames(game.IsSpecialCar() ? kTutorialMovieSpecial : kTutorialMovie);
    CreateMovie(m_tutorial, false);
    for (FlashCommonInOut* movie : {&m_connectWait, &m_message, &m_placeBackground, &m_lockMessage}) {
        CreateMovie(*movie, true);
    }
    mp_Car = nullptr;
    m_bEndRequest = false;
    m_bEndReady = false;
    m_bLockNeeded = false;
    no_car = false;
    m_niStartKind = 0;
    // The hand-in fields are cleared here, so SetStartGhost has to be called after construction
    // and before start-up reads them.
    m_startGhost.reset();
}

TargetMenuStart::~TargetMenuStart() {
    // Drawing is cut off first, so the layer manager cannot call Draw() while the movies below are
    // being removed.
    LayoutLayerMgr::GetInstance().Unregist(menu::kMarkTargetStart);
    for (FlashCommonInOut* movie : {&m_tutorial, &m_connectWait, &m_message, &m_placeBackground, &m_lockMessage}) {
        movie->Remove();
        // No later frame will update these movies, so the update that follows the removal has to
        // be made here.
        movie->Update();
    }
    // The cars go before the accessor because mp_Car may point at a car held in the accessor's
    // data.
    m_carUtil.RemoveCars();
    TargetDataAccessor::Destroy();
    qoTextureReleaseBank(94);
    qoTextureReleaseBank(kMovieBank);
    Sys::Printf(Sys::kLogInfo, "~TargetMenuStart\n");
    if (GhostCompetitionTargetResourceInterface* resource = Resource()) {
        resource->UnloadConventionResource(kCompetitionLoadMenu);
    }
}

// Keeps its own copy of the ghost, so the caller's may go away. The ghost is used only with a
// non-zero kind; with kind 0 start-up takes the ordinary route. A non-zero kind also stays set for
// later phases, where ChooseShownGhost reads it to skip the lock.
void TargetMenuStart::SetStartGhost(int kind, const pb::GhostCar& ghost) {
    m_niStartKind = kind;
    m_startGhost = ghost;
}

void TargetMenuStart::SetAppointment(std::uint32_t trailIdLow, std::uint32_t trailIdHigh, int competitionId) {
    // With no accessor the appointment is dropped without notice, so the call has an effect only
    // during this object's lifetime.
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->SetAppointment(trailIdLow, trailIdHigh, competitionId);
    }
}

void TargetMenuStart::init() {
    // Starts the crown list request that wait() watches. The list decides later which ghosts need
    // a lock.
    NetService::GetInstance()->LoadCrownList();
}

// Called until it returns true. It updates the menus and movies itself, because ctrl(), which does
// so later, has not taken over yet.
bool TargetMenuStart::wait() {
    m_menus.Update();
    for (FlashCommonInOut* movie : {&m_tutorial, &m_connectWait, &m_message, &m_placeBackground, &m_lockMessage}) {
        movie->Update();
    }
    // The tutorial has to be both created and done loading, while the four small movies need only
    // be created.
    const bool tutorialLoaded = !m_tutorial.IsLoading() && m_tutorial.IsCreated();
    const bool moviesCreated = m_connectWait.IsCreated() && m_message.IsCreated() && m_placeBackground.IsCreated() &&
                               m_lockMessage.IsCreated();
    const bool menusLoaded = !m_menus.IsLoading();
    // The search screen asks the server for its counts as it is made.
    const TargetMenuScreen* search = m_menus.GetScreen(MenuLayoutTarget2::kSearch);
    // If there is no search screen, there is nothing to wait for and the test passes.
    const bool searchIdle = search == nullptr || !search->IsBusy();
    // Only a request still under way blocks. A crown list that failed to load also counts as
    // settled, so a network fault cannot hold the menu here.
    const bool crownsIn = NetService::GetInstance()->GetCrownListState() != ESystemState_Checking;
    const bool ready = searchIdle && tutorialLoaded && moviesCreated && menusLoaded && crownsIn && !IsResourceLoading();
    if (ready) {
        // Has to come after the crown list has settled, which the ready test guarantees.
        TargetDataAccessor::GetInstance()->SetCrownCarInfo();
    }
    return ready;
}

// One frame: movies are updated first, then one phase runs, then texts are refreshed. The text
// pass comes after the phase so that it follows the mode the phase has just set, and a switch from
// selection to another phase takes effect in the same frame.
ModeId TargetMenuStart::ctrl() {
    std::string text;
    SetText("cmn_cnctmsg_00", "");
    SetText("cmn_cnctmsg_01", TargetText::GetMessage(text, kMessageText));
    // Once the end is requested the phase machine stands still, wherever it was, and the frame
    // only serves the work still running.
    if (m_bEndRequest) {
        SendWaitUpdate();
        return kModeNone;
    }
    m_tutorial.Update();
    m_menus.Update();
    for (FlashCommonInOut* movie : {&m_connectWait, &m_message, &m_placeBackground, &m_lockMessage}) {
        movie->Update();
    }
    switch (m_niMode) {
    case kStartUp:
        PhaseStartUp();
        break;
    case kBattleInfo:
        PhaseBattleInfo();
        break;
    case kTutorial:
        PhaseTutorial();
        break;
    case kSelection:
        PhaseSelection();
        break;
    case kGhostTrail:
        PhaseGhostTrail();
        break;
    case kOpponent:
        PhaseOpponent();
        break;
    case kBgm:
        PhaseBgm();
        break;
    case kCarSetting:
        PhaseCarSetting();
        break;
    case kDirectStart:
        PhaseDirectStart();
        break;
    default:
        break;
    }
    DrawUpdateText();
    // kFinished has no case in the switch above. A phase that sets it is reported as finished in
    // the same call, and m_bEndReady then lets IsEnd() succeed without a call to setEnd(). Without
    // a script the sub-mode is not reported as finished.
    if (m_pScript != nullptr && m_niMode == kFinished) {
        m_bEndReady = true;
        return kSubModeFinished;
    }
    return kModeNone;
}

void TargetMenuStart::setEnd() {
    // Only raises the flag. The next ctrl() call starts the draining, and ForEachShown passes
    // nothing to be drawn from this moment on.
    m_bEndRequest = true;
}

// The checks run to the end and do not stop at the first failure, so the log names everything that
// is still outstanding in that call.
bool TargetMenuStart::IsEnd() {
    Sys::Printf(Sys::kLogInfo, "TargetMenuStart::IsEnd\n");
    struct Check {
        FlashCommonInOut* movie;
        const char* line;
    };
    const Check checks[] = {
        {&m_connectWait, "TargetMenuStart::IsEnd 1\n"},     {&m_message, "TargetMenuStart::IsEnd 2\n"},
        {&m_placeBackground, "TargetMenuStart::IsEnd 3\n"}, {&m_lockMessage, "TargetMenuStart::IsEnd 4\n"},
        {&m_tutorial, "TargetMenuStart::IsEnd 8.5\n"},
    };
    bool settled = true;
    for (const Check& check : checks) {
        // The tutorial may be absent, but it must not be in the middle of loading; the other
        // movies must exist as well.
        const bool created = check.movie == &m_tutorial || check.movie->IsCreated();
        if (!created || check.movie->IsLoading()) {
            Sys::Printf(Sys::kLogInfo, "%s", check.line);
            settled = false;
        }
    }
    if (m_menus.IsLoading()) {
        Sys::Printf(Sys::kLogInfo, "TargetMenuStart::IsEnd 5\n");
        settled = false;
    }
    // Settled movies are not enough: m_bEndReady must have been set, either by ctrl() on finishing
    // or by SendWaitUpdate().
    return m_bEndReady && settled && !IsResourceLoading();
}

void TargetMenuStart::SendWaitUpdate() {
    if (!m_bEndRequest) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "TargetMenuStart::SendWaitUpdate() \n");
    m_tutorial.Update();
    m_menus.Update();
    m_connectWait.Update();
    m_message.Update();
    m_placeBackground.Update();
    // Menus, server requests and the car display all have to be at rest in the same frame. The
    // flag then stays set, as only the constructor clears it.
    if (m_menus.IsIdle() && !TargetDataAccessor::IsRequesting() && !IsCarDisplayLoading()) {
        m_bEndReady = true;
    }
}

template <typename Pass>
void TargetMenuStart::ForEachShown(Pass pass) {
    // Draw() and DrawUpdateText() share this list, so a movie cannot be drawn without its texts
    // being refreshed, or the reverse. The order of the calls is the draw order: the background
    // comes first and the messages last. The callers pass generic lambdas because m_menus and the
    // movies go through the same pass.
    if (m_bEndRequest) {
        return;
    }
    pass(m_placeBackground);
    // The menus are passed on in these three phases only, and not after they have ended. In the
    // other phases the background and messages are what remains.
    if ((m_niMode == kSelection || m_niMode == kOpponent || m_niMode == kDirectStart) && !m_menus.IsEnd()) {
        pass(m_menus);
    }
    if (m_niMode == kTutorial && m_tutorial.IsCreated()) {
        pass(m_tutorial);
    }
    pass(m_connectWait);
    pass(m_message);
    pass(m_lockMessage);
}

void TargetMenuStart::Draw() {
    ForEachShown([](auto& shown) { shown.Draw(); });
}

void TargetMenuStart::DrawUpdateText() {
    ForEachShown([](auto& shown) { shown.DrawUpdateText(); });
}

// ---- Helpers --------------------------------------------------------------------------------------------------------

void TargetMenuStart::SetPhase(int phase) {
    // Each phase reads m_s_mode as its own step enum, so a number left from the last phase would
    // be taken for an unrelated step. Changing the phase through this method resets it;
    // StepMessage, which enters a phase at a chosen step, sets both fields itself.
    m_niMode = phase;
    m_s_mode = 0;
}

void TargetMenuStart::SetRoot(int rootId) {
    // The chosen method is held twice, in the accessor for this run and in the menu memory.
    // Writing both here keeps them equal.
    TargetDataAccessor::GetInstance()->m_RootId = rootId;
    TargetMenuMemory::Get().rootId = rootId;
}

bool TargetMenuStart::IsAccelPressed() const {
    // Without an input device the key counts as not pressed, and messages then close by their
    // timer alone.
    return m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel);
}

void TargetMenuStart::StartMessage(bool afterNetworkWait) {
    // Forgets the chosen method. If the message leads to the opponent phase's Choose step,
    // ChooseShownGhost finds kRootNone and falls back to no car.
    SetRoot(TargetDataAccessor::kRootNone);
    m_bMessageAfterWait = afterNetworkWait;
    // The step is stored as a MessageStep but read back by the running phase as its own enum. The
    // message steps of BattleInfoStep, TrailStep, OpponentStep and DirectStep must therefore have
    // the same values as those of MessageStep; otherwise the phase would continue in a wrong step.
    SetSubState(m_s_mode, MessageStep::WaitOut);
    // When the network wait is on screen it has to leave first, and StepMessage shows the message
    // afterwards. Otherwise the message is shown at once and its time starts here.
    if (afterNetworkWait) {
        m_connectWait.Out();
    } else {
        ShowMovie(m_message);
        m_niTimer = kMessageFrames;
    }
}

template <typename NextStep>
void TargetMenuStart::StepMessage(Phase next, NextStep nextStep) {
    // Carries on what StartMessage began, one step per frame, for whichever phase is running. The
    // caller names the phase and the step to continue with, which need not be the first step of
    // that phase.
    switch (SubStateAs<MessageStep>(m_s_mode)) {
    case MessageStep::WaitOut:
        // In this case StartMessage has already shown the message and set the timer, so doing
        // either here would start it a second time.
        if (!m_bMessageAfterWait) {
            SetSubState(m_s_mode, MessageStep::Show);
        } else if (m_connectWait.IsOutEnd()) {
            ShowMovie(m_message);
            m_niTimer = kMessageFrames;
            SetSubState(m_s_mode, MessageStep::Show);
        }
        break;
    case MessageStep::Show:
        if (CloseOnceRead(m_message)) {
            SetSubState(m_s_mode, MessageStep::Close);
        }
        break;
    case MessageStep::Close:
        if (m_message.IsOutEnd()) {
            // SetPhase is not used, because it would put the step back to 0 and lose nextStep.
            m_niMode = next;
            SetSubState(m_s_mode, nextStep);
        }
        break;
    default:
        break;
    }
}

bool TargetMenuStart::CloseOnceRead(FlashCommonInOut& movie, bool mayClose) {
    // Reading time starts only when the movie has fully come in; until then neither the timer nor
    // the accelerator has an effect.
    if (!movie.IsInEnd()) {
        return false;
    }
    // The counter stops at -1, the value that means time is up. Without the limit it would run on
    // to -2 and the test below would hold the movie open again. Starting from 2 it goes 1, 0, -1,
    // so the movie closes on the third frame unless the accelerator is pressed sooner.
    m_niTimer = std::max(m_niTimer - 1, -1);
    // While mayClose is false the movie stays open, yet the timer keeps counting. Once the caller
    // allows it, a message whose time has run out closes at once.
    if (!mayClose || (m_niTimer != -1 && !IsAccelPressed())) {
        return false;
    }
    // True is returned in the frame the closing starts. The caller must then move to another step,
    // or Out() would be called again in the next frame.
    movie.Out();
    return true;
}

/// The battle info once the network wait has shown its least time; false until then.
bool TargetMenuStart::WaitBattleInfo() {
    // With m_niTimer at 2, two calls return false and the third asks for the info. This keeps the
    // network wait from flashing by when the server answers quickly.
    if (m_niTimer >= 1) {
        --m_niTimer;
        return false;
    }
    m_niTimer = -1;
    // True means only that an answer is there, so callers still have to check m_ResultState. There
    // is no upper limit: without an answer this stays false.
    return TargetDataAccessor::GetInstance()->GetGhostBattleInfo() != nullptr;
}

// ---- Phase 0: start-up ----------------------------------------------------------------------------------------------

void TargetMenuStart::PhaseStartUp() {
    // Takes one step per frame. The pause steps do nothing except let a frame go by before and
    // after the network utility is polled.
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    switch (SubStateAs<StartUpStep>(m_s_mode)) {
    case StartUpStep::HandIn:
        SetSubState(m_s_mode, StartUpStep::FirstPause);
        // Both a kind and a ghost are needed. The MarkTutorial step repeats the same test, so the
        // accessor is filled exactly when the direct route is taken.
        if (m_niStartKind != 0 && m_startGhost) {
            accessor.m_RootId = m_niStartKind;
            accessor.SetGhostCar(*m_startGhost);
        }
        break;
    case StartUpStep::FirstPause:
        SetSubState(m_s_mode, StartUpStep::SecondPause);
        break;
    case StartUpStep::SecondPause:
        SetSubState(m_s_mode, StartUpStep::PollNetwork);
        break;
    case StartUpStep::PollNetwork:
        --m_niTimer;
        m_pNetUtil->Update();
        SetSubState(m_s_mode, StartUpStep::LastPause);
        break;
    case StartUpStep::LastPause:
        SetSubState(m_s_mode, StartUpStep::MarkTutorial);
        break;
    case StartUpStep::MarkTutorial: {
        // Read before the bit is set below, so that marking the tutorial cannot change the answer
        // for this visit.
        const bool seen = accessor.IsGhostTutorialDone();
        GameInfo& game = GameInfo::GetInstance();
        UserData user = game.GetUserData();
        // The bit is added to a copy of the user data, which keeps the other tutorials' bits, and
        // takes effect when the copy is written back. It is set on the direct route too, although
        // that route does not show the tutorial at this point.
        user.tutorials |= static_cast<std::uint32_t>(pb::TUTORIAL_GHOST);
        game.SetUserData(user);
        if (m_niStartKind != 0 && m_startGhost) {
            SetPhase(kDirectStart);
        } else {
            SetPhase(seen ? kBattleInfo : kTutorial);
        }
        break;
    }
    default:
        break;
    }
}

// ---- Phase 1: battle info, revenges and the competition -------------------------------------------------------------

void TargetMenuStart::PhaseBattleInfo() {
    // Requests run strictly one after another: battle info, revenges and, during a competition,
    // its info and target. The network wait stays up throughout and is closed in HideWait. A
    // failure at any of these points goes to the message and then to the opponent phase, leaving
    // out the selection.
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    const std::shared_ptr<NetService> net = NetService::GetInstance();
    const std::uint32_t carId = GameInfo::GetInstance().GetUserData().netCarId;
    switch (SubStateAs<BattleInfoStep>(m_s_mode)) {
    case BattleInfoStep::Send:
        accessor.SendGhostBattleInfo(carId, 1);
        SetSubState(m_s_mode, BattleInfoStep::ShowWait);
        break;
    case BattleInfoStep::ShowWait:
        // The timer is set now but first counted down in WaitInfo, after the movie has come in.
        // The least time therefore does not include the opening animation.
        m_niTimer = kNetworkWaitFrames;
        ShowMovie(m_connectWait);
        SetSubState(m_s_mode, BattleInfoStep::WaitShown);
        break;
    case BattleInfoStep::WaitShown:
        if (m_connectWait.IsInEnd()) {
            SetSubState(m_s_mode, BattleInfoStep::WaitInfo);
        }
        break;
    case BattleInfoStep::WaitInfo:
        if (WaitBattleInfo()) {
            if (accessor.m_ResultState != TargetDataAccessor::kResultOk) {
                StartMessage(true);
            } else {
                SetSubState(m_s_mode, BattleInfoStep::Revenges);
            }
        }
        break;
    case BattleInfoStep::HideWait:
        m_connectWait.Out();
        SetSubState(m_s_mode, BattleInfoStep::WaitHidden);
        break;
    case BattleInfoStep::WaitHidden:
        if (m_connectWait.IsOutEnd()) {
            SetPhase(kSelection);
        }
        break;
    case BattleInfoStep::MessageWaitOut:
    case BattleInfoStep::MessageShow:
    case BattleInfoStep::MessageClose:
        // The message ends in the Choose step with the method cleared, so the player gets an
        // opponent without having chosen one.
        StepMessage(kOpponent, OpponentStep::Choose);
        break;
    case BattleInfoStep::Revenges:
        accessor.SendRevenges(carId);
        SetSubState(m_s_mode, BattleInfoStep::RevengesSent);
        break;
    case BattleInfoStep::RevengesSent:
        SetSubState(m_s_mode, BattleInfoStep::RevengesWait);
        break;
    case BattleInfoStep::RevengesWait:
        // A non-null list is the sign that an answer has arrived, and whether it succeeded is told
        // by m_ResultState.
        if (accessor.GetRevenges() != nullptr) {
            const int phase = CompetitionPhase();
            if (accessor.m_ResultState != TargetDataAccessor::kResultOk) {
                // Only these three stages of a competition need the further requests. In any other
                // stage the network wait is closed straight away.
                StartMessage(true);
            } else if (phase == kCompetitionQualifying || phase == kCompetitionBeforeFinal ||
                       phase == kCompetitionFinal) {
                SetSubState(m_s_mode, BattleInfoStep::CompetitionInfo);
            } else {
                SetSubState(m_s_mode, BattleInfoStep::HideWait);
            }
        }
        break;
    case BattleInfoStep::CompetitionInfo:
        net->LoadGhostCompetitionInfo(carId, static_cast<std::uint32_t>(CompetitionId()));
        SetSubState(m_s_mode, BattleInfoStep::CompetitionInfoSent);
        break;
    case BattleInfoStep::CompetitionInfoSent:
        // The state is first polled a frame after the request was sent, and not in the same frame.
        // The revenges and the competition target have a step of their own for this too.
        SetSubState(m_s_mode, BattleInfoStep::CompetitionInfoWait);
        break;
    case BattleInfoStep::CompetitionInfoWait: {
        const ESystemState state = net->GetGhostCompetitionInfoState();
        if (state == ESystemState_OK) {
            SetSubState(m_s_mode, BattleInfoStep::CompetitionTarget);
        } else if (state != ESystemState_Checking) {
            StartMessage(true);
        }
        break;
    }
    case BattleInfoStep::CompetitionTarget: {
        const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
        // Without a manager the request still goes out, with period 0.
        const int period = manager != nullptr ? manager->GetPeriodId() : 0;
        Sys::Printf(Sys::kLogInfo, "==ci %d pi %d    \n", CompetitionId(), period);
        net->LoadGhostCompetitionTarget(static_cast<std::uint32_t>(CompetitionId()),
                                        static_cast<std::uint32_t>(period));
        SetSubState(m_s_mode, BattleInfoStep::CompetitionTargetSent);
        break;
    }
    case BattleInfoStep::CompetitionTargetSent:
        SetSubState(m_s_mode, BattleInfoStep::CompetitionTargetWait);
        break;
    case BattleInfoStep::CompetitionTargetWait: {
        const ESystemState state = net->GetGhostCompetitionTargetState();
        if (state == ESystemState_OK) {
            SetSubState(m_s_mode, BattleInfoStep::HideWait);
        } else if (state != ESystemState_Checking) {
            StartMessage(true);
        }
        break;
    }
    default:
        break;
    }
}

// ---- Phase 2: the ghost tutorial ------------------------------------------------------------------------------------

void TargetMenuStart::PhaseTutorial() {
    // There is no timer here as there is for messages: this phase closes the movie only when the
    // accelerator is pressed, and only after it has fully come in.
    switch (SubStateAs<TutorialStep>(m_s_mode)) {
    case TutorialStep::Show:
        ShowMovie(m_tutorial);
        SetSubState(m_s_mode, TutorialStep::Watch);
        break;
    case TutorialStep::Watch:
        if (m_tutorial.IsInEnd() && IsAccelPressed()) {
            m_tutorial.Out();
        }
        if (m_tutorial.IsOutEnd()) {
            SetSubState(m_s_mode, TutorialStep::WaitOut);
        }
        break;
    case TutorialStep::WaitOut:
        if (m_tutorial.IsOutEnd()) {
            // Drawing is turned off once the movie has gone, and the route joins the one of a
            // player who had already seen the tutorial.
            m_tutorial.SetDrawEnable(false);
            SetPhase(kBattleInfo);
        }
        break;
    default:
        break;
    }
}

// ---- Phase 3: the target menus --------------------------------------------------------------------------------------

void TargetMenuStart::PhaseSelection() {
    LayoutTimerObject& timer = TargetDataAccessor::GetInstance()->m_Timer;
    MenuLayoutCover* cover = m_pHost != nullptr ? &m_pHost->GetCover() : nullptr;
    switch (SubStateAs<SelectionStep>(m_s_mode)) {
    case SelectionStep::Start:
        // Each entry gets the full countdown, including a return after a refused lock. The cover
        // is given the new count in the same frame so that it does not show the old one.
        timer.Start(kCountdown);
        timer.Update();
        if (cover != nullptr) {
            cover->SetTimeCountdown(timer.GetCount());
        }
        m_menus.Start();
        SetSubState(m_s_mode, SelectionStep::Choose);
        break;
    case SelectionStep::Choose:
        if (cover != nullptr) {
            cover->SetTimeCountdown(timer.GetCount());
        }
        // The phase does not act on the countdown itself. It leaves only when the menus report
        // that they are finished.
        if (m_menus.IsFinished()) {
            SetSubState(m_s_mode, SelectionStep::Chosen);
        }
        break;
    case SelectionStep::Chosen:
        SetPhase(kGhostTrail);
        break;
    default:
        break;
    }
}

// ---- Phase 4: the ghost's trail -------------------------------------------------------------------------------------

void TargetMenuStart::PhaseGhostTrail() {
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    const TargetGhost_Car_data* record = accessor.GetSelectedGhost();
    // The record is looked up anew each frame, with the default car standing in when nothing is
    // selected.
    if (record == nullptr && accessor.m_def_Car_ok != 0) {
        record = &accessor.m_def_Car;
    }
    // A ghost without a human driver, or no ghost at all, has no trail to ask for, so Send goes
    // directly to the opponent.
    const bool skip = record == nullptr || record->nonhuman;
    const int method = accessor.m_RootId;
    switch (SubStateAs<TrailStep>(m_s_mode)) {
    case TrailStep::Send: {
        // Emptied before the skip test, so that a ghost buffer left from earlier is gone even when
        // no trail is requested.
        GameInfo::GetInstance().SetGhostBuffer({});
        if (skip || method == TargetDataAccessor::kRootNone) {
            SetPhase(kOpponent);
            break;
        }
        if (method == pb::GHOST_COMPETITION) {
            const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
            const pb::GhostCar* ghost = manager != nullptr ? &manager->GetGCT_GhostCar() : nullptr;
            // Both sides are references, so no car is copied. The default instance of a protobuf
            // message stays alive for the whole program, which makes it usable as the fallback.
            const pb::Car& car = ghost != nullptr && ghost->has_car() ? ghost->car() : pb::Car::default_instance();
            const std::uint64_t trail = manager != nullptr ? manager->GetGCT_TrailId() : 0;
            Sys::Printf(Sys::kLogInfo, " GHOST_COMPETITION GhostTrail  car_id %d trail %d  \n",
                        static_cast<int>(car.car_id()), static_cast<int>(TrailLow(trail)));
            accessor.SendGhostTrailById(car.car_id(), TrailLow(trail), TrailHigh(trail));
        } else if (method == pb::GHOST_APPOINTMENT) {
            Sys::Printf(Sys::kLogInfo, " k529::protobuf::GHOST_APPOINTMENT GhostTrail  car_id %d area %d  \n",
                        static_cast<int>(record->GetCarId()), 0);
            accessor.SendGhostTrailById(record->GetCarId(), accessor.m_AppointmentTrailLow,
                                        accessor.m_AppointmentTrailHigh);
        } else {
            Sys::Printf(Sys::kLogInfo, "GHOST_SELECT GhostTrail  car_id %d area %d  \n",
                        static_cast<int>(record->GetCarId()), record->area);
            // A challenge abroad races the ghosts of the domestic server's courses.
            accessor.SendGhostTrail(record->GetCarId(), record->area, method == pb::GHOST_CHALLENGE && IsAbroad());
        }
        Sys::Printf(Sys::kLogInfo, " Gac->GetTargetGhostTrail() SEND \n");
        SetSubState(m_s_mode, TrailStep::Wait);
        break;
    }
    case TrailStep::Wait: {
        if (accessor.GetTargetGhostTrail() == nullptr) {
            Sys::Printf(Sys::kLogInfo, " Gac->GetTargetGhostTrail() == NULL \n");
            break;
        }
        // A failed trail matters only for a competition or a crown holder. For any other ghost the
        // failure is passed over and the opponent is shown all the same.
        const bool vital =
            method == pb::GHOST_COMPETITION ||
            (record != nullptr && NetService::GetInstance()->IsCrownCar(record->GetCarId(), record->area));
        if (vital && accessor.m_ResultState != TargetDataAccessor::kResultOk) {
            StartMessage(true);
            break;
        }
        Sys::Printf(Sys::kLogInfo, " Gac->GetTargetGhostTrail() END \n");
        SetSubState(m_s_mode, TrailStep::Done);
        break;
    }
    case TrailStep::Done:
        SetPhase(kOpponent);
        break;
    case TrailStep::MessageWaitOut:
    case TrailStep::MessageShow:
    case TrailStep::MessageClose:
        StepMessage(kOpponent, OpponentStep::Choose);
        break;
    default:
        break;
    }
}

// ---- Phase 5: the lock and the opponent screen ----------------------------------------------------------------------

void TargetMenuStart::ChooseShownGhost() {
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    const int method = accessor.m_RootId;
    // With the initial method the target is first set up from the revenges, and only then is the
    // selected ghost looked up.
    if (method == TargetDataAccessor::kRootInitial) {
        TargetDataAccessor::SetTargetInfoRevenge();
    }
    m_uiLockCarId = 0;
    // An area of -1 stands for no ghost and rules out a lock further down, so values from an
    // earlier pass cannot cause one.
    m_niLockArea = -1;
    const TargetGhost_Car_data* shown = nullptr;
    if (method != TargetDataAccessor::kRootNone) {
        shown = accessor.GetSelectedGhost();
        if (shown == nullptr && accessor.m_def_Car_ok == 1) {
            shown = &accessor.m_def_Car;
        }
    }
    if (shown == nullptr) {
        no_car = true;
    } else {
        m_carParam.setParamProCar(shown->car, false, true);
        // Points into the accessor's record and is not a copy. The drawn car comes from
        // m_carParam, which is filled here as well and is still in use when PresentOpponent has
        // cleared this pointer.
        mp_Car = &shown->car;
        m_uiLockCarId = shown->GetCarId();
        m_niLockArea = shown->area;
    }
    const std::shared_ptr<NetService> net = NetService::GetInstance();
    // Only crown holders are reserved, since a race against them can change who holds the crown.
    m_bLockNeeded = m_niLockArea >= 0 && net->IsCrownCar(m_uiLockCarId, m_niLockArea);
    // A handed-in ghost has had its lock dealt with in PhaseDirectStart, so asking again here
    // would request it twice.
    if (IsExemptFromLock(method) || m_niStartKind != 0) {
        m_bLockNeeded = false;
    }
    if (m_bLockNeeded) {
        Sys::Printf(Sys::kLogInfo, "==getGhostState TargetMenuStart::mode_00lookt========   \n");
        net->TryLockGhost(m_uiLockCarId, m_niLockArea);
    }
}

template <typename NextStep>
void TargetMenuStart::RefuseLock(NextStep nextStep) {
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    // Shared by the two phases that can be refused. It is a template because each has its own step
    // enum, and the caller passes the step in which it closes the message.
    m_niTimer = kLockRefusedFrames;
    ShowMovie(m_lockMessage);
    // A refusal suggests that the crowns known here may be out of date, so they are loaded again
    // before the next choice.
    NetService::GetInstance()->LoadCrownList();
    accessor.m_def_Car.SendGameInfoVsDataCarData();
    // The method goes back to the initial one and not to none, so ChooseShownGhost will still look
    // for a ghost on the next pass.
    SetRoot(TargetDataAccessor::kRootInitial);
    SetSubState(m_s_mode, nextStep);
}

void TargetMenuStart::PhaseOpponent() {
    // The display car is updated in every step, because the Screen step waits for its loading and
    // its picture.
    m_carUtil.Update();
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    const std::shared_ptr<NetService> net = NetService::GetInstance();
    switch (SubStateAs<OpponentStep>(m_s_mode)) {
    case OpponentStep::Choose:
        // A refused lock leaves its mark on the last pass only: the next choice is raced as chosen.
        no_car = false;
        mp_Car = nullptr;
        ChooseShownGhost();
        SetSubState(m_s_mode, OpponentStep::Lock);
        break;
    case OpponentStep::Lock: {
        LogLines("========= getGhostState TargetMenuStart::mode_00========   \n");
        if (!m_bLockNeeded) {
            SetSubState(m_s_mode, OpponentStep::Present);
            break;
        }
        // Three outcomes are told apart once the state has settled. OK goes on with the chosen
        // ghost, NG shows the message and prepares the default car, and any other state is a
        // refusal that sends the player back to the selection.
        const ESystemState state = net->GetGhostLockState();
        if (state == ESystemState_Checking) {
            break;
        }
        if (state == ESystemState_OK) {
            SetSubState(m_s_mode, OpponentStep::Present);
        } else if (state == ESystemState_NG) {
            accessor.m_def_Car.SendGameInfoVsDataCarData();
            m_carParam.setParamProCar(accessor.m_def_Car.car, false, true);
            mp_Car = &accessor.m_def_Car.car;
            StartMessage(false);
        } else {
            no_car = true;
            RefuseLock(OpponentStep::LockRefused);
        }
        break;
    }
    case OpponentStep::LockRefused:
        // The choice comes back only with the crowns as they are now.
        if (CloseOnceRead(m_lockMessage, net->GetCrownListState() != ESystemState_Checking)) {
            SetSubState(m_s_mode, OpponentStep::LockRefusedClose);
        }
        break;
    case OpponentStep::LockRefusedClose:
        if (m_lockMessage.IsOutEnd()) {
            // Selection starts over from its first step, with a new countdown and restarted menus.
            SetPhase(kSelection);
        }
        break;
    case OpponentStep::MessageWaitOut:
    case OpponentStep::MessageShow:
    case OpponentStep::MessageClose:
        // Continues after the lock and not at Choose, so the lock is not tried a second time.
        StepMessage(kOpponent, OpponentStep::Present);
        break;
    case OpponentStep::Present:
        PresentOpponent();
        break;
    case OpponentStep::Prepare:
        if (m_pScript == nullptr) {
            SetSubState(m_s_mode, OpponentStep::End);
            break;
        }
        PrepareOpponentCar();
        SetSubState(m_s_mode, OpponentStep::Screen);
        break;
    case OpponentStep::Screen: {
        if (IsCarDisplayLoading()) {
            break;
        }
        // A negative id means the picture is not ready yet. The wait applies only where car
        // pictures exist at all; otherwise the screen would hang on a picture that will not come.
        if (m_carUtil.GetTextureRenderID() < 0 && HasCarPictures()) {
            break;
        }
        if (mp_Car != nullptr) {
            m_carUtil.SetupAura(0, mp_Car, 0);
        }
        FlashCommonInOut* movie = m_pScript->GetLayout(kOpponentMovie);
        // The fields are written again each frame while the script runs, provided the movie
        // already has content to receive them.
        if (movie != nullptr && menu::HasContent(*movie)) {
            FillOpponentScreen(*movie);
        }
        if (m_pScript->IsEnd()) {
            if (m_pHost != nullptr) {
                // Releases the lock set in PresentOpponent, so that later screens can change the
                // header again.
                m_pHost->GetCover().SetHeaderLock(false);
            }
            SetSubState(m_s_mode, OpponentStep::End);
        }
        break;
    }
    case OpponentStep::End:
        m_carUtil.SetMotion(kCameraMotion, 0);
        // The index -1 and the null car switch off the aura set up in the Screen step.
        m_carUtil.SetupAura(-1, nullptr, 0);
        SetPhase(kBgm);
        // The phase has already changed, so this step is not run again and the opponent is counted
        // once.
        CountOpponent();
        break;
    default:
        break;
    }
}

void TargetMenuStart::PresentOpponent() {
    if (m_pScript == nullptr) {
        return;  // Without a script the opponent cannot be shown, and the sub-mode stays here.
    }
    if (m_pHost != nullptr) {
        MenuLayoutCover& cover = m_pHost->GetCover();
        // Unlocked first so that the new header type can take hold, even if a lock is still in
        // place from an earlier pass.
        cover.SetHeaderLock(false);
        cover.SetHeaderType(kOpponentHeader);
        cover.SetFooterKey(kOpponentFooterKeys, menu::GetGameModeColor());
        // The script's screens must not switch the header.
        cover.SetHeaderLock(true);
    }
    m_pScript->LoadScript(kOpponentScript);
    // The pointer is cleared so that PrepareOpponentCar chooses it anew from the current
    // selection.
    mp_Car = nullptr;
    SetSubState(m_s_mode, OpponentStep::Prepare);
}

void TargetMenuStart::PrepareOpponentCar() {
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    GameInfo& game = GameInfo::GetInstance();
    TargetGhost_Car_data* selected = accessor.GetSelectedGhost();
    // With no car to race, a default ghost is made and given to the accessor, so that the screen
    // and the rest of the menu see the same opponent.
    if (no_car) {
        game.SetGhostBuffer({});
        pb::GhostCar ghost;
        game.SetDefaultGhostCar(ghost);
        accessor.SetGhostCar(ghost);
        // The ghost is a local and mp_Car is still read in later frames, so the car is copied into
        // a member before the pointer is set to it.
        m_opponentCar = ghost.has_car() ? ghost.car() : pb::GhostCar::default_instance().car();
        m_carParam.setParamProCar(m_opponentCar, false, true);
        mp_Car = &m_opponentCar;
    } else if (selected != nullptr && mp_Car == nullptr) {
        mp_Car = &selected->car;
    }
    m_carUtil.SetMotionFrame(kOpponentMotionFrame);
    m_carUtil.SetMotion(kCameraMotion, MenuCarUtilEx::kFollowMode);
    // The car is given by the address of m_carParam, which ChooseShownGhost, the failed lock or
    // the branch above has filled by now.
    m_carUtil.SetCar(0, 0, &m_carParam);
    m_carUtil.SetRenderIndex(0);
    if (!HasCarPictures()) {
        Sys::Printf(Sys::kLogWarning, "TargetMenuStart: no car display; the opponent is shown without a picture\n");
    }
    Sys::Printf(Sys::kLogInfo, "=============ac->m_RootId  %d \n", accessor.m_RootId);
    Sys::Printf(Sys::kLogInfo, "=============ac->m_def_Car_ok   %d \n", accessor.m_def_Car_ok);
    Sys::Printf(Sys::kLogInfo, "=============no_car  %d \n", no_car ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "=============data   %d \n", selected != nullptr ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "=============mp_Car  %p \n", static_cast<const void*>(mp_Car));
}

void TargetMenuStart::FillOpponentScreen(FlashCommonInOut& movie) {
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    GameInfo& game = GameInfo::GetInstance();
    const TargetInfo target = game.GetTargetInfo();
    const RaceCarInfo opponent = game.GetRaceCarInfo(1);
    const TargetGhost_Car_data* selected = accessor.GetSelectedGhost();
    // The region of the selected ghost takes precedence, and the target info serves when nothing
    // is selected.
    const int regionId = selected != nullptr ? static_cast<int>(selected->car.region_id()) : target.regionId;
    const int method = accessor.m_RootId;
    // Scratch storage for the texts built below. It is reused, so each result is handed to SetText
    // before the next one is built.
    std::string text;

    SetText("area_name00", accessor.GetAreaName());
    SetText("cource_name00", accessor.GetCourseName());
    SetText("ramp_name00", accessor.GetRampName());
    SetText("user_name00", target.mOpponent_Name.c_str());
    SetMenuLayoutTextList(target.mOpponent_HonorValue, "user_shogo00", "user_shogo00_00", "user_shogo00_01");
    SetText("team_name00", opponent.car.team_name().c_str());
    SetText("user_car_status00", target.mOpponent_CarSpec.c_str());
    SetText("date00", target.mOpponent_UpdateDateTime.c_str());
    SetText("shop_name00", target.mOpponent_ShopName.c_str());
    SetText("administrative_divisions00",
            TargetText::MakeRegionText(text, target.mOpponent_RegionName.c_str(), regionId));
    // For a challenge abroad this replaces the region and shop texts written above, so it has to
    // stay after them.
    if (IsAbroad()) {
        const bool challenge = method == pb::GHOST_CHALLENGE;
        menu::SetInt(movie, "jp_challenge_select00", challenge ? 1 : 0);
        if (challenge) {
            SetText("administrative_divisions00", TargetText::GetPrefectureName(text, accessor.m_ChallengePrefecture));
            SetText("shop_name00", TargetText::GetPrefectureShopText(text, accessor.m_ChallengePrefecture));
        }
    }
    menu::SetInt(movie, "place_select00", regionId);
    menu::SetInt(movie, "class_select00", target.mOpponent_ClassID01);
    menu::SetInt(movie, "class_select01", target.mOpponent_ClassID02);
    menu::SetInt(movie, "bg_select00", 0);
    // Without a crown the values are 1, 0 and 0. A crown in area 3 gives 0, 4 and 4: one is added
    // because 0 already stands for no crown, and area 0 would otherwise look the same.
    int pos = 1;
    int rivalCrown = 0;
    int areaCrown = 0;
    if (target.mOpponent_Crown) {
        pos = 0;
        rivalCrown = accessor.GetSelectedGhostArea() + 1;
        areaCrown = rivalCrown;
    }
    // Tested last so that a competition overrides the crown values, even when the opponent holds a
    // crown.
    if (method == pb::GHOST_COMPETITION) {
        pos = 0;
        rivalCrown = pb::GHOST_COMPETITION;
        areaCrown = pb::GHOST_COMPETITION;
    }
    menu::SetInt(movie, "pos_select00", pos);
    menu::SetInt(movie, "rival_crown_select00", rivalCrown);
    menu::SetInt(movie, "area_crown_select00", areaCrown);
    menu::SetInt(movie, "cource_icon_select00", accessor.GetSelectedGhostArea());
    menu::SetInt(movie, "username_bg_select00", MenuStrUtil::GetSeatNumber());
    // The aura belongs to the car set up in the Screen step just before this call, so the colours
    // match the opponent on display.
    const qoColor aura = m_carUtil.GetAura(0);
    menu::SetFloat(movie, "aura_display00", aura.a);
    menu::SetFloat(movie, "aura_color_r00", aura.r);
    menu::SetFloat(movie, "aura_color_g00", aura.g);
    menu::SetFloat(movie, "aura_color_b00", aura.b);
    menu::SetInt(movie, "aura_alpha00", 100);
    const int render = m_carUtil.GetTextureRenderID();
    // With no render target the image is left as the movie has it, which is how the screen still
    // works without a car display.
    if (const TextureRender* picture = render >= 0 ? Game::MenuManager::GetTextureRender(render) : nullptr) {
        movie.SetImage("cmn_car_dummy00.tga", picture->GetTexture());
    }
    if (const CarDispManager* display = CarDispManager::GetInstance()) {
        const int logo = display->GetCarLogoTex(target.mOpponent_car_id, target.mOpponent_car_color_id, 0, 2);
        // A negative number means there is no logo. It must be ruled out before the cast, which
        // would turn it into a very large texture id.
        if (logo >= 0) {
            movie.SetImage("cmn_car_logo_s00.tga", static_cast<std::uint32_t>(logo));
        }
    }
}

void TargetMenuStart::CountRepeats(TargetRecord& record, std::uint32_t opponent, int area) {
    // Counts unbroken runs and not totals. After some other opponent, races against 7, 7, 9 and 7
    // give 1, 2, 1 and 1. The area is counted the same way but separately, so a new opponent does
    // not reset the area's run.
    if (opponent == record.mOpponent_car_id) {
        ++record.mSameOpponentCount;
    } else {
        record.mOpponent_car_id = opponent;
        record.mSameOpponentCount = 1;
    }
    if (area == record.mRunAreaID) {
        ++record.mSameRunAreaCount;
    } else {
        record.mRunAreaID = area;
        record.mSameRunAreaCount = 1;
    }
}

void TargetMenuStart::CountOpponent() {
    GameInfo& game = GameInfo::GetInstance();
    // Works on a copy of the stored record, so the new counts are kept only through the
    // SetTargetOpponentInfo call below.
    TargetRecord record = game.GetUserData().target;
    CountRepeats(record, static_cast<std::uint32_t>(game.GetTargetInfo().mOpponent_car_id), game.GetCurrentArea());
    game.SetTargetOpponentInfo(record);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ TargetMenuStart %s OpponentCount @-@-@-@-@-@-@-@-@-@-@\n",
                "checkTargetCount");
    Sys::Printf(Sys::kLogInfo, "mOpponent_car_id[0]:%ld\n", static_cast<long>(record.mOpponent_car_id));
    Sys::Printf(Sys::kLogInfo, "mSameOpponentCount:%ld\n", static_cast<long>(record.mSameOpponentCount));
    Sys::Printf(Sys::kLogInfo, "mRunAreaID:%d\n", record.mRunAreaID);
    Sys::Printf(Sys::kLogInfo, "mSameRunAreaCount:%ld\n", static_cast<long>(record.mSameRunAreaCount));
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ TargetMenuStart %s OpponentCount End @-@-@-@-@-@-@-@-@-@-@\n",
                "checkTargetCount");
}

// ---- Phases 6 and 7: the music and the car setting ------------------------------------------------------------------

void TargetMenuStart::PhaseBgm() {
    switch (SubStateAs<BgmStep>(m_s_mode)) {
    case BgmStep::Load:
        if (m_pScript != nullptr) {
            m_pScript->LoadScript(kBgmScript);
            SetSubState(m_s_mode, BgmStep::Wait);
        } else {
            SetSubState(m_s_mode, BgmStep::Done);
        }
        break;
    case BgmStep::Wait:
        // The pointer needs no test here, because Load enters this step only when there is a
        // script.
        if (m_pScript->IsEnd()) {
            SetSubState(m_s_mode, BgmStep::Done);
        }
        break;
    case BgmStep::Done:
        // The car setting is offered only when the tuning total is above the limit; a total equal
        // to it goes straight to the end.
        SetPhase(GameInfo::GetInstance().GetUserData().tuning.GetTotal() > kCarSettingAbove ? kCarSetting : kFinished);
        break;
    default:
        break;
    }
}

void TargetMenuStart::PhaseCarSetting() {
    // The car display is kept up to date here too, as the opponent phase no longer runs to do it.
    m_carUtil.Update();
    switch (SubStateAs<CarSettingStep>(m_s_mode)) {
    case CarSettingStep::Load:
        if (m_pScript != nullptr) {
            m_pScript->LoadScript(kCarSettingScript);
            SetSubState(m_s_mode, CarSettingStep::Pause);
        } else {
            SetSubState(m_s_mode, CarSettingStep::Done);
        }
        break;
    case CarSettingStep::Pause:
        // Lets a frame go by between loading the script and first asking whether it has ended.
        SetSubState(m_s_mode, CarSettingStep::Wait);
        break;
    case CarSettingStep::Wait:
        if (m_pScript->IsEnd()) {
            // Empties the script's car loader once the screen is over, before the sub-mode reports
            // that it has finished.
            m_pScript->GetCarLoader().Clear();
            SetSubState(m_s_mode, CarSettingStep::Done);
        }
        break;
    case CarSettingStep::Done:
        SetPhase(kFinished);
        break;
    default:
        break;
    }
}

// ---- Phase 9: a ghost handed in -------------------------------------------------------------------------------------

void TargetMenuStart::PhaseDirectStart() {
    // The route for a ghost handed in from outside. It fetches the battle info, takes the lock if
    // one is needed and joins the usual path at the trail phase, without showing the selection.
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    GameInfo& game = GameInfo::GetInstance();
    const std::shared_ptr<NetService> net = NetService::GetInstance();
    Sys::Printf(Sys::kLogInfo, "=========rgetMenuStart::mode_05 m_s_mode %d========   \n", m_s_mode);
    menu::SetInt(m_lockMessage, "msg_select00", 0);
    const std::uint32_t ghostCarId = game.GetTargetInfo().mOpponent_net_car_id;
    const int area = game.GetCurrentArea();
    switch (SubStateAs<DirectStep>(m_s_mode)) {
    case DirectStep::Send:
        accessor.SendGhostBattleInfo(game.GetUserData().netCarId, 0);
        SetSubState(m_s_mode, DirectStep::StartTimer);
        break;
    case DirectStep::StartTimer:
        m_niTimer = kNetworkWaitFrames;
        SetSubState(m_s_mode, DirectStep::Pause);
        break;
    case DirectStep::Pause:
        SetSubState(m_s_mode, DirectStep::WaitInfo);
        break;
    case DirectStep::WaitInfo: {
        if (!WaitBattleInfo()) {
            break;
        }
        // The pointer can be dereferenced because WaitBattleInfo returns true only when it is not
        // null.
        const GhostBattleInfo& info = *accessor.GetGhostBattleInfo();
        TargetInfo target = game.GetTargetInfo();
        // The count comes from the server and is used as an index below, so it is limited first. A
        // count of -1 becomes 0 and the loop does not run.
        target.stickerCount = std::clamp(info.stickerCount, 0, TargetInfo::kMaxStickers);
        for (int n = 0; n < target.stickerCount; ++n) {
            TargetInfo::Sticker& sticker = target.stickers[static_cast<size_t>(n)];
            sticker.teamId = info.stickerTeamIds[static_cast<size_t>(n)];
            sticker.teamName = info.stickerTeamNames[static_cast<size_t>(n)];  // Cut on a character's boundary.
            sticker.count = info.stickerCounts[static_cast<size_t>(n)];
        }
        // The stickers are stored before the result is checked, so the target info is written on a
        // failure as well.
        game.SetTargetGhostInfo(target);
        if (accessor.m_ResultState != TargetDataAccessor::kResultOk) {
            StartMessage(false);
            break;
        }
        // Falls through so that the lock is requested in the same frame in which the info arrived.
        SetSubState(m_s_mode, DirectStep::Lock);
        [[fallthrough]];
    }
    case DirectStep::Lock:
        Sys::Printf(Sys::kLogInfo, "== k529::protobuf::GHOST_COMPETITION %d  trylockGhost========   \n",
                    pb::GHOST_COMPETITION);
        Sys::Printf(Sys::kLogInfo, "==getGhostState TargetMenuStart::mode_05 c->m_RootId %d  trylockGhost========   \n",
                    accessor.m_RootId);
        // The same two conditions as in ChooseShownGhost: the method is not exempt and the ghost
        // holds a crown. Otherwise the trail is fetched right away.
        if (!IsExemptFromLock(accessor.m_RootId) && net->IsCrownCar(ghostCarId, area)) {
            net->TryLockGhost(ghostCarId, area);
            SetSubState(m_s_mode, DirectStep::LockWait);
        } else {
            SetPhase(kGhostTrail);
        }
        break;
    case DirectStep::LockWait: {
        LogLines("========= getGhostState TargetMenuStart::mode_05========   \n");
        const ESystemState state = net->GetGhostLockState();
        if (state == ESystemState_Checking) {
            break;
        }
        // NG means the message and then an opponent without a chosen ghost, while any other
        // settled state is a refusal and leads to RefuseLock.
        if (state == ESystemState_OK) {
            SetPhase(kGhostTrail);
        } else if (state == ESystemState_NG) {
            StartMessage(false);
        } else {
            RefuseLock(DirectStep::LockRefused);
        }
        break;
    }
    case DirectStep::LockRefused:
        // Does not wait for the reloaded crown list as PhaseOpponent does, because the player next
        // goes through the requests of the battle info phase and not straight to a choice.
        if (CloseOnceRead(m_lockMessage)) {
            SetSubState(m_s_mode, DirectStep::LockRefusedClose);
        }
        break;
    case DirectStep::LockRefusedClose:
        if (m_lockMessage.IsOutEnd()) {
            // The handed-in ghost is given up here, and the player goes on by the ordinary route
            // to the selection.
            SetPhase(kBattleInfo);
        }
        break;
    case DirectStep::MessageWaitOut:
    case DirectStep::MessageShow:
    case DirectStep::MessageClose:
        StepMessage(kOpponent, OpponentStep::Choose);
        break;
    default:
        break;
    }
}

}  // namespace Mode
