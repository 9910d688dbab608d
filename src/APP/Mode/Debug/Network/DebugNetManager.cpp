/*
 * Walks the versus states by hand from the development pad, with the NetManager holding the state.
 * Unless the exit chord ends it, Step copies the manager's state, lets one group of keys act, and
 * runs StepState, which counts a timed state down or moves on; then it reports the remaining time
 * to the manager. A newly entered state is recognised by comparing it with the state of the frame
 * before, so this order matters. Transitions with a fixed successor stand in tables, those that
 * depend on the selection or the sync flag in code.
 */
#include "APP/Mode/Debug/Network/DebugNetManager.h"

#include <algorithm>
#include <string>

#include "APP/Game/Link/NetManager.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr char kLogName[] = "debug.netmanager";
constexpr int kLastRunArea = 9;
constexpr int kLastChoice = 1;  ///< Of the yes-or-no choices: battle, time zone, continue.
// The two choices count in opposite ways: for the battle 1 is the yes, for continuing 0 is. Since
// a starting countdown resets the selection to 0, an untouched countdown ends in Deny for the
// battle and in ContinueYes after the race.
constexpr int kSelectionAllow = 1;
constexpr int kSelectionContinue = 0;

/// The countdown of each timed state, in seconds.
struct TimedState {
    int state;
    int seconds;
};

constexpr TimedState kTimedStates[] = {
    {pb::ModeState_Vs_SelectBattle, 15}, {pb::ModeState_Vs_NewChallenger, 5},   {pb::ModeState_Vs_SelectRunArea, 20},
    {pb::ModeState_Vs_SelectRamp, 6},    {pb::ModeState_Vs_SelectTimezone, 15}, {pb::ModeState_Vs_Setting, 15},
    {pb::ModeState_Vs_Loading, 5},       {pb::ModeState_Vs_Introduction, 3},    {pb::ModeState_Vs_Race, 20},
    {pb::ModeState_Vs_Continue, 10},
};

/// The states that end a step of the sequence and wait for the next choice of another state.
constexpr int kRestingStates[] = {
    pb::ModeState_Vs_Deny,
    pb::ModeState_Vs_Allow,
    pb::ModeState_Vs_DecideRunArea,
    pb::ModeState_Vs_DecideTimezone,
    pb::ModeState_Vs_SettingEnd,
    pb::ModeState_Vs_LoadingEnd,
    pb::ModeState_Vs_IntroductionEnd,
};

/// Timed states that go on to the next state, stopping their timer.
struct Expiry {
    int state;
    int next;
    // Where this is false, the old countdown is left to the states that follow: DecideRunArea, for
    // one, is a resting state and stops it itself.
    bool stopsTimer;
};

// SelectBattle and Continue are timed too but are missing here, because their successor depends on
// the selection; StepState's switch handles them. DecideRamp has no countdown and so lasts a
// single step: SelectRamp runs 6 seconds, DecideRamp passes on in the next frame, and
// SelectTimezone starts its 15.
constexpr Expiry kExpiries[] = {
    {pb::ModeState_Vs_NewChallenger, pb::ModeState_Vs_NewChallengerEnd, false},
    {pb::ModeState_Vs_SelectRunArea, pb::ModeState_Vs_DecideRunArea, false},
    {pb::ModeState_Vs_SelectRamp, pb::ModeState_Vs_DecideRamp, true},
    {pb::ModeState_Vs_DecideRamp, pb::ModeState_Vs_SelectTimezone, true},
    {pb::ModeState_Vs_SelectTimezone, pb::ModeState_Vs_DecideTimezone, true},
    {pb::ModeState_Vs_Setting, pb::ModeState_Vs_SettingEnd, true},
    {pb::ModeState_Vs_Loading, pb::ModeState_Vs_LoadingEnd, true},
    {pb::ModeState_Vs_Introduction, pb::ModeState_Vs_IntroductionEnd, true},
    {pb::ModeState_Vs_Race, pb::ModeState_Vs_RaceEnd, true},
};

/// Where 0x4 ends a choice at once.
constexpr Expiry kEarlyEnds[] = {
    {pb::ModeState_None, pb::ModeState_Vs_SelectBattle, false},
    {pb::ModeState_Vs_SelectRunArea, pb::ModeState_Vs_DecideRunArea, false},
    {pb::ModeState_Vs_SelectTimezone, pb::ModeState_Vs_DecideTimezone, false},
    {pb::ModeState_Vs_Setting, pb::ModeState_Vs_SettingEnd, false},
};

