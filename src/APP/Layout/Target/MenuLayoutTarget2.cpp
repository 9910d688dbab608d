/*
 * Runs the target menu as a small state machine: m_pStep holds the current step as a member
 * function pointer, and m_niSubState holds the progress inside it. Init waits for the movie,
 * Select takes the keys, and Run carries the chosen screen from its start to its removal and then
 * leads to End or, when the player backed out, to the menu again. Before a chosen ghost is handed
 * over, Run passes through DataCheckWait, which polls the network service for the ghost lock. The
 * countdown is TargetMenuState's and is shared with the screens, so it can expire in either place;
 * in Select that leads through Exit to End. Create has to come first, because it stores the cover
 * and the message movie that the later steps use.
 */
#include "APP/Layout/Target/MenuLayoutTarget2.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/Layout/Target/MenuLayoutTargetB071a.h"
#include "APP/Layout/Target/MenuLayoutTargetB071b.h"
#include "APP/Layout/Target/MenuLayoutTargetB071c.h"
#include "APP/Layout/Target/MenuLayoutTargetB072.h"
#include "APP/Layout/Target/MenuLayoutTargetB073.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/System/Log/Log.h"

namespace {

using layout::SetSubState;
using layout::SubStateAs;

namespace pb = k529::protobuf;
using Mode::ESystemState;
using Mode::ESystemState_Checking;
using Mode::ESystemState_NG;
using Mode::ESystemState_OK;
using Sys::Device::GameInput;

constexpr int kToneMove = 15;
constexpr int kToneRefused = 21;
constexpr int kToneDecide = 47;

constexpr const char* kItemRevenges = "item_select02";  ///< 0 the item may be chosen, 1 it is greyed.
constexpr const char* kRemainText = "whole_1st_msg00";  ///< The competition's remaining time.
constexpr const char* kCompetitionSoon = "whole_1st_pop00";
constexpr const char* kCompetitionIcon = "whole_1st_icon00";
constexpr const char* kNewItems = "new_select00";     ///< 1 marks the items of the later content.
constexpr const char* kMessageKind = "msg_select00";  ///< Which text the message movie shows.

constexpr int kCarStateNotQualified = 1;  ///< The player's car has no place in the final.
constexpr int kNewItemsAbove = 2;         ///< Content levels above it mark the new items.

/// The competition item's icon and whether it is refused, by phase. The item opens during the qualifying, and
/// during the final outside its breaks for a car that qualified.
struct CompetitionRow {
    int phase;
    int icon;
    bool refused;
};

}  // namespace

MenuLayoutTarget2::Screens MenuLayoutTarget2::MakeScreens() {
    // Each slot is an Item value, so the cursor indexes this array directly. A slot left null is
    // legal: the loops over the screens skip it, and Select refuses its item.
    Screens screens;
    screens[kChallengeMap] = std::make_unique<MenuLayoutTargetB071a>();
    screens[kByLevel] = std::make_unique<MenuLayoutTargetB071b>();
    screens[kRevengesAndHistory] = std::make_unique<MenuLayoutTargetB071c>();
    screens[kSearch] = std::make_unique<MenuLayoutTargetB072>();
    screens[kCompetition] = std::make_unique<MenuLayoutTargetB073>();
    return screens;
}

MenuLayoutTarget2::MenuLayoutTarget2(Screens screens)
    : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()), m_screens(std::move(screens)) {
    m_movie.GetLoader().SetBank(kMenuBank);
    AddMovie(m_movie);
    // The parts are the objects owned by m_screens, so the array must not be refilled after
    // construction.
    for (const auto& screen : m_screens) {
        if (screen != nullptr) {
            AddPart(*screen);
        }
    }
}

MenuLayoutTarget2::~MenuLayoutTarget2() = default;

