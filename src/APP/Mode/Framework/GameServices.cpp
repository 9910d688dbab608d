/*
 * Brings up the services that outlast a single mode, connects them through function links, steps
 * them once a frame and takes them down in a fixed order. The nested play state is the first
 * member, so it is built before the link and the attract network and destroyed after them; the
 * constructor's body, which needs all three, runs last. Lower layers reach the layouts and the
 * maker service through callbacks set here. Update copies the cabinet's kind into an atomic, which
 * is how other threads learn it without touching the play state.
 */
#include "APP/Mode/Framework/GameServices.h"

#include <atomic>

#include "APP/Device/Devices.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/PlayState/Board/JvsIoBoard.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Layout/Base/LayoutVSManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/MenuUtil/Car/MenuCarLoader.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Mode/CarInfo/EntryCarInfo.h"
#include "APP/Mode/Framework/MakerService.h"
#include "APP/Mode/StartUp/StartUp.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Setting/KTR2_conf.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Frame/FrameCounter.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Time/TimeZone.h"

namespace Mode {
namespace {

/// The place record's answer, for the loading threads.
std::atomic<bool> g_isTerminal = false;

// Handed over as a function, so each call reads the settings as they are then; a zone changed
// later is seen by the next call.
Sys::Utility::TimeZoneChoice GetTimeZoneChoice() {
    const Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    return {.timeZone = settings.mTimeZoneType, .summerTime = settings.mTimeDayLight};
}

/// What the menu scripts read of the link, the ghost competition and the car display. The menu car loader and the
/// wheel's click belong to the drive menu's helpers, which fill them in themselves.
void ConnectScriptLinks() {
    namespace pb = k529::protobuf;
    ScriptLinks& links = ScriptLinks::Get();
    // The car display may not exist. Without one nothing counts as loading, and removing a car
    // does nothing.
    links.isCarLoading = [] {
        CarDispManager* display = CarDispManager::GetInstance();
        return display != nullptr && display->IsLoading();
    };
    links.removeMenuCar = [](int slot) {
        if (CarDispManager* display = CarDispManager::GetInstance()) {
            display->MenuCar_Remove(slot);
        }
    };

    // The link's callbacks fetch the manager on each call and capture nothing, so they add no
    // lasting owner to the shared object.
    links.getModeState = [] { return NetManager::GetInstance()->GetModeState(); };
    links.setModeState = [](int state) { NetManager::GetInstance()->SetModeState(state); };
    links.getVersusCount = [] { return NetManager::GetInstance()->GetVersusCount(); };
    links.getModeStateCount = [](int state) { return NetManager::GetInstance()->CountCabinetsInState(state); };
    links.getCabinetEventState = [](int cabinet) { return NetManager::GetInstance()->GetCabinetEventState(cabinet); };
    // One cabinet at the race's end hides the sign even while others are in the versus flow: two
    // in the flow and none at the end give true, two and one give false.
    links.isBattleSign = [] {
        const auto link = NetManager::GetInstance();
        return link->CountCabinetsInState(pb::ModeState_Vs_RaceEnd) == 0 && link->CountCabinetsInVersusFlow() > 0;
    };
    links.getCabinetModeState = [](int cabinet) -> std::optional<int> {
        const std::shared_ptr<NetManager> link = NetManager::GetInstance();
        const std::vector<pb::Message>& messages = link->GetMessages();
        // The bounds are tested before the index is used: with 4 messages, cabinet 3 is the last
        // that can answer. A message without information must give nullopt too, as protobuf would
        // otherwise return the field's default, which looks like a real state.
        if (cabinet < 0 || static_cast<size_t>(cabinet) >= messages.size() || !messages[cabinet].has_information()) {
            return std::nullopt;
        }
        return messages[cabinet].information().mode_state();
    };

    links.getCompetitionStates = [] {
        const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
        return competition != nullptr ? int{competition->GetCompetitionStates()} : int{kCompetitionNone};
    };
    links.isCompetitionInterval = [] {
        const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
        return competition != nullptr && competition->IsIntervalTime(true);
    };
    // Without a competition manager the car does not count as out: only a competition that exists
    // can report kNotParticipated.
    links.isCarOutOfCompetition = [] {
        const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
        return competition != nullptr &&
               competition->GetCompetitionCarStates() == GhostCompetitionTargetMgr::kNotParticipated;
    };
}

}  // namespace

// GameInfo has to be initialized before its settings, I/O board and links can be set. The links
// let the play state show errors, look up car shapes and read the maker service's status through
// plain callbacks.
GameServices::PlayState::PlayState(const common::Clock& clock) {
    KTR2_conf::Create();
    GameInfo& info = GameInfo::Initialize(clock);
    info.LoadSettings();
    info.SetIoBoard(std::make_unique<JvsIoBoard>());
    info.GetLinks().showError = [](const boost::system::error_code& error) { SetErrorMessage(error); };
    info.GetLinks().getCarShapeInfo = getCarShapeInfo;
    info.GetLinks().getVantuStatus = ReadVantuStatus;
    Sys::Utility::SetTimeZoneSource(GetTimeZoneChoice);
    // Answers false until the first Update has stored the cabinet's kind, on a terminal too.
    Sys::Util::SetTerminalQuery([] { return g_isTerminal.load(); });
    Sys::ErrorLog::Manager::Initialize()->Load();
}

// Runs after the other members are gone. The devices must outlive GameInfo, because its wheel
// still needs the I/O board; KTR2_conf, created first, goes last.
GameServices::PlayState::~PlayState() {
    NetService::Finalize();
    GameInfo::Finalize();  // It holds the wheel, whose motor is switched off through the I/O board.
    Sys::Device::FinalizeDevices();
    Sys::BookKeep::Manager::Finalize();
    StartUp::ForgetEarlierRuns();
    Sys::ErrorLog::Manager::Finalize();
    KTR2_conf::Destroy();
}

GameServices::GameServices(const common::Clock& clock)
    : m_playState(clock), m_pNetManager(NetManager::GetInstance()), m_attractNetwork(clock) {
    NetManager::Connect(GameInfo::GetInstance().GetLinks());
    ConnectScriptLinks();
    InstallMenuCarLinks();
    InstallCarInfoScreen();
    CreateErrorMessage();
    LedManager::Initialize();
    Sys::Utility::ResetFrameCount();
    LoadRequest::Initialize();
    LayoutVSManager::Initialize();
}

// The body runs before any member is destroyed, so the play state and the link still exist here.
// The log is disabled before the network stops, while its manager is still there; ~PlayState
// finalizes it later.
GameServices::~GameServices() {
    LayoutVSManager::Finalize();
    LedManager::Finalize();
    LoadRequest::Finalize();
    DeleteErrorMessage();

    // What fails from here on fails because the game ends.
    Sys::ErrorLog::Manager::GetInstance()->Disable();
    Sys::Network::Stop();
}

void GameServices::UpdateLink() {
    m_pNetManager->Update();
}

void GameServices::Update() {
    Sys::Performance::Start("Device");
    // The devices come first, so that the play state below works with this frame's input.
    Sys::Device::UpdateDevices();
    Sys::Performance::End("Device");

    LoadRequest::GetInstance()->Update();
    Sys::Utility::UpdateManager::Update();
    GameInfo& info = GameInfo::GetInstance();
    info.Update();
    // Copied after info.Update, on the main thread; the loading threads read just this atomic.
    g_isTerminal = info.GetPlaceInfo().kind == CabinetKind::Terminal;
    NetMgr::GetInstance().Update();
    LedManager::Update();
    // Counted last, so that everything stepped above sees the same frame number.
    Sys::Utility::CountFrame();
}

}  // namespace Mode
