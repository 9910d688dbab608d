// The local network, the clock, the arcade network, the game server, and what a terminal sees of its shop.
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Mode/StartUp/Checks/Checks.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode::Checks {
namespace {

using Check = StartUpStatus::Check;
using SlotState = SystemInfoRequestData::SlotState;
using Sys::VersionInfo;

// Checks the local network and the clock, then the arcade network and the game server, and on a
// terminal the drives and the router. The steps poll GameInfo's NetworkStatus and run.service and
// write what they find into Run. run.hasNetworkFailed ties them together: once set, the online
// steps stop asking, and the cabinet is later put offline. A fault in the local network or the
// clock stops the start-up, whereas one in authentication, server or router is noted and passed.
constexpr int kAloneFrames = 30;  ///< For a second terminal to be heard.
constexpr std::time_t kSecondsPerDay = 24 * 60 * 60;

NetworkStatus& GetStatus() {
    return GameInfo::GetInstance().GetNetworkStatus();
}

bool IsSetOffline() {
    return Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0;
}

/// A terminal must hear itself on the cabinet link, and no other.
Outcome CheckOwnSlot(Run& run) {
    // Copied, so the list cannot change while it is being judged.
    const auto slots = run.service->GetNetworkStatus().slots;
    // A list too short to hold the terminal's slot gives nothing to judge, so the step passes.
    if (slots.size() <= SystemInfoRequestData::kTerminalSlot) {
        return Outcome::Next;
    }
    switch (slots[SystemInfoRequestData::kTerminalSlot].state) {
    case SlotState::Empty:
        // Back to Checking, since an earlier call may have found a foreign terminal and shown
        // Failed.
        run.clock = Check::Checking;
        return Outcome::Wait;
    case SlotState::Present:
        // BeginClock has zeroed the counter: 29 calls wait and the 30th passes, if no duplicate
        // has shown up by then.
        return ++run.frames < kAloneFrames ? Outcome::Wait : Outcome::Next;
    case SlotState::Duplicate:
        run.clock = Check::Failed;
        return run.RecordAndFail(Sys::Error::OtherError::DuplicateTerminal);
    // Shown as failed but still polled, so the start-up recovers when the other terminal goes
    // away.
    case SlotState::Foreign:
        run.clock = Check::Failed;
        return Outcome::Wait;
    }
    // Reached only by a state outside the enumerators.
    run.clock = Check::Failed;
    return run.RecordAndFail(Sys::Error::DebugError::General);
}

/// Keeps the time of day. The start-up stops all the same, so that the operator learns of it.
Outcome CorrectClock(Run& run, std::time_t now) {
    // The date is set through the network module, so it must be idle first; until then nothing has
    // been changed and the step can run again.
    if (Sys::Network::IsChecking()) {
        return Outcome::Wait;
    }
    // Only a drive whose clock is too late takes the latest date. A terminal takes the earliest
    // one even when its clock runs ahead.
    const bool takesLatestDate = run.IsDrive() && now > VersionInfo::GetMaxTime();
    const std::time_t limit = takesLatestDate ? VersionInfo::GetMaxTime() : VersionInfo::GetMinTime();
    // The second remainder brings times before 1970 into range: -1 gives 86399, the last second of
    // a day.
    const std::time_t timeOfDay = (now % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    // Cuts the limit down to the start of its day and adds the time of day. A limit of 1,000,000
    // and a time of day of 60,000 give 950,400 + 60,000 = 1,010,400.
    const std::time_t corrected = limit - limit % kSecondsPerDay + timeOfDay;
    // Held before the date moves, so that the jump is not counted as running time. As the run
    // fails below, Halt releases them.
    run.HoldTimers();
    Sys::Network::SetDate(corrected);

    const boost::system::error_code error = Sys::Error::PcbError::Clock2;
    // Logged under the corrected time, since the clock's own was out of range.
    Sys::ErrorLog::Manager::GetInstance()->Put(error.value(), corrected, Sys::ErrorLog::kBothLists);
    run.clock = Check::Failed;
    return run.Fail(error);
}

// Sets both fields together, so that a server not reached also makes StoreSettings switch to
// offline mode.
void SetServerReached(Run& run, bool isReached) {
    run.gameServer = isReached ? Run::GameServer::Reached : Run::GameServer::Failed;
    run.hasNetworkFailed = !isReached;
}

}  // namespace

bool HasLocalNetworkFailed() {
    return GetStatus().GetStatus(NetworkStatus::kLocalNetwork) == ESystemState_NG;
}

// Also used by the terminal link steps. It marks the clock as failed there too and leaves their
// eventSync line as it is.
Outcome FailLocalNetwork(Run& run) {
    const boost::system::error_code error = run.service->GetNetworkStatus().error;
    Sys::ErrorLog::Put(error);
    run.clock = Check::Failed;
    return run.Fail(error);
}

// Both limits are themselves valid.
bool IsValidTime(std::time_t time) {
    return time >= VersionInfo::GetMinTime() && time <= VersionInfo::GetMaxTime();
}

Outcome BeginClock(Run& run) {
    run.clock = Check::Checking;
    // CheckOwnSlot counts its frames from here.
    run.frames = 0;
    return Outcome::Next;
}

// The time is judged only when the local network is up and, on a terminal, no second terminal has
// been heard. Until then each call starts again from the top.
Outcome CheckClock(Run& run) {
    if (HasLocalNetworkFailed()) {
        return FailLocalNetwork(run);
    }
    if (GetStatus().GetStatus(NetworkStatus::kLocalNetwork) != ESystemState_OK) {
        return Outcome::Wait;
    }
    if (const Outcome outcome = run.IsDrive() ? Outcome::Next : CheckOwnSlot(run); outcome != Outcome::Next) {
        return outcome;
    }
    const std::time_t now = GameInfo::GetInstance().GetTime();
    if (!IsValidTime(now)) {
        return CorrectClock(run, now);
    }
    run.clock = Check::Good;
    return Outcome::Next;
}

Outcome BeginOnline(Run& run) {
    const bool isSkipped = IsSetOffline() || run.hasNetworkFailed;
    run.online = isSkipped ? Run::Online::Skipped : Run::Online::Checking;
    return isSkipped ? Outcome::Skip : Outcome::Next;
}

Outcome CheckOnline(Run& run) {
    switch (GetStatus().GetStatus(NetworkStatus::kAuthentication)) {
    case ESystemState_OK:
        run.online = Run::Online::Good;
        return Outcome::Next;
    // A failure here does not stop the start-up: it is logged, and hasNetworkFailed keeps
    // CheckGameServer from asking the server.
    case ESystemState_NG:
        run.online = Run::Online::Failed;
        run.hasNetworkFailed = true;
        Sys::ErrorLog::Put(run.service->GetNetworkStatus().error);
        return Outcome::Next;
    default:
        return Outcome::Wait;
    }
}

Outcome CheckGameServer(Run& run) {
    if (IsSetOffline() || run.hasNetworkFailed) {
        // The setting takes precedence: a cabinet set offline shows Off even if the network has
        // failed too.
        run.gameServer = IsSetOffline() ? Run::GameServer::Off : Run::GameServer::Failed;
        return Outcome::Skip;
    }
    const ESystemState registration = run.service->IsSystemInfoRequested();
    // There is nothing to wait for if the status is not in offline mode or the registration is
    // done; IsOnline then gives the result.
    if (!GetStatus().GetOfflineMode() || registration == ESystemState_OK) {
        SetServerReached(run, GetStatus().IsOnline());
        return Outcome::Skip;
    }
    run.gameServer = Run::GameServer::Checking;
    // A registration already under way is joined, not sent a second time.
    if (registration == ESystemState_Checking) {
        Sys::Printf(Sys::kLogInfo, "[StartUp]Checking Game Server...\n");
        return Outcome::Next;
    }
    run.service->RegisterSystemInfo();
    // Only a terminal asks for the place list.
    if (!run.IsDrive()) {
        run.service->LoadPlaceList();
    }
    return Outcome::Next;
}

Outcome WaitGameServer(Run& run) {
    const ESystemState registration = run.service->IsSystemInfoRequested();
    if (registration == ESystemState_Checking) {
        return Outcome::Wait;
    }
    // Whatever ends the check other than OK counts as a failure, and the start-up goes on offline.
    SetServerReached(run, registration == ESystemState_OK);
    return Outcome::Next;
}

Outcome BeginDrives(Run& run) {
    // CheckDrives only ever marks drives as present, so the others must start out as absent.
    run.drives.fill(Run::Drive::Absent);
    return Outcome::Next;
}

// Looks once and does not wait: a drive not heard by now stays Absent, and so does one whose slot
// is Duplicate or Foreign.
Outcome CheckDrives(Run& run) {
    const auto slots = run.service->GetNetworkStatus().slots;
    if (slots.size() > SystemInfoRequestData::kTerminalSlot) {
        for (int pcbId = 0; pcbId < Run::kDriveCount; ++pcbId) {
            if (slots[pcbId].state == SlotState::Present) {
                run.drives[pcbId] = Run::Drive::Present;
            }
        }
    }
    // Only the domestic edition's shops have a wireless router.
    return VersionInfo::GetInstance().GetLocale() == VersionInfo::KIND_JP ? Outcome::Next : Outcome::Skip;
}

Outcome BeginRouter(Run& run) {
    run.router = Check::Checking;
    // A busy network would drop the request, and its result would never come.
    if (Sys::Network::IsChecking()) {
        return Outcome::Wait;
    }
    Sys::Network::StartWiFiCheck();
    return Outcome::Next;
}

Outcome CheckRouter(Run& run) {
    switch (run.service->GetNetworkStatus().wiFi) {
    case Sys::Net::CheckState::Passed:
        run.router = Check::Good;
        return Outcome::Next;
    case Sys::Net::CheckState::Failed:
        // Noted for sending only, and the start-up goes on without the router.
        Sys::ErrorLog::Manager::GetInstance()->Put(static_cast<int>(Sys::Error::WiFiError::Connect),
                                                   GameInfo::GetInstance().GetTime(), Sys::ErrorLog::kSend);
        run.router = Check::Failed;
        return Outcome::Next;
    default:
        return Outcome::Wait;
    }
}

}  // namespace Mode::Checks