// kNoTimer marks a state without a countdown, for which StepState goes straight to its
// transitions.
int SecondsOf(int state) {
    const auto found = std::ranges::find(kTimedStates, state, &TimedState::state);
    return found == std::end(kTimedStates) ? DebugNetManager::Impl::kNoTimer : found->seconds;
}

template <std::size_t N>
const Expiry* FindRow(const Expiry (&rows)[N], int state) {
    const auto found = std::ranges::find(rows, state, &Expiry::state);
    return found == std::end(rows) ? nullptr : &*found;
}

/// What the selection stands for in the state whose choice it is; "-" in the others.
std::string DescribeChoice(int state, int selection) {
    switch (state) {
    case pb::ModeState_Vs_SelectBattle:
        return selection == kSelectionAllow ? "ALLOW" : "DENY";
    case pb::ModeState_Vs_Continue:
        return selection == kSelectionContinue ? "CONTINUE" : "END";
    case pb::ModeState_Vs_SelectRunArea:
        return "RUN AREA " + std::to_string(selection);
    case pb::ModeState_Vs_SelectTimezone:
        return "TIME ZONE " + std::to_string(selection);
    default:
        return "-";
    }
}

bool IsOneOf(int state, std::initializer_list<int> states) {
    return std::ranges::find(states, state) != states.end();
}

}  // namespace

// ---- The mode

DebugNetManager::DebugNetManager(std::shared_ptr<NetManager> manager)
    : m_pImpl(std::make_shared<Impl>(manager ? std::move(manager) : NetManager::GetInstance())) {}

DebugNetManager::~DebugNetManager() = default;

void DebugNetManager::init() {
    m_pImpl->init();
}

void DebugNetManager::term() {
    m_pImpl->term();
}

void DebugNetManager::draw() {
    ToolPage::DrawText(DescribePage());
}

std::string DebugNetManager::DescribePage() const {
    const Impl& impl = *m_pImpl;
    const int state = impl.GetState();
    // A number outside the enum has no name and is shown as "ModeState" with its value. The
    // conditional yields a temporary string, which the const reference keeps alive to the end of
    // the function.
    const std::string& name = pb::ModeState_IsValid(state) ? pb::ModeState_Name(static_cast<pb::ModeState>(state))
                                                           : std::string("ModeState ") + std::to_string(state);
    ToolPage page("VERSUS STATE BY HAND");
    page.AddRow("STATE", name, false);
    page.AddRow("CHOICE", DescribeChoice(state, impl.GetSelection()), false);
    const int seconds = impl.GetRemainingSeconds();
    page.AddRow("COUNTDOWN", seconds == Impl::kNoTimer ? std::string("-") : std::to_string(seconds) + " s", false);
    return page.GetText();
}

ModeId DebugNetManager::Step(const PadWords& words) {
    return m_pImpl->Step(words);
}

// ---- The walk

DebugNetManager::Impl::Impl(std::shared_ptr<NetManager> manager) : m_pManager(std::move(manager)) {
    Sys::Printf(Sys::kLogInfo, " %s: construct\n", kLogName);
}

DebugNetManager::Impl::~Impl() {
    Sys::Printf(Sys::kLogInfo, " %s: destruct\n", kLogName);
}

void DebugNetManager::Impl::init() {
    m_niState = pb::ModeState_None;
    m_niPreviousState = pb::ModeState_None;
    m_pManager->SetModeState(pb::ModeState_None, kNoMenuTime);
}

void DebugNetManager::Impl::term() {
    m_niState = pb::ModeState_None;
    // Leaving the tool puts the manager back to None, so that a state set by hand does not stay
    // behind in it.
    m_pManager->SetModeState(pb::ModeState_None, kNoMenuTime);
}

int DebugNetManager::Impl::GetRemainingSeconds() const {
    if (m_niTimerSeconds == kNoTimer) {
        return kNoTimer;
    }
    // Integer division makes the count drop once per full second. A 15 second timer reads 15 for
    // the first kFramesPerSecond frames, then 14, and reaches 0 after 15 * kFramesPerSecond
    // frames; one second later the elapsed 16 exceeds 15 and the result is kNoTimer.
    const std::uint32_t elapsed = (m_uiFrames - m_uiTimerStart) / kFramesPerSecond;
    if (elapsed > static_cast<std::uint32_t>(m_niTimerSeconds)) {
        return kNoTimer;
    }
    return m_niTimerSeconds - static_cast<int>(elapsed);
}

