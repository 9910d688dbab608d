// The states of the start-up, and the ways between them.
#pragma once

#include "APP/Mode/StartUp/Checks/Checks.h"

namespace Mode {

// Numbers the start-up's steps from Boot at 0 upwards, so a state put in the middle moves the
// number of those after it. The names fall into a shared opening, a Drive group, a Terminal group,
// a shared ending and the error states.
enum class StartUpState {
    None = -1,

    Boot,
    ApplySettings,
    ClearRole,
    DecideRole,
    StartBookkeepTimers,

    DriveBegin,
    DriveWaitJvio,
    DriveCheckCoin,
    DriveInitDevices,
    DriveBeginCamera,
    DriveCheckCamera,
    DriveBeginFfb,
    DriveCheckFfb,
    DriveBeginIcCard,
    DriveCheckIcCard,
    DriveBeginVender,
    DriveCheckVender,
    DriveWaitVenderEject,
    DriveBeginIcCard2,
    DriveCheckIcCard2,
    DriveBeginClock,
    DriveCheckClock,
    DriveBeginOnline,
    DriveCheckOnline,
    DriveBeginUpdate,
    DriveCheckUpdate,
    DriveWaitDownload,
    DriveConfirmUpdate,
    DriveWaitUpdate,
    DriveReboot,
    DriveIdle,
    DriveBeginEventSync,
    DriveSyncEventMode,
    DriveWaitTerminalTime,
    DriveFinishSetTime,
    DriveCheckGameServer,
    DriveWaitGameServer,
    DriveStoreSettings,

    // Not a copy of the Drive order: here the clock, online and update steps come before the IC
    // card and vender steps, while in the Drive group they come after them.
    TerminalBegin,
    TerminalWaitJvio,
    TerminalCheckCoin,
    TerminalInitDevices,
    TerminalBeginClock,
    TerminalCheckClock,
    TerminalBeginOnline,
    TerminalCheckOnline,
    TerminalBeginUpdate,
    TerminalCheckUpdate,
    TerminalWaitDownload,
    TerminalConfirmUpdate,
    TerminalWaitUpdate,
    TerminalReboot,
    TerminalIdle,
    TerminalCheckGameServer,
    TerminalWaitGameServer,
    TerminalBeginDrives,
    TerminalCheckDrives,
    TerminalBeginRouter,
    TerminalCheckRouter,
    TerminalBeginTouch,
    TerminalCheckTouch,
    TerminalBeginIcCard,
    TerminalCheckIcCard,
    TerminalBeginVender,
    TerminalCheckVender,
    TerminalBeginCardPrinter,
    TerminalCheckCardPrinter,
    TerminalWaitCardRemoved,
    TerminalCheckCleaningCount,
    TerminalAskCleaning,
    TerminalRunCleaning,
    TerminalStoreSettings,

    Complete,
    Finish,
    End,

    // These stand after End, so a comparison by order, such as one for states from Complete on,
    // would take in the error states too.
    DriveError,
    TerminalError,
    ShowError,
    Halt,
};

const char* GetName(StartUpState state);

/// Runs the state's step once, and answers the state of the next frame.
StartUpState RunState(StartUpState state, Checks::Run& run);

}  // namespace Mode
