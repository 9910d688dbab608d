// The steps of the start-up. One runs in each frame; StartUpStates.cpp says in which order.
#pragma once

#include <ctime>
#include <memory>

#include "APP/Mode/StartUp/StartUpStatus.h"
#include "APP/Mode/StartUp/UpdateClient.h"

namespace Mode {
class NetService;
}

namespace Mode::Checks {

/// Which of its state's successors a step chooses.
enum class Outcome {
    Wait,  ///< The same step again, in the next frame.
    Next,
    Skip,    ///< Past the rest of this check.
    Branch,  ///< To the one other way that this step has.
    Fail,    ///< Run::error says why.
};

/// One run of the start-up.
struct Run : StartUpStatus {
    /// The devices that the operator has left switched on.
    struct Devices {
        bool icCard = true;
        bool vender = true;  ///< With its own reader.
        bool cardPrinter = true;
        bool forceFeedback = true;
        bool touchPanel = true;
    };

    bool IsDrive() const { return role == Role::Drive; }

    /// Both keep the error for the screen. The second also enters it into the error log, for an error that the
    /// failing device has not entered by itself.
    Outcome Fail(const boost::system::error_code& why);
    Outcome RecordAndFail(const boost::system::error_code& why);

    /// The power-on times are kept out of a change of the clock.
    void HoldTimers();
    void ReleaseTimers();

    bool isRepeated = false;  ///< An earlier run has created the devices and the bookkeeping.
    std::shared_ptr<NetService> service;
    std::shared_ptr<UpdateClient> updates;
    boost::system::error_code updateError;

    Devices used;
    bool hasVenderEjected = false;
    bool hasNetworkFailed = false;  ///< The further network checks are skipped, and the cabinet plays offline.
    bool areTimersHeld = false;
    std::time_t terminalTime = 0;  ///< From the terminal's first report.
    bool isRelayNext = false;      ///< Leaves for the relay's mode, not for the warning.
    bool hasEnded = false;
};

/// Enters an E-number into both of the error log's lists, now.
void Record(int number);

/// The two buttons of a prompt.
enum class Choice { None, Left, Right };
Choice GetTouchedChoice();
bool IsPanelPressed(uint32_t key);

// The beginning and the end (CommonSteps.cpp).
Outcome Boot(Run& run);
Outcome ApplySettings(Run& run);
Outcome ClearRole(Run& run);
Outcome DecideRole(Run& run);
Outcome StartBookkeepTimers(Run& run);  ///< Next: a drive. Branch: a terminal. Skip: a relay.
Outcome StoreSettings(Run& run);
Outcome Complete(Run& run);
Outcome Finish(Run& run);
Outcome End(Run& run);
Outcome LogError(Run& run);
Outcome ShowError(Run& run);
Outcome Halt(Run& run);
Outcome Idle(Run& run);

// DeviceChecks.cpp.
Outcome BeginJvio(Run& run);
Outcome WaitJvio(Run& run);
Outcome CheckCoin(Run& run);
Outcome InitDriveDevices(Run& run);
Outcome InitTerminalDevices(Run& run);
Outcome BeginCamera(Run& run);
Outcome CheckCamera(Run& run);
Outcome BeginFfb(Run& run);
Outcome CheckFfb(Run& run);
Outcome BeginIcCard(Run& run);
Outcome CheckIcCard(Run& run);
Outcome BeginVender(Run& run);
Outcome CheckVender(Run& run);  ///< Branch: a card is being ejected.
Outcome WaitVenderEject(Run& run);
Outcome BeginVenderIcCard(Run& run);
Outcome CheckVenderIcCard(Run& run);
Outcome BeginTouch(Run& run);
Outcome CheckTouch(Run& run);

// CardPrinterCheck.cpp.
Outcome BeginCardPrinter(Run& run);
Outcome CheckCardPrinter(Run& run);  ///< Branch: a card is being ejected.
Outcome WaitCardRemoved(Run& run);
Outcome CheckCleaningCount(Run& run);
Outcome AskCleaning(Run& run);
Outcome RunCleaning(Run& run);

// NetworkChecks.cpp.
Outcome BeginClock(Run& run);
Outcome CheckClock(Run& run);
Outcome BeginOnline(Run& run);
Outcome CheckOnline(Run& run);
Outcome CheckGameServer(Run& run);
Outcome WaitGameServer(Run& run);
Outcome BeginDrives(Run& run);
Outcome CheckDrives(Run& run);
Outcome BeginRouter(Run& run);
Outcome CheckRouter(Run& run);

/// For the steps that cannot go on without the local network.
bool HasLocalNetworkFailed();
Outcome FailLocalNetwork(Run& run);
bool IsValidTime(std::time_t time);

// UpdateCheck.cpp.
Outcome BeginUpdate(Run& run);
Outcome CheckUpdate(Run& run);  ///< Next: an update is ready. Branch: one is being downloaded.
Outcome WaitDownload(Run& run);
Outcome ConfirmDriveUpdate(Run& run);
Outcome ConfirmTerminalUpdate(Run& run);
Outcome WaitUpdate(Run& run);
Outcome Reboot(Run& run);

// A drive's link with the terminal (TerminalLinkCheck.cpp).
Outcome BeginEventSync(Run& run);
Outcome SyncEventMode(Run& run);
Outcome WaitTerminalTime(Run& run);
Outcome FinishSetTime(Run& run);

}  // namespace Mode::Checks