// The selection is cleared along with the start, so a timed state begins with choice 0 whatever
// the state before it had selected.
void DebugNetManager::Impl::StartTimer(int seconds) {
    m_niTimerSeconds = seconds;
    m_niSelection = 0;
    m_uiTimerStart = m_uiFrames;
}

void DebugNetManager::Impl::StopTimer() {
    m_niTimerSeconds = kNoTimer;
    m_uiTimerStart = m_uiFrames;
}

void DebugNetManager::Impl::ChangeState(int state) {
    // Only the manager is told. m_niState keeps its value until Step reads the manager again, so
    // the rest of StepState still works on the state it began with.
    m_pManager->SetModeState(state, kNoMenuTime);
}

ModeId DebugNetManager::Impl::Step(const PadWords& words) {
    m_niState = m_pManager->GetModeState();
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    ApplyKeys(words);
    StepState();
    // Remembers the state this frame ran in, not the one it moved to. The next frame then sees a
    // difference, and StepState starts the countdown of the new state.
    m_niPreviousState = m_niState;
    ++m_uiFrames;
    m_pManager->SetMenuTimeCount(GetRemainingSeconds());
    m_niState = m_pManager->GetModeState();  // What the page shows: the step may have moved on.
    return kModeNone;
}

void DebugNetManager::Impl::ApplyKeys(const PadWords& words) {
    // A key changes the state at once, so that this frame's step already runs in the new one.
    const auto keyChange = [this](int state) {
        ChangeState(state);
        m_niState = state;
    };
    if ((words.repeat & (DeveloperInput::kPadUp | DeveloperInput::kPadDown)) != 0) {
        return;  // They act on nothing, but while either repeats no other key does.
    }
    if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
        if (IsOneOf(m_niState, {pb::ModeState_Vs_SelectBattle, pb::ModeState_Vs_SelectRunArea,
                                pb::ModeState_Vs_SelectTimezone, pb::ModeState_Vs_Continue})) {
            m_niSelection = std::max(m_niSelection - 1, 0);
        }
        return;
    }
    if ((words.repeat & DeveloperInput::kPadRight) != 0) {
        // The selection stops at its upper end without wrapping: run areas go from 0 to 9, the
        // other three choices from 0 to 1.
        if (IsOneOf(m_niState,
                    {pb::ModeState_Vs_SelectBattle, pb::ModeState_Vs_SelectTimezone, pb::ModeState_Vs_Continue})) {
            m_niSelection = std::min(m_niSelection + 1, kLastChoice);
        } else if (m_niState == pb::ModeState_Vs_SelectRunArea) {
            m_niSelection = std::min(m_niSelection + 1, kLastRunArea);
        }
        return;
    }
    if ((words.pressed & kKeyToggle) != 0) {
        if (m_niState == pb::ModeState_Vs_Deny) {
            keyChange(pb::ModeState_Vs_Allow);
        } else if (m_niState == pb::ModeState_Vs_Allow) {
            keyChange(pb::ModeState_Vs_Deny);
        }
        return;
    }
    if ((words.pressed & kKeyAdvance) != 0) {
        // The table comes first and covers None as well, where this key starts the sequence by
        // opening SelectBattle.
        if (const Expiry* row = FindRow(kEarlyEnds, m_niState)) {
            keyChange(row->next);
        } else if (m_niState == pb::ModeState_Vs_SelectBattle) {
            keyChange(ChooseBattle(pb::ModeState_Vs_SyncEntry));
        } else if (m_niState == pb::ModeState_Vs_Continue) {
            keyChange(m_niSelection != kSelectionContinue ? pb::ModeState_None : pb::ModeState_Vs_ContinueYes);
        }
        return;
    }
    if ((words.held & kKeyAssist) != 0) {
        if (m_niState == pb::ModeState_Vs_SelectTimezone) {
            m_pManager->SetAssist(true);
        }
        return;
    }
    if ((words.pressed & kKeyChallenger) != 0) {
        if (m_niState == pb::ModeState_Vs_Allow) {
            keyChange(pb::ModeState_Vs_NewChallengerEnd);
        }
        return;
    }
    // Reached only when none of the key groups above was active, so letting go of the assist key
    // clears the flag in the next such frame. A frame in which an earlier group acts leaves the
    // flag as it was.
    if (m_niState == pb::ModeState_Vs_SelectTimezone) {
        m_pManager->SetAssist(false);
    }
}

