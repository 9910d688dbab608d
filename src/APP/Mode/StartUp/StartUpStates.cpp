/*
 * Holds the order of the start-up as one table and moves through it. A row ties a state to the
 * check that runs in it and to the states that follow its possible outcomes. RunState performs a
 * single step and returns the state for the next frame, while the caller keeps the current state.
 * Both roles share the first rows, then split into a drive and a terminal sequence, and meet again
 * at Complete. Failures are not in the rows: they lead to an error state chosen by role.
 */
#include "APP/Mode/StartUp/StartUpStates.h"

namespace Mode {
namespace {

using Checks::Outcome;
using enum StartUpState;

/// A state's step, and its successor for each outcome that the step can have.
struct Row {
    // Must equal the row's position in the table, because rows are found by index and not by
    // search.
    StartUpState state;
    const char* name;
    // Called once in every frame that the state lasts, so it must return quickly and report Wait
    // while its work is not done.
    Outcome (*step)(Checks::Run&);
    // None marks an outcome that the step must not return. Rows such as Idle and Halt have no
    // successor at all, since their steps are meant to stay.
    StartUpState next = None;
    StartUpState skip = None;
    StartUpState branch = None;
};

// Fills the first two members of a row from one word, so the name in the log always matches the
// enumerator.
#define STATE(state) state, #state

// After the step come the successors for Next, Skip and Branch, in this order. DriveCheckUpdate
// shows all three: an update that is ready leads to DriveConfirmUpdate, nothing to install leads
// to DriveBeginEventSync, and a download in progress leads to DriveWaitDownload. The same check
// can appear in both sequences with different successors, so a check must not assume what follows
// it.
constexpr Row kRows[] = {
    // Both roles begin here.
    {STATE(Boot), Checks::Boot, ApplySettings},
    {STATE(ApplySettings), Checks::ApplySettings, ClearRole},
    {STATE(ClearRole), Checks::ClearRole, DecideRole},
    {STATE(DecideRole), Checks::DecideRole, StartBookkeepTimers},
    {STATE(StartBookkeepTimers), Checks::StartBookkeepTimers, DriveBegin, Finish, TerminalBegin},

    // A drive cabinet.
    {STATE(DriveBegin), Checks::BeginJvio, DriveWaitJvio},
    {STATE(DriveWaitJvio), Checks::WaitJvio, DriveCheckCoin},
    {STATE(DriveCheckCoin), Checks::CheckCoin, DriveInitDevices},
    {STATE(DriveInitDevices), Checks::InitDriveDevices, DriveBeginCamera},
    {STATE(DriveBeginCamera), Checks::BeginCamera, DriveCheckCamera},
    {STATE(DriveCheckCamera), Checks::CheckCamera, DriveBeginFfb},
    {STATE(DriveBeginFfb), Checks::BeginFfb, DriveCheckFfb, DriveBeginIcCard},
    {STATE(DriveCheckFfb), Checks::CheckFfb, DriveBeginIcCard},
    {STATE(DriveBeginIcCard), Checks::BeginIcCard, DriveCheckIcCard, DriveBeginVender},
    {STATE(DriveCheckIcCard), Checks::CheckIcCard, DriveBeginVender},
    {STATE(DriveBeginVender), Checks::BeginVender, DriveCheckVender, DriveBeginIcCard2},
    {STATE(DriveCheckVender), Checks::CheckVender, DriveBeginIcCard2, None, DriveWaitVenderEject},
    {STATE(DriveWaitVenderEject), Checks::WaitVenderEject, DriveBeginIcCard2},
    {STATE(DriveBeginIcCard2), Checks::BeginVenderIcCard, DriveCheckIcCard2, DriveBeginClock},
    {STATE(DriveCheckIcCard2), Checks::CheckVenderIcCard, DriveBeginClock},
    {STATE(DriveBeginClock), Checks::BeginClock, DriveCheckClock},
    {STATE(DriveCheckClock), Checks::CheckClock, DriveBeginOnline},
    {STATE(DriveBeginOnline), Checks::BeginOnline, DriveCheckOnline, DriveBeginUpdate},
    {STATE(DriveCheckOnline), Checks::CheckOnline, DriveBeginUpdate},
    {STATE(DriveBeginUpdate), Checks::BeginUpdate, DriveCheckUpdate, DriveBeginEventSync},
    {STATE(DriveCheckUpdate), Checks::CheckUpdate, DriveConfirmUpdate, DriveBeginEventSync, DriveWaitDownload},
    {STATE(DriveWaitDownload), Checks::WaitDownload, DriveReboot},
    {STATE(DriveConfirmUpdate), Checks::ConfirmDriveUpdate, DriveWaitUpdate},
    {STATE(DriveWaitUpdate), Checks::WaitUpdate, DriveReboot},
    {STATE(DriveReboot), Checks::Reboot, DriveIdle},
    {STATE(DriveIdle), Checks::Idle},
    {STATE(DriveBeginEventSync), Checks::BeginEventSync, DriveSyncEventMode},
    {STATE(DriveSyncEventMode), Checks::SyncEventMode, DriveWaitTerminalTime},
    {STATE(DriveWaitTerminalTime), Checks::WaitTerminalTime, DriveFinishSetTime},
    {STATE(DriveFinishSetTime), Checks::FinishSetTime, DriveCheckGameServer},
    {STATE(DriveCheckGameServer), Checks::CheckGameServer, DriveWaitGameServer, DriveStoreSettings},
    {STATE(DriveWaitGameServer), Checks::WaitGameServer, DriveStoreSettings},
    {STATE(DriveStoreSettings), Checks::StoreSettings, Complete},

    // A terminal. Its network comes first, since the drives wait for it.
    {STATE(TerminalBegin), Checks::BeginJvio, TerminalWaitJvio},
    {STATE(TerminalWaitJvio), Checks::WaitJvio, TerminalCheckCoin},
    {STATE(TerminalCheckCoin), Checks::CheckCoin, TerminalInitDevices},
    {STATE(TerminalInitDevices), Checks::InitTerminalDevices, TerminalBeginClock},
    {STATE(TerminalBeginClock), Checks::BeginClock, TerminalCheckClock},
    {STATE(TerminalCheckClock), Checks::CheckClock, TerminalBeginOnline},
    {STATE(TerminalBeginOnline), Checks::BeginOnline, TerminalCheckOnline, TerminalBeginUpdate},
    {STATE(TerminalCheckOnline), Checks::CheckOnline, TerminalBeginUpdate},
    {STATE(TerminalBeginUpdate), Checks::BeginUpdate, TerminalCheckUpdate, TerminalCheckGameServer},
    {STATE(TerminalCheckUpdate), Checks::CheckUpdate, TerminalConfirmUpdate, TerminalCheckGameServer,
     TerminalWaitDownload},
    {STATE(TerminalWaitDownload), Checks::WaitDownload, TerminalReboot},
    {STATE(TerminalConfirmUpdate), Checks::ConfirmTerminalUpdate, TerminalWaitUpdate, TerminalCheckGameServer},
    {STATE(TerminalWaitUpdate), Checks::WaitUpdate, TerminalReboot},
    {STATE(TerminalReboot), Checks::Reboot, TerminalIdle},
    {STATE(TerminalIdle), Checks::Idle},
    {STATE(TerminalCheckGameServer), Checks::CheckGameServer, TerminalWaitGameServer, TerminalBeginDrives},
    {STATE(TerminalWaitGameServer), Checks::WaitGameServer, TerminalBeginDrives},
    {STATE(TerminalBeginDrives), Checks::BeginDrives, TerminalCheckDrives},
    {STATE(TerminalCheckDrives), Checks::CheckDrives, TerminalBeginRouter, TerminalBeginTouch},
    {STATE(TerminalBeginRouter), Checks::BeginRouter, TerminalCheckRouter},
    {STATE(TerminalCheckRouter), Checks::CheckRouter, TerminalBeginTouch},
    {STATE(TerminalBeginTouch), Checks::BeginTouch, TerminalCheckTouch, TerminalBeginIcCard},
    {STATE(TerminalCheckTouch), Checks::CheckTouch, TerminalBeginIcCard},
    {STATE(TerminalBeginIcCard), Checks::BeginIcCard, TerminalCheckIcCard, TerminalBeginVender},
    {STATE(TerminalCheckIcCard), Checks::CheckIcCard, TerminalBeginVender},
    {STATE(TerminalBeginVender), Checks::BeginVender, TerminalCheckVender, TerminalBeginCardPrinter},
    {STATE(TerminalCheckVender), Checks::CheckVender, TerminalBeginCardPrinter},
    {STATE(TerminalBeginCardPrinter), Checks::BeginCardPrinter, TerminalCheckCardPrinter, TerminalStoreSettings},
    {STATE(TerminalCheckCardPrinter), Checks::CheckCardPrinter, TerminalCheckCleaningCount, None,
     TerminalWaitCardRemoved},
    {STATE(TerminalWaitCardRemoved), Checks::WaitCardRemoved, TerminalCheckCleaningCount},
    {STATE(TerminalCheckCleaningCount), Checks::CheckCleaningCount, TerminalAskCleaning, TerminalStoreSettings},
    {STATE(TerminalAskCleaning), Checks::AskCleaning, TerminalRunCleaning, TerminalStoreSettings},
    {STATE(TerminalRunCleaning), Checks::RunCleaning, TerminalStoreSettings},
    {STATE(TerminalStoreSettings), Checks::StoreSettings, Complete},

    // The end.
    {STATE(Complete), Checks::Complete, Finish},
    {STATE(Finish), Checks::Finish, End},
    {STATE(End), Checks::End},

    // After a failure. Only the test switch leads out.
    {STATE(DriveError), Checks::LogError, ShowError},
    {STATE(TerminalError), Checks::LogError, ShowError},
    {STATE(ShowError), Checks::ShowError, Halt},
    {STATE(Halt), Checks::Halt},
};

#undef STATE

// Evaluated by the compiler. A row that is missing, doubled or out of place shifts the ones behind
// it and is found here.
constexpr bool AreRowsInOrder() {
    for (size_t index = 0; index < std::size(kRows); ++index) {
        if (kRows[index].state != static_cast<StartUpState>(index)) {
            return false;
        }
    }
    return true;
}
// The order alone would also hold for a table that ends too early. Requiring Halt as the last row
// makes sure that the states up to it all have one.
static_assert(AreRowsInOrder() && std::end(kRows)[-1].state == Halt);

// There is no range check. The state must have a row, and None has none, so a step that returned
// an outcome with an empty column would break the lookup in the next frame.
const Row& GetRow(StartUpState state) {
    return kRows[static_cast<size_t>(state)];
}

// A failure before the role is decided, for example in ApplySettings, goes straight to ShowError
// and does not pass through LogError.
StartUpState GetErrorState(StartUpStatus::Role role) {
    switch (role) {
    case StartUpStatus::Role::Drive:
        return DriveError;
    case StartUpStatus::Role::Terminal:
        return TerminalError;
    default:
        return ShowError;
    }
}

}  // namespace

// The text is a literal from the table and stays valid for the whole run. StartUp uses it to name
// a state that does not end.
const char* GetName(StartUpState state) {
    return GetRow(state).name;
}

// A state change takes effect in the next call, so a frame never runs two steps. When a terminal's
// operator declines an update, for instance, ConfirmTerminalUpdate returns Skip, and
// TerminalCheckGameServer first runs one frame later.
StartUpState RunState(StartUpState state, Checks::Run& run) {
    const Row& row = GetRow(state);
    switch (row.step(run)) {
    case Outcome::Wait:
        break;
    case Outcome::Next:
        return row.next;
    case Outcome::Skip:
        return row.skip;
    case Outcome::Branch:
        return row.branch;
    case Outcome::Fail:
        // Read after the step has run, so a role that the step itself has just set already counts.
        return GetErrorState(run.role);
    }
    // Reached for Wait. Getting the same state back is how StartUp recognises a frame without
    // progress and counts it.
    return state;
}

}  // namespace Mode
