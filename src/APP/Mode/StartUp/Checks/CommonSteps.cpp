// The steps before and after the checks: settings, role, bookkeeping, the hand-over and the error screen.
#include <algorithm>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/Attract/Network/AttractMenuNetwork.h"
#include "APP/Mode/StartUp/Checks/Checks.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Setting/KTR2_conf.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/File/FilePackX.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "platform/Site/SiteSettings.h"

namespace Mode::Checks {
namespace {

namespace BookKeep = Sys::BookKeep;
using Role = StartUpStatus::Role;
using Sys::Device::IcCard;
using Sys::Setting::SettingData;

// Frames the checks of a cabinet's start-up with the steps that prepare and end it. A step works
// on the shared Run and answers with an Outcome: Wait asks to be called again, while Next, Skip
// and Branch steer what follows. ApplySettings copies the settings into GameInfo and run.used,
// then DecideRole reads the role from the serial number and sets the network options that must
// stand before StartBookkeepTimers starts the network. On a repeated run the bookkeeping files are
// not opened again and the all-time timers are not started again.
constexpr size_t kSerialLength = 12;
// Counted from zero, so it is the sixth character: a serial of 000001000000 has '1' there and
// makes the cabinet a terminal.
constexpr size_t kRoleDigit = 5;
// The calibrated value that means no offset. StoreSettings subtracts it, so a calibration of 520
// gives a handle offset of 9 and one of 500 gives -11.
constexpr int kMotorCenter = 511;
constexpr std::chrono::hours kJapanOffset(9);

SettingData GetSettings() {
    return Sys::Setting::GameSetting::GetInstance().Get();
}

// Changes a copy of the record and puts it back, so credit fields not named here keep their
// values. It runs in ApplySettings and again in StoreSettings, which reads the settings afresh, so
// a price changed in between still reaches GameInfo.
void StorePrices(const SettingData& settings) {
    GameInfo& info = GameInfo::GetInstance();
    CreditRecord credits = info.GetEventSetting();
    credits.freePlay = settings.mFreePlay != 0;
    credits.gameCost = settings.mGameCost;
    credits.continueCost = settings.mContinueCost;
    credits.cardCost = settings.mBuyCardCost;
    credits.fullCourseCost = settings.mFullCourseCost;
    credits.coinChute = settings.mCoinChute;
    info.SetEventSetting(credits);
}

// Keeps GameInfo and run.used in agreement on the reader; set both through here. It also marks the
// cabinet as started, whichever way the reader is set.
void UseIcCard(Run& run, bool isUsed) {
    GameInfo& info = GameInfo::GetInstance();
    CabinetSetting cabinet = info.GetCabinetSetting();
    cabinet.started = true;
    cabinet.mIcCardRw = isUsed;
    info.SetCabinetSetting(cabinet);
    run.used.icCard = isUsed;
}

// Length and digits are tested before the role digit is read, so the index is within the string.
// An empty serial, a short one or one with a letter gives Invalid.
Role GetRole(const std::string& serial) {
    const auto isDigit = [](char character) { return character >= '0' && character <= '9'; };
    if (serial.size() != kSerialLength || !std::ranges::all_of(serial, isDigit)) {
        return Role::Invalid;
    }
    switch (serial[kRoleDigit]) {
    case '0':
        return Role::Drive;
    case '1':
        return Role::Terminal;
    case '9':
        return Role::Relay;
    // The digits 2 to 8 name no role.
    default:
        return Role::Invalid;
    }
}

// Japan has a fixed offset and ignores both settings. Elsewhere the two table entries are simply
// added: 5 h 30 min with a summer hour gives 6 h 30 min, or 23400 seconds. An offset of minus
// three and a half hours therefore needs -3 and -30 in its entry.
std::chrono::seconds GetTimeZoneOffset(const SettingData& settings) {
    if (Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP) {
        return kJapanOffset;
    }
    const auto& zone = GameInfo::GetTimeZoneEntry(settings.mTimeZoneType);
    const auto& summer = GameInfo::GetSummerTimeEntry(settings.mTimeDayLight);
    return std::chrono::hours(zone.hours + summer.hours) + std::chrono::minutes(zone.minutes + summer.minutes);
}

// Must follow ApplySettings, which stores the board ID from the settings: a terminal's is replaced
// here by its fixed one. For a relay or an invalid serial the serial is stored, but kind and board
// ID stay as they were.
void StorePlace(const std::string& serial, Role role) {
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.serial = serial;
    if (role == Role::Drive) {
        place.kind = CabinetKind::Drive;
    } else if (role == Role::Terminal) {
        place.kind = CabinetKind::Terminal;
        place.pcbId = kTerminalPcbId;
    }
    info.SetPlaceInfo(place);
}

// Reads the board ID back from GameInfo, so StorePlace has to run first.
void PrepareNetwork(const Run& run) {
    const GameInfo& info = GameInfo::GetInstance();
    const SettingData settings = GetSettings();
    Sys::Network::SetRegion(KTR2_conf::GetRegion());
    Sys::Network::SetSelfPcbId(info.GetPlaceInfo().pcbId);
    Sys::Network::SetTimeZoneOffset(static_cast<int>(GetTimeZoneOffset(settings).count()));
    // The proxy is started only on a repeated run that is already online. Otherwise the offline
    // switch is passed on from the settings, in both directions.
    if (run.isRepeated && info.GetNetworkStatus().IsOnline()) {
        Sys::Network::StartProxy();
    } else {
        Sys::Network::SetOffline(settings.mOfflineMode != 0);
    }
}

// A relay has no power-on counter of its own and starts the system timer alone. The books must
// have been loaded before this.
void StartAllTimeTimers(Role role) {
    const auto books = BookKeep::Manager::GetInstance();
    if (role == Role::Drive) {
        books->StartTimer(BookKeep::kDriveOpe, BookKeep::Ope::kPowerOnTime);
        Sys::Printf(Sys::kLogInfo, "[StartUp]Start Bookkeep Drive TotalAllTime\n");
    } else if (role == Role::Terminal) {
        books->StartTimer(BookKeep::kTTOpe, BookKeep::Ope::kPowerOnTime);
        Sys::Printf(Sys::kLogInfo, "[StartUp]Start Bookkeep Terminal TotalAllTime\n");
    }
    books->StartTimer(BookKeep::kSystem, BookKeep::System::kTimer);
}

/// By now the settings, the error log and the bookkeeping have been read. A record whose copies are all damaged has
/// been started afresh: the operator must hear of it, since its counts or history are gone.
void ReportLostRecords(Run& run) {
    const std::vector<Sys::Utility::FileName> lost = Sys::Utility::FilePackX::TakeLostFiles();
    for (const Sys::Utility::FileName& path : lost) {
        Sys::Printf(Sys::kLogError, "[StartUp]%s is lost: every copy is damaged\n", path.c_str());
    }
    // However many files are lost, one error is recorded; the log lines above name each file. The
    // run is not failed, so the start-up goes on with the fresh records.
    if (!lost.empty()) {
        run.savedRecords = Run::Check::Failed;
        Record(static_cast<int>(Sys::Error::OtherError::SaveDataLost));
    }
}

/// False while the reader is too busy to be asked.
bool SwitchReaderLampOff() {
    // A reader in error counts as done. Otherwise Complete would wait for a lamp that cannot be
    // switched.
    if (IcCard::IsError(IcCard::kPlayer)) {
        return true;
    }
    if (IcCard::IsBusy(IcCard::kPlayer)) {
        return false;
    }
    // Enabled just for this request, so that the lamp also goes out where the settings leave the
    // reader off. The former state is put back right after.
    const bool wasEnabled = IcCard::SetEnable(IcCard::kPlayer, true);
    IcCard::ReqLed(IcCard::kPlayer, IcCard::kLedOff);
    IcCard::SetEnable(IcCard::kPlayer, wasEnabled);
    return true;
}

}  // namespace

Outcome Boot(Run& run) {
    // Without a sound manager the volumes are left alone and the boot goes on.
    if (SoundManager* sound = SoundManager::GetInstance()) {
        const SettingData settings = GetSettings();
        sound->SetVolumeGame(settings.mGameVol);
        sound->SetVolumeAttract(settings.mAttractVol);
    }
    if (run.isRepeated) {
        GameInfo& info = GameInfo::GetInstance();
        // DecideRole has not run yet in this pass, so the kind of cabinet is the one stored by the
        // pass before.
        const bool isDrive = info.GetPlaceInfo().kind == CabinetKind::Drive;
        // Coins are let in on a drive and locked out on a terminal.
        info.SetCoinLock(!isDrive);
        if (const auto wheel = info.GetFFBEffect(); isDrive && wheel) {
            wheel->TorqueOff(false);
        }
    }
    // Stands until ApplySettings tells a first run from a repeated one.
    run.bootKind = Run::BootKind::Checking;
    run.warning = Run::Warning::Starting;
    run.spinner = 0;
    return Outcome::Next;
}

// Must run before DecideRole, which needs the board ID in GameInfo and may replace it for a
// terminal. What is in use goes both to run.used, which the device steps read, and to GameInfo.
Outcome ApplySettings(Run& run) {
    run.bootKind = run.isRepeated ? Run::BootKind::Repeated : Run::BootKind::First;
    GameInfo& info = GameInfo::GetInstance();
    const SettingData settings = GetSettings();

    PlaceInfo place = info.GetPlaceInfo();
    place.pcbId = settings.mPcbId;
    info.SetPlaceInfo(place);
    StorePrices(settings);

    UseIcCard(run, settings.mIcCardRw != 0);
    run.used.vender = settings.mIcCardVender != 0;
    run.used.cardPrinter = settings.mMgCardRw != 0;
    run.used.forceFeedback = settings.mForceFeedback != 0;
    run.used.touchPanel = settings.mTouchPanel != 0;
    info.SetIcCardVenderSetting(run.used.vender);
    info.SetMgCardSetting(run.used.cardPrinter);
    info.SetForceFeedbackSetting(run.used.forceFeedback);
    info.SetTouchPanelSetting(run.used.touchPanel);

    // This only switches offline mode on. StoreSettings later sets it either way, when it is also
    // known whether a network check has failed.
    if (settings.mOfflineMode != 0) {
        info.GetNetworkStatus().SetOfflineMode(true);
    }
    return Outcome::Next;
}

// Relay is a placeholder until DecideRole; a step placed between the two must not rely on the
// role.
Outcome ClearRole(Run& run) {
    run.role = Role::Relay;
    return Outcome::Next;
}

Outcome DecideRole(Run& run) {
    const std::string serial = platform::SiteSetting("board.serial");
    run.role = GetRole(serial);
    // Only logged here. StartBookkeepTimers fails the run for it, after the books have been
    // loaded.
    if (run.role == Role::Invalid) {
        Sys::Printf(Sys::kLogError, "[StartUp]board.serial \"%s\" in %s names no role\n", serial.c_str(),
                    platform::kSiteSettingsFile);
    }
    StorePlace(serial, run.role);
    if (!run.isRepeated) {
        // Compares by the order of the Role enumerators, so moving one of them changes what the
        // bookkeeping is told. A repeated run goes on with the manager made in the first.
        BookKeep::Manager::Initialize(run.role >= Role::Terminal)->OpenFiles();
    }
    PrepareNetwork(run);
    LedManager::Start();
    return Outcome::Next;
}

Outcome StartBookkeepTimers(Run& run) {
    // Nothing below runs until the load is complete, so the reports and timers are not repeated
    // while waiting.
    if (!BookKeep::Manager::GetInstance()->Load()) {
        return Outcome::Wait;
    }
    // Comes before the role is judged, so that lost records are reported even when the serial
    // number is bad.
    ReportLostRecords(run);
    if (run.role == Role::Invalid) {
        return run.RecordAndFail(Sys::Error::DebugError::General);
    }
    if (!run.isRepeated) {
        StartAllTimeTimers(run.role);
    }
    Sys::Network::Start(GameInfo::GetInstance().GetPlaceInfo().serial.c_str());
    // A relay needs no card reader: it is switched off whatever the settings say, and the device
    // checks are passed over.
    if (run.role == Role::Relay) {
        UseIcCard(run, false);
        return Outcome::Skip;
    }
    // Drives and terminals part ways here: a drive goes on with the next step, a terminal takes
    // the branch.
    return run.IsDrive() ? Outcome::Next : Outcome::Branch;
}

Outcome StoreSettings(Run& run) {
    GameInfo& info = GameInfo::GetInstance();
    const SettingData settings = GetSettings();
    StorePrices(settings);

    PlaceInfo place = info.GetPlaceInfo();
    place.winsAndRemains = settings.mWinsAndRemains != 0;
    place.batchAbort = false;
    // While an event is on, the flag keeps its value; it is cleared only with the event mode off.
    if (settings.mEventMode == Sys::Setting::kEventOff) {
        place.eventCounted = false;
    }
    info.SetPlaceInfo(place);

    info.SetCloseTimes(settings);
    // A network check that failed during this start-up puts the cabinet offline just as the
    // setting does.
    info.GetNetworkStatus().SetOfflineMode(settings.mOfflineMode != 0 || run.hasNetworkFailed);
    AttractMenuNetwork().Restart();
    if (run.IsDrive()) {
        Sys::Device::ForceFeedBack::SetHandleOffset(settings.mCalibMotorCenter - kMotorCenter);
    }
    return Outcome::Next;
}

Outcome Complete(Run&) {
    // The network is waited for first, so that the lamp is asked for only once.
    if (Sys::Network::IsChecking() || !SwitchReaderLampOff()) {
        return Outcome::Wait;
    }
    // Reached only in the call that finds both conditions met, so NTP is asked for once.
    Sys::Network::StartNtp();
    return Outcome::Next;
}

// A drive or terminal just hides the spinner. A relay stays until the network is idle and then
// sets isRelayNext for the hand-over.
Outcome Finish(Run& run) {
    if (run.role != Role::Relay) {
        run.spinner = Run::kSpinnerHidden;
        return Outcome::Next;
    }
    if (Sys::Network::IsChecking()) {
        return Outcome::Wait;
    }
    run.isRelayNext = true;
    return Outcome::Next;
}

// Answers Wait even after setting the flag, so the sequence stays here and does not run past its
// last step.
Outcome End(Run& run) {
    run.hasEnded = true;
    return Outcome::Wait;
}

// There are only two texts: a run for which IsDrive is false is logged as a terminal, whatever its
// role.
Outcome LogError(Run& run) {
    Sys::Printf(Sys::kLogError, run.IsDrive() ? "[StartUp]DriveError\n" : "[StartUp]TerminalError\n");
    return Outcome::Next;
}

// Reads run.error, so it belongs after the step that failed the run.
Outcome ShowError(Run& run) {
    Sys::Printf(Sys::kLogError, "[StartUp]Code %d(%s)\n", run.error.value(), run.error.message().c_str());
    SetErrorMessage(run.error);
    return Outcome::Next;
}

// A clock correction holds the timers and then fails the run, so no later check releases them.
// That is done here, once the network has finished; the step itself never ends.
Outcome Halt(Run& run) {
    if (run.areTimersHeld && !Sys::Network::IsChecking()) {
        run.ReleaseTimers();
    }
    return Outcome::Wait;
}

Outcome Idle(Run&) {
    return Outcome::Wait;
}

}  // namespace Mode::Checks
