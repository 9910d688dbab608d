// A new version from the maker's network service: its download, the operator's consent, its installation, the reboot.
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Input/TouchInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/StartUp/Checks/Checks.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"

namespace Mode::Checks {
namespace {

using Screen = StartUpStatus::UpdateScreen;
using Sys::Device::GameInput;
using Update = StartUpStatus::Update;

// It is the least time that the download and installation notices stay up, even when the work is
// quicker.
constexpr int kFramesBeforeReboot = 1200;  ///< From the start of the wait, so that its screen can be read.

const VantuStatus& GetMakerStatus() {
    return GameInfo::GetInstance().GetVantuStatus();
}

// Sorts the service's answer into the state's three ways out: Next for a finished download that
// awaits consent, Branch for one that is not finished, Skip when there is nothing to install.
// Authentication is judged first, and updateAvailable is not looked at until it has succeeded.
Outcome LookForUpdate(Run& run) {
    const VantuStatus& maker = GetMakerStatus();
    if (maker.authentication != ESystemState_OK) {
        // An open result is waited for while the client runs. A refusal, or a client that was not
        // started, ends the check as Unchecked, so the start-up goes on.
        if (maker.authentication != ESystemState_NG && run.updates->IsStarted()) {
            return Outcome::Wait;
        }
        run.update = Update::Unchecked;
        return Outcome::Skip;
    }
    if (!maker.updateAvailable) {
        run.update = maker.download == ESystemState_Checking ? Update::NoneWhileBusy : Update::None;
        return Outcome::Skip;
    }
    const bool isDownloaded = maker.download == ESystemState_OK;
    // The notices blink by this counter and AwaitWork measures its minimum time with it, so both
    // begin at zero here.
    run.frames = 0;
    run.update = isDownloaded ? Update::Ready : Update::Downloading;
    run.updateScreen = isDownloaded ? Screen::Ready : Screen::Downloading;
    return isDownloaded ? Outcome::Next : Outcome::Branch;
}

// Shared by the download and the installation. A failure ends the wait at once, whereas success is
// held back until the notice has stood long enough.
Outcome AwaitWork(Run& run, ESystemState work) {
    ++run.frames;
    if (work == ESystemState_NG) {
        Sys::ErrorLog::Put(run.updateError);
        return run.Fail(run.updateError);
    }
    // Work that is done at frame 300 still waits until frames is 1201, the first value above the
    // limit. Work that takes 5000 frames moves on in the frame that reports it.
    if (work != ESystemState_OK || run.frames <= kFramesBeforeReboot) {
        return Outcome::Wait;
    }
    GameInfo::GetInstance().SetTestModeRequestLock(true);
    return Outcome::Next;
}

Outcome ApplyUpdate(Run& run) {
    GameInfo::GetInstance().SetTestModeRequestLock(true);
    // The prompt may have stood for a long time, and its frames must not count towards the time of
    // the Applying notice.
    run.frames = 0;
    run.updateScreen = Screen::Applying;
    run.updates->StartUpdate();
    return Outcome::Next;
}

// The panel's counterpart to the two touch buttons. Enter wins if both switches are pressed.
Choice GetPanelChoice() {
    if (IsPanelPressed(GameInput::kPanelEnter)) {
        return Choice::Left;
    }
    return IsPanelPressed(GameInput::kPanelService) ? Choice::Right : Choice::None;
}

}  // namespace

Outcome BeginUpdate(Run& run) {
    if (Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0 || run.hasNetworkFailed) {
        run.update = run.IsDrive() ? Update::Unchecked : Update::Skipped;
        return Outcome::Skip;
    }
    const bool isChecked = run.service->GetNetworkStatus().checksForUpdates;
    run.update = isChecked ? Update::Checking : Update::Unchecked;
    return isChecked ? Outcome::Next : Outcome::Skip;
}

Outcome CheckUpdate(Run& run) {
    if (run.IsDrive()) {
        return LookForUpdate(run);
    }
    // A terminal also waits for a running network check, and releases the timers in the one frame
    // that leaves this state.
    const Outcome outcome = Sys::Network::IsChecking() ? Outcome::Wait : LookForUpdate(run);
    if (outcome != Outcome::Wait) {
        run.ReleaseTimers();
    }
    return outcome;
}

Outcome WaitDownload(Run& run) {
    run.downloadPercent = GetMakerStatus().downloadPercent;
    return AwaitWork(run, GetMakerStatus().download);
}

Outcome ConfirmDriveUpdate(Run& run) {
    ++run.frames;
    return GameInfo::GetInstance().GetGameInput()->IsCursorSwitch0Trigger() ? ApplyUpdate(run) : Outcome::Wait;
}

Outcome ConfirmTerminalUpdate(Run& run) {
    ++run.frames;
    const auto touch = GameInfo::GetInstance().GetTouchInput();
    touch->SetActive(true);
    // A touch takes precedence: in its frame the panel is not read, even if the touch yields no
    // choice.
    const Choice choice = touch->IsTouchTrigger() ? GetTouchedChoice() : GetPanelChoice();
    if (choice != Choice::Right) {
        return choice == Choice::Left ? ApplyUpdate(run) : Outcome::Wait;
    }
    // The game server does not take an old version.
    run.updateScreen = Screen::Hidden;
    run.update = Update::Skipped;
    // Refusing the update is recorded in the same flag as a failed network, and the start-up
    // continues from there.
    run.hasNetworkFailed = true;
    return Outcome::Skip;
}

Outcome WaitUpdate(Run& run) {
    return AwaitWork(run, GetMakerStatus().update);
}

Outcome Reboot(Run& run) {
    return RebootMachine(*run.updates) ? Outcome::Next : Outcome::Wait;
}

}  // namespace Mode::Checks

namespace Mode {

// False means that nothing has been stopped yet, so the caller can simply try again in the next
// frame, as Reboot does by returning Wait.
bool RebootMachine(UpdateClient& updates, const RebootLog& log) {
    if (Sys::Network::IsChecking()) {
        return false;
    }
    const auto logStep = [](const char* line) {
        if (line != nullptr) {
            Sys::Printf(Sys::kLogInfo, "%s", line);
        }
    };
    // A line is logged before the step it names, so the end of the log tells which step was under
    // way.
    logStep(log.stoppingUpdates);
    updates.Stop();
    logStep(log.stoppingNetwork);
    Sys::Network::Stop();
    updates.Finalize();
    logStep(log.rebooting);
    Sys::Network::Reboot("");
    return true;
}

}  // namespace Mode