// Works on a copy, so the caller's set keeps its null noData. m_pMessage is filled by Create;
// called earlier, this would pass a null notice on to the screens.
void MenuLayoutTarget2::SetSharedMovies(const TargetSharedMovies& movies) {
    TargetSharedMovies shared = movies;
    // The crown holder's notice also tells that a search found nothing.
    if (shared.noData == nullptr) {
        shared.noData = m_pMessage;
    }
    for (const auto& screen : m_screens) {
        if (screen != nullptr) {
            screen->SetSharedMovies(shared);
        }
    }
}

// Answers null both for an index outside the items, such as the initial m_niRunning of -1, and for
// an item without a screen, so callers need one test only.
TargetMenuScreen* MenuLayoutTarget2::GetScreen(int item) const {
    return item >= 0 && item < kItemCount ? m_screens[item].get() : nullptr;
}

TargetMenuScreen* MenuLayoutTarget2::GetRunningScreen() const {
    return m_pStep == &MenuLayoutTarget2::Run ? GetScreen(m_niRunning) : nullptr;
}

MenuLayoutCover* MenuLayoutTarget2::Cover() const {
    return m_pParts != nullptr ? m_pParts->cover : nullptr;
}

// The sub-state must fall back to 0 with each change of step, since every step numbers its own
// sub-states from 0. Without that, Run entered after a sub-state of 1 would begin at Pause and
// never start its screen.
void MenuLayoutTarget2::SetStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

void MenuLayoutTarget2::PlaySE(int tone) {
    m_movie.PlaySE(tone);
}

// Only begins the loading and leaves the movie undrawn; Init polls for its completion and Start
// shows it. The two pointers are kept as they are, so the parts and the message must outlive their
// use here.
void MenuLayoutTarget2::Create(const MenuCommonParts* parts, MenuLayoutStartSelFlashBase* message) {
    m_movie.GetLoader().SetBank(kMenuBank);
    m_movie.SetNames(kMenuMovie);
    m_movie.Create();
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(false);
    m_pParts = parts;
    m_pMessage = message;
    if (m_pParts != nullptr && m_pParts->background != nullptr) {
        m_pParts->background->SetType(0);
    }
    m_bEnd = false;
}

// Used for the first showing and again by Run when a screen is left backwards or a lock is
// refused. It keeps m_niCursor and m_niFirstPhase, so the player returns to the item he left,
// under the same competition rules.
void MenuLayoutTarget2::Start() {
    m_movie.In();
    m_movie.SetDrawEnable(true);
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetSubInfo(0, 0);
        // A locked header keeps its type; the title, footer and sub info are set regardless.
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(kMenuHeaderType);
        }
        cover->SetFooterKey(kMenuFooterKeys, 2);
        cover->SetTitle(kMenuTitle);
        cover->In();
    }
    m_bEnd = false;
    SetStep(&MenuLayoutTarget2::Select);
}

void MenuLayoutTarget2::OnUpdate() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
}

// The menu and a screen are never drawn in the same frame. During Init and End neither is drawn.
void MenuLayoutTarget2::Draw() {
    if (m_pStep == &MenuLayoutTarget2::Select || m_pStep == &MenuLayoutTarget2::Exit) {
        m_movie.Draw();
    } else if (TargetMenuScreen* screen = GetRunningScreen()) {
        screen->Draw();
    }
}

void MenuLayoutTarget2::DrawUpdateText() {
    if (m_pStep == &MenuLayoutTarget2::Select || m_pStep == &MenuLayoutTarget2::Exit) {
        m_movie.DrawUpdateText();
    } else if (TargetMenuScreen* screen = GetRunningScreen()) {
        screen->DrawUpdateText();
    }
}

// The lock state is read from the network service and not from m_dataCheck, so a request still
// unanswered counts whichever step is current.
bool MenuLayoutTarget2::IsIdle() const {
    if (Mode::NetService::GetInstance()->GetGhostLockState() == ESystemState_Checking) {
        return false;
    }
    return std::ranges::none_of(m_screens, [](const auto& screen) { return screen != nullptr && screen->IsBusy(); });
}

