// A drive cabinet takes the shop's settings and its clock from the terminal, and does not start without one.
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Batch/ShopSettings.h"
#include "APP/Mode/StartUp/Checks/Checks.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode::Checks {
namespace {

using EventSync = StartUpStatus::EventSync;
using SlotState = SystemInfoRequestData::SlotState;
using Sys::Error::OtherError;

// Makes a drive wait for its shop's terminal, then takes over the terminal's settings and clock.
// SyncEventMode polls until settings with the right software revision and a valid time have come,
// WaitTerminalTime sets the clock from a newer report, and FinishSetTime waits until that is done.
// run.frames counts through all three from BeginEventSync, so they share one span of patience. The
// timers are held from just before the date is set until FinishSetTime, or until Halt if the run
// fails.
constexpr int kPatienceFrames = 3600;
constexpr size_t kTerminal = SystemInfoRequestData::kTerminalSlot;

/// An empty one until the terminal has been heard.
k529::protobuf::Message GetTerminalMessage() {
    // The pointer is kept in a variable so that the link outlives the reference to its messages.
    const std::shared_ptr<NetManager> link = NetManager::GetInstance();
    const auto& messages = link->GetMessages();
    return messages.size() > kTerminal ? messages[kTerminal] : k529::protobuf::Message();
}

bool HasWaitedLong(const Run& run) {
    return run.frames >= kPatienceFrames;
}

// Long waiting is no error: from frame 3600 on a notice is shown, and the drive goes on waiting
// for as long as it takes.
Outcome KeepWaiting(Run& run) {
    if (HasWaitedLong(run)) {
        run.showsTerminalWait = true;
    }
    return Outcome::Wait;
}

Outcome FailLink(Run& run, const boost::system::error_code& error) {
    run.eventSync = EventSync::Error;
    return run.RecordAndFail(error);
}

Outcome TakeSettings(Run& run, const k529::protobuf::BatchSetting& batch) {
    GameInfo& info = GameInfo::GetInstance();
    // The settings are merged before the revision is compared, so they have been taken over even
    // when the run then fails for a mismatch.
    info.SetSettingData(MergeShopSettings(Sys::Setting::GameSetting::GetInstance().Get(), batch));
    NetManager::GetInstance()->UpdateEventSetting();
    Sys::Printf(Sys::kLogInfo, "[StartUp]syncEventMode\n");
    run.showsTerminalWait = false;

    // A terminal that sends no revision is treated like one with a different revision.
    if (!batch.has_software_revision() || batch.software_revision() != Sys::VersionInfo::GetInstance().GetVersion()) {
        run.eventSync = EventSync::RevisionMismatch;
        return run.RecordAndFail(OtherError::RevisionMismatch);
    }
    // Without a time in the message the drive's own clock stands in, and WaitTerminalTime still
    // waits for a real report.
    run.terminalTime = batch.has_sync_time() ? batch.sync_time() : info.GetTime();
    return IsValidTime(run.terminalTime) ? Outcome::Next : FailLink(run, Sys::Error::PcbError::Clock2);
}

Outcome ReadTerminalMessage(Run& run) {
    const k529::protobuf::Message message = GetTerminalMessage();
    // Tested before the settings are looked at, so that half-changed ones are not taken. The
    // notice is shown at once, without the usual patience.
    if (message.batch_setting_state() == GID_BATCH_SETTING) {
        run.showsTerminalWait = true;  // Its operator is still changing the settings.
        return Outcome::Wait;
    }
    return message.has_batch_setting() ? TakeSettings(run, message.batch_setting()) : KeepWaiting(run);
}

Outcome FollowTerminalSlot(Run& run, SlotState state) {
    switch (state) {
    case SlotState::Empty:
    case SlotState::Foreign:
        return KeepWaiting(run);
    case SlotState::Duplicate:
        // A duplicate is given until frame 3600 to disappear and only then becomes an error.
        return HasWaitedLong(run) ? FailLink(run, OtherError::DuplicateTerminal) : Outcome::Wait;
    case SlotState::Present:
        return ReadTerminalMessage(run);
    }
    return FailLink(run, Sys::Error::DebugError::General);
}

}  // namespace

Outcome BeginEventSync(Run& run) {
    run.eventSync = EventSync::Checking;
    run.frames = 0;
    return Outcome::Next;
}

Outcome SyncEventMode(Run& run) {
    ++run.frames;
    if (HasLocalNetworkFailed()) {
        return FailLocalNetwork(run);
    }
    const SystemInfoRequestData network = run.service->GetNetworkStatus();
    if (network.slots.size() <= kTerminal) {
        // Too short a list means the terminal's slot cannot be read yet. After the full patience
        // the network's own error is reported, or a general one if it has none.
        if (!HasWaitedLong(run)) {
            return Outcome::Wait;
        }
        if (!network.error) {
            return FailLink(run, Sys::Error::DebugError::General);
        }
        run.eventSync = EventSync::Error;
        Sys::ErrorLog::Put(network.error);
        return run.Fail(network.error);
    }

    const Outcome outcome = FollowTerminalSlot(run, network.slots[kTerminal].state);
    const size_t ownSlot = GameInfo::GetInstance().GetPlaceInfo().pcbId;
    // Judged last and overrides the outcome above: two drives with the same board ID fail even
    // when the settings have just been taken. The size test keeps an ID beyond the list from being
    // used as an index.
    if (ownSlot < network.slots.size() && network.slots[ownSlot].state == SlotState::Duplicate) {
        run.eventSync = EventSync::Error;
        return run.Fail(OtherError::DuplicateBoardId);
    }
    return outcome;
}

/// The report that was found may be up to a second old; the next one is sent as its second begins.
Outcome WaitTerminalTime(Run& run) {
    ++run.frames;
    if (HasLocalNetworkFailed()) {
        return FailLocalNetwork(run);
    }
    // A copy, because the message it comes from is a temporary that is gone after this line.
    const k529::protobuf::BatchSetting batch = GetTerminalMessage().batch_setting();
    const std::time_t time = batch.sync_time();
    // An unchanged time is still the old report. If 1000 was found before, another 1000 waits and
    // 1001 is taken, close to the start of its second.
    if (Sys::Network::IsChecking() || !batch.has_sync_time() || time == run.terminalTime) {
        return KeepWaiting(run);
    }
    run.showsTerminalWait = false;
    if (!IsValidTime(time)) {
        return FailLink(run, Sys::Error::PcbError::Clock2);
    }
    run.HoldTimers();
    Sys::Printf(Sys::kLogInfo, "[StartUp]get terminal time %d\n", static_cast<int>(time));
    // If the date is refused, this report counts as used up and the timers stay held until a later
    // one succeeds.
    if (!Sys::Network::SetDate(time)) {
        run.terminalTime = time;  // Asks again with the next report.
        return Outcome::Wait;
    }
    return Outcome::Next;
}

Outcome FinishSetTime(Run& run) {
    ++run.frames;
    // The timers must not run again before the new date is in place, or they would count the jump.
    if (Sys::Network::IsChecking()) {
        return Outcome::Wait;
    }
    run.ReleaseTimers();
    // The count includes the wait for the settings, since frames has not been reset since
    // BeginEventSync.
    Sys::Printf(Sys::kLogInfo, "[StartUp]set time finished. frame_count=%d\n", run.frames);
    run.eventSync = EventSync::Good;
    return Outcome::Next;
}

}  // namespace Mode::Checks