// The caller names the state for joining a battle that other cabinets are already in: the advance
// key passes SyncEntry, the expiry passes NewChallengerEnd, which leads to SyncEntry one step
// later. With no cabinet in the versus flow, a yes gives Allow, where the walk rests until a key
// moves it on.
int DebugNetManager::Impl::ChooseBattle(int joinState) const {
    if (m_niSelection != kSelectionAllow) {
        return pb::ModeState_Vs_Deny;
    }
    return m_pManager->CountCabinetsInVersusFlow() != 0 ? joinState : pb::ModeState_Vs_Allow;
}

void DebugNetManager::Impl::StepState() {
    const int seconds = SecondsOf(m_niState);
    if (seconds != kNoTimer) {
        // Only a change of state starts the countdown; without this test it would start again in
        // each frame and never run out. After a change by key the two already differ in the same
        // frame, so the countdown starts at once.
        if (m_niPreviousState != m_niState) {
            StartTimer(seconds);
        }
        // At 0 the state counts as expired and falls through to the transitions below. Until then
        // the run area or time zone is sent in each frame, so the manager follows the selection
        // before it is decided.
        if (const int remaining = GetRemainingSeconds(); remaining > 0) {
            m_pManager->SetMenuTimeCount(remaining);
            if (m_niState == pb::ModeState_Vs_SelectRunArea) {
                m_pManager->SetRunArea(m_niSelection);
            } else if (m_niState == pb::ModeState_Vs_SelectTimezone) {
                m_pManager->SetTimezone(m_niSelection);
            }
            return;
        }
    }
    // The state's expiry, or its every frame when it has no countdown.
    if (const Expiry* row = FindRow(kExpiries, m_niState)) {
        if (row->stopsTimer) {
            StopTimer();
        }
        ChangeState(row->next);
        return;
    }
    if (std::ranges::find(kRestingStates, m_niState) != std::end(kRestingStates)) {
        StopTimer();
        m_pManager->SetMenuTimeCount(kNoMenuTime);
        return;
    }
    switch (m_niState) {
    case pb::ModeState_Vs_SelectBattle:
        StopTimer();
        ChangeState(ChooseBattle(pb::ModeState_Vs_NewChallengerEnd));
        // Cleared only after ChooseBattle has read it; the other way round, each expiry would end
        // in Deny.
        m_niSelection = 0;
        break;
    case pb::ModeState_Vs_NewChallengerEnd:
        ChangeState(pb::ModeState_Vs_SyncEntry);
        Sys::Printf(Sys::kLogInfo, " %s: ModeState_Vs_NewChallengerEnd\n", kLogName);
        break;
    case pb::ModeState_Vs_SyncEntry:
        // While the sync flag is set the walk stays in SyncEntry and asks again in the next frame.
        if (!m_pManager->GetSyncFlag()) {
            ChangeState(pb::ModeState_Vs_SelectRunArea);
            m_niSelection = 0;
            Sys::Printf(Sys::kLogInfo, " %s: ModeState_Vs_SyncEntry: join done\n", kLogName);
        }
        break;
    case pb::ModeState_Vs_RaceEnd:
        StopTimer();
        if (!m_pManager->GetSyncFlag()) {
            // The countdown starts here and once more in the next frame, when Continue is seen as
            // a new state. This first start lets the report at the end of Step already show the 10
            // seconds in the frame of the change.
            StartTimer(SecondsOf(pb::ModeState_Vs_Continue));
            ChangeState(pb::ModeState_Vs_Continue);
            m_niSelection = 0;
        } else {
            m_pManager->SetMenuTimeCount(kNoMenuTime);
        }
        break;
    case pb::ModeState_Vs_Continue:
        StopTimer();
        ChangeState(m_niSelection != kSelectionContinue ? pb::ModeState_None : pb::ModeState_Vs_ContinueYes);
        break;
    case pb::ModeState_Vs_ContinueYes:
        StopTimer();
        if (m_pManager->GetSyncFlag()) {
            m_pManager->SetMenuTimeCount(kNoMenuTime);
        } else {
            // With a join count of 1 or less nobody is left to race, so the walk returns to Allow;
            // with 2 or more it goes to SyncEntry, and from there to the choice of the run area.
            ChangeState(m_pManager->GetJoinCount() <= 1 ? pb::ModeState_Vs_Allow : pb::ModeState_Vs_SyncEntry);
        }
        break;
    default:
        break;  // Join, none, and the states beyond the versus sequence are left to the manager.
    }
}

}  // namespace Mode