int MenuLayoutTarget2::LivePhase() const {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    return manager != nullptr ? manager->GetCompetitionStates() : kCompetitionNone;
}

// ---- Steps ------------------------------------------------------------------------------------------------------

void MenuLayoutTarget2::Init() {
    // Repeats each frame until the movie exists, because variables can be written only then. The
    // competition phase is taken once, here, and not again when the menu comes back from a screen.
    m_movie.SetUpdateEnable(true);
    m_movie.Update();
    if (!m_movie.IsCreated()) {
        return;
    }
    menu::SetInt(m_movie, layout::kSelection, m_niCursor);
    m_niFirstPhase = LivePhase();
    SetStep(&MenuLayoutTarget2::Select);
}

// Sets the icon and m_bCompetitionRefused together, so what the player sees and what Select
// accepts agree. In the qualifying phase, for example, the table gives icon 2 and the item may be
// chosen; before the final it gives icon 6 and a refusal.
void MenuLayoutTarget2::WriteCompetitionItem(int phase) {
    static constexpr CompetitionRow kRows[] = {
        {kCompetitionNone, 0, true},        {kCompetitionBeforeQualifying, 1, true},
        {kCompetitionQualifying, 2, false}, {kCompetitionBeforeFinal, 6, true},
        {kCompetitionEnded, 5, true},
    };
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    const int carState = manager != nullptr ? manager->GetCompetitionCarStates() : 0;
    const bool interval = manager != nullptr && manager->IsIntervalTime(false);

    // Cleared first because a single branch below switches it on; otherwise the notice would stay
    // after its time.
    menu::SetInt(m_movie, kCompetitionSoon, 0);
    if (phase == kCompetitionFinal) {
        // Tested before the break, so a car without a place sees icon 4 throughout the final and
        // never the break's icon 6.
        if (carState == kCarStateNotQualified) {
            menu::SetInt(m_movie, kCompetitionIcon, 4);
            m_bCompetitionRefused = true;
        } else if (interval) {
            menu::SetInt(m_movie, kCompetitionIcon, 6);
            m_bCompetitionRefused = true;
        } else {
            menu::SetInt(m_movie, kCompetitionIcon, 3);
            if (manager != nullptr && manager->IsIntervalTimeAfter(kCompetitionSoonSeconds)) {
                menu::SetInt(m_movie, kCompetitionSoon, 1);
            }
            m_bCompetitionRefused = false;
        }
        return;
    }
    if (phase == kCompetitionClosed) {
        menu::SetInt(m_movie, kCompetitionIcon, carState == kCarStateNotQualified ? 4 : 6);
        m_bCompetitionRefused = true;
        return;
    }
    // A phase without a row leaves the icon as it was and refuses the item, so an unexpected value
    // cannot open the competition.
    const auto* row = std::ranges::find(kRows, phase, &CompetitionRow::phase);
    if (row != std::end(kRows)) {
        menu::SetInt(m_movie, kCompetitionIcon, row->icon);
    }
    m_bCompetitionRefused = row == std::end(kRows) || row->refused;
}

bool MenuLayoutTarget2::HasCompetitionItem(int phase) const {
    return phase != kCompetitionNone;
}

// Runs on every frame of the choice, which keeps the remaining time current. A content level kind
// of 2 leaves the new items unmarked, 3 marks them.
void MenuLayoutTarget2::PrepareVariables() {
    const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const bool hasRecords = accessor != nullptr && accessor->HasBattleRecords();
    menu::SetInt(m_movie, kItemRevenges, hasRecords ? 0 : 1);
    GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    AddMenuLayoutText(kRemainText, manager != nullptr ? manager->GetRemainTimeText() : "");
    menu::SetInt(m_movie, kNewItems, TargetText::GetContentLevelKind() > kNewItemsAbove ? 1 : 0);
}

// The countdown also runs while the menu goes out, so a choice made in the last moment can still
// end as a time-up.
void MenuLayoutTarget2::Select() {
    LayoutTimerObject& timer = TargetMenuState::GetTimer();
    timer.Update();

    // A menu first shown before the qualifying or before the final keeps that phase for its whole
    // life. If the qualifying opens meanwhile, the item still shows icon 1 and stays refused. With
    // other first phases the live one is followed, and the item can appear or vanish between two
    // frames.
    const bool usesFirstPhase =
        m_niFirstPhase == kCompetitionBeforeQualifying || m_niFirstPhase == kCompetitionBeforeFinal;
    const int phase = usesFirstPhase ? m_niFirstPhase : LivePhase();
    const int lastItem = usesFirstPhase || HasCompetitionItem(phase) ? kCompetition : kSearch;

    const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const bool hasRecords = accessor != nullptr && accessor->HasBattleRecords();

    if (SubStateAs<SelectStep>(m_niSubState) == SelectStep::Choose) {
        PrepareVariables();
        WriteCompetitionItem(phase);
        // The variables are written even while the movie comes in, so it shows the right state
        // from the start; keys and time-up wait until it stands.
        if (!m_movie.IsInEnd()) {
            return;
        }
        // Clamped before the comparison so that only a real move sounds. If the competition
        // vanishes under cursor 4, both values become 3 and no tone is played; likewise, left at
        // item 0 gives -1, is clamped back to 0 and stays silent.
        const int before = std::clamp(m_niCursor, 0, lastItem);
        bool decide = false;
        if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorLeft)) {
            --m_niCursor;
        } else if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorRight)) {
            ++m_niCursor;
        } else if (m_pInput != nullptr) {
            decide = m_pInput->IsMenuKey(GameInput::kCursorAccel);
        }
        m_niCursor = std::clamp(m_niCursor, 0, lastItem);
        if (m_niCursor != before) {
            PlaySE(kToneMove);
            Mode::MenuDriveUtil::GetInstance().ClickHandle();
        }
        // Time-up overrides the cursor with an item that neither refusal below concerns, so the
        // menu is certain to leave.
        if (timer.IsTimeUp()) {
            m_niCursor = kByLevel;
            decide = true;
        }
        if (decide) {
            if (m_niCursor == kRevengesAndHistory && !hasRecords) {
                PlaySE(kToneRefused);
            } else if (m_niCursor == kCompetition && m_bCompetitionRefused && lastItem == kCompetition) {
                PlaySE(kToneRefused);
            } else if (!timer.IsTimeUp() && m_screens[m_niCursor] == nullptr) {
                Sys::Printf(Sys::kLogWarning, "MenuLayoutTarget2::Select no screen for item %d\n", m_niCursor);
                PlaySE(kToneRefused);
            } else {
                PlaySE(kToneDecide);
                m_movie.Out();
                if (MenuLayoutCover* cover = Cover()) {
                    cover->Out();
                }
                SetSubState(m_niSubState, SelectStep::WaitOut);
            }
        }
    } else if (SubStateAs<SelectStep>(m_niSubState) == SelectStep::WaitOut) {
        if (m_movie.IsOutEnd()) {
            SetSubState(m_niSubState, SelectStep::Choose);
            // Asked anew because the count may have reached zero during the way out; then no
            // screen is created, even for a valid choice.
            if (timer.IsTimeUp()) {
                TargetMenuState::SetRootId(kRootTimeUp);
                SetStep(&MenuLayoutTarget2::Exit);
            } else {
                m_niRunning = m_niCursor;
                m_screens[m_niRunning]->Create(m_pParts);
                SetStep(&MenuLayoutTarget2::Run);
            }
            return;
        }
    }
    menu::SetInt(m_movie, layout::kSelection, m_niCursor);
    menu::SetInt(m_movie, kItemRevenges, hasRecords ? 0 : 1);
}

// The menu's end without a ghost. This step waits for the movie, and End afterwards waits for the
// cover.
void MenuLayoutTarget2::Exit() {
    if (SubStateAs<ExitStep>(m_niSubState) == ExitStep::Out) {
        m_movie.Out();
        if (MenuLayoutCover* cover = Cover()) {
            cover->Out();
        }
        SetSubState(m_niSubState, ExitStep::WaitOut);
    } else if (m_movie.IsOutEnd()) {
        SetStep(&MenuLayoutTarget2::End);
    }
}

void MenuLayoutTarget2::End() {
    // IsEnd is already true on entering this step, while IsFinished follows once the cover is out,
    // or at once without a cover.
    const MenuLayoutCover* cover = Cover();
    if (cover == nullptr || cover->IsOutEnd()) {
        m_bEnd = true;
    }
}

// Takes one screen through start, end, lock and removal, at most one sub-state a frame apart from
// the fall-through below. The screen's end id is compared each frame, and its value counts once
// the screen has ended.
void MenuLayoutTarget2::Run() {
    TargetMenuScreen* screen = GetScreen(m_niRunning);
    if (screen == nullptr) {
        SetStep(&MenuLayoutTarget2::Select);
        return;
    }
    const bool back = screen->GetEndId() == screen->GetBackEndId();
    switch (SubStateAs<RunStep>(m_niSubState)) {
    case RunStep::Start:
        screen->Start();
        SetSubState(m_niSubState, RunStep::Pause);
        break;
    case RunStep::Pause:
        SetSubState(m_niSubState, RunStep::WaitEnd);
        break;
    case RunStep::WaitEnd:
        if (screen->IsEnd()) {
            SetSubState(m_niSubState, RunStep::CheckLock);
            // Every run needs its own check; a Done left by an earlier run would let the next
            // ghost through without a lock.
            m_dataCheck = DataCheck::Ask;
        }
        break;
    case RunStep::CheckLock:
        // A screen left backwards has chosen no ghost, so there is nothing to lock.
        if (back) {
            SetSubState(m_niSubState, RunStep::HandOver);
            break;
        }
        DataCheckWait(RunStep::HandOver);
        // DataCheckWait reports a refusal by changing the step itself. Comparing the step is how
        // Run learns of it, so this test must directly follow the call.
        if (m_pStep != &MenuLayoutTarget2::Run) {
            // The lock was refused: the menu comes back with a fresh countdown.
            Start();
            screen->Remove();
        }
        break;
    case RunStep::HandOver:
        // The revenges screen takes one frame more between its removal and the hand-over.
        if (m_niRunning == kRevengesAndHistory) {
            screen->Remove();
            SetSubState(m_niSubState, RunStep::HandOverRemoved);
            break;
        }
        [[fallthrough]];
    case RunStep::HandOverRemoved: {
        // The revenges screen was removed a frame earlier and must not be removed twice.
        if (m_niRunning != kRevengesAndHistory) {
            screen->Remove();
        }
        // Any end other than backwards, a time-up inside the screen included, ends the whole menu.
        if (back) {
            Start();
        } else {
            SetStep(&MenuLayoutTarget2::End);
        }
        break;
    }
    default:
        break;
    }
}

// Called once a frame from CheckLock. The path is Ask, Locking, then Done, or else Refused and
// Closing. Done moves the run to the given sub-state, while Closing leaves Run altogether, so the
// caller must look at m_pStep afterwards.
void MenuLayoutTarget2::DataCheckWait(RunStep done) {
    if (m_pMessage != nullptr) {
        // The same movie may serve the screens as their no-data notice, so its text is chosen anew
        // here.
        menu::SetInt(*m_pMessage, kMessageKind, 0);
    }
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const std::shared_ptr<Mode::NetService> net = Mode::NetService::GetInstance();
    // The lock is asked for the chosen ghost's car on the chosen ghost's area.
    const TargetGhost_Car_data* ghost = accessor != nullptr ? accessor->GetSelectedGhost() : nullptr;
    // Without a selected ghost, car 0 on area 0 is looked up.
    const std::uint32_t carId = ghost != nullptr ? ghost->GetCarId() : 0;
    const int area = ghost != nullptr ? ghost->area : 0;

    switch (m_dataCheck) {
    case DataCheck::Ask: {
        const int root = accessor != nullptr ? accessor->m_RootId : kRootTimeUp;
        // Ghosts from these three sources are raced without a lock. For the others one is
        // requested only if the car is a crown holder's, so an ordinary ghost passes in this same
        // frame.
        const bool exempt =
            root == pb::GHOST_CHALLENGE || root == pb::GHOST_APPOINTMENT || root == pb::GHOST_COMPETITION;
        if (exempt || !net->IsCrownCar(carId, area)) {
            m_dataCheck = DataCheck::Done;
            SetSubState(m_niSubState, done);
            break;
        }
        net->TryLockGhost(carId, area);
        Sys::Printf(Sys::kLogInfo, "=========trylockGhost trylockCarid %d trylockArea %d========   \n",
                    static_cast<int>(carId), area);
        m_dataCheck = DataCheck::Locking;
        break;
    }
    case DataCheck::Locking: {
        for (int line = 0; line < 3; ++line) {
            Sys::Printf(Sys::kLogInfo, "=================   \n");
        }
        Sys::Printf(Sys::kLogInfo, "=========   getGhostState  MenuLayoutTarget2::DataCheckWait========   \n");
        for (int line = 0; line < 3; ++line) {
            Sys::Printf(Sys::kLogInfo, "=================   \n");
        }
        const ESystemState state = net->GetGhostLockState();
        // The answer comes asynchronously; the run stays here for as many frames as it takes.
        if (state == ESystemState_Checking) {
            break;
        }
        if (state == ESystemState_OK || state == ESystemState_NG) {
            // A bad answer lets the choice stand, as a granted lock does.
            m_dataCheck = DataCheck::Done;
            SetSubState(m_niSubState, done);
            break;
        }
        // Every remaining state counts as a refusal. The crown list is loaded again while the
        // message shows, and the root id is set to say that no ghost is chosen.
        m_dataCheck = DataCheck::Refused;
        m_niRefusalCounter = kRefusalFrames;
        if (m_pMessage != nullptr) {
            m_pMessage->In();
            m_pMessage->SetDrawEnable(true);
        }
        net->LoadCrownList();
        if (accessor != nullptr) {
            accessor->m_def_Car.SendGameInfoVsDataCarData();
        }
        TargetMenuState::SetRootId(kRootTimeUp);
        break;
    }
    case DataCheck::Refused: {
        if (m_pMessage != nullptr && !m_pMessage->IsInEnd()) {
            break;
        }
        // Counts only once the message has come in. From 600 it reaches -1 on the 601st call and
        // is held there, so the automatic closing still applies if the crown list is late. A key
        // press is not remembered: one made during that load has to be repeated.
        m_niRefusalCounter = std::max(m_niRefusalCounter - 1, -1);
        const bool closing =
            (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel)) || m_niRefusalCounter == -1;
        if (closing && net->GetCrownListState() != ESystemState_Checking) {
            if (m_pMessage != nullptr) {
                m_pMessage->Out();
            }
            m_dataCheck = DataCheck::Closing;
        }
        break;
    }
    case DataCheck::Closing:
        if (m_pMessage == nullptr || m_pMessage->IsOutEnd()) {
            m_dataCheck = DataCheck::Ask;
            // The count is restarted here because the player has to choose again; with the old
            // count, the menu might time out at once.
            TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
            SetStep(&MenuLayoutTarget2::Select);
        }
        break;
    case DataCheck::Done:
        SetSubState(m_niSubState, done);
        break;
    }
}
