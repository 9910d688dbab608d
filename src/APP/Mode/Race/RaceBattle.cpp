/*
 * Runs a versus race between linked cabinets on top of RaceMode. While the race is being made,
 * init(), wait() and ctrl() only note a broken link in m_bAbort; once it is initialized, ctrl()
 * turns that into an exit to the drive menu. Each racing frame takes the others' packets, updates
 * the race and posts its own. m_eExit holds the exit already chosen and keeps a second one from
 * starting, and m_pVersus carries the busy flag that is raised during loading.
 */
#include "APP/Mode/Race/RaceBattle.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
namespace Race = Game::RaceManager;

enum BattlePhase : int { kPhaseIdle, kPhaseOpen, kPhaseLoading, kPhaseReady, kPhaseRace };

constexpr int kTestModeId = kModeTest;
constexpr const char* kAbortLabel = "lbl_init_modeselect_nxt";

bool IsChallengeState(int state) {
    return state == pb::ModeState_Vs_NewChallenger || state == pb::ModeState_Vs_NewChallengerEnd;
}

int GetOwnModeState() {
    return NetManager::GetInstance()->GetModeState();
}

// The base is given a pointer to this table, so it has to outlive the mode.
constexpr RaceMode::Logs kRaceBattleLogs = {
    .create = "MODE CREATE :: [ RaceBattle ]\n",
    .deleted = "MODE DELETE :: [ RaceBattle ]\n",
    .init = "MODE INIT   :: [ RaceBattle ]\n",
    .wait = "MODE WAIT   :: [ RaceBattle ]\n",
    .term = "MODE TERM   :: [ RaceBattle ]\n",
    .exit = "RaceBattle::ctrl():exit mode[%d]\n",
    .exitTest = "RaceBattle::ctrl():exit mode[TESTMODE]\n",
    .callExitTest = "RaceBattle::ctrl():call exit mode[TESTMODE]\n",
    .callExitChallenger = "RaceBattle::ctrl():call exit mode[MENUDRIVE VS]\n",
    .callExitReturn = "RaceBattle::ctrl():call exit mode[RETURN]\n",
    .callExitMenu = "RaceBattle::ctrl():call exit mode[MENUDRIVE]\n",
    .loadingStart = "@--, Mode_RaceBattle Loading Start\n",
    .loadingEnd = "@--, Mode_RaceBattle Loading End\n",
};

}  // namespace

RaceBattle::RaceBattle()
    : RaceMode({.logs = &kRaceBattleLogs,
                .place = "Mode_RaceBattle",
                .console = kRaceConsoleBattle,
                .racingPhase = kPhaseRace}),
      m_pVersus(std::make_unique<VSNetCommon>()) {}

RaceBattle::~RaceBattle() {
    m_pVersus.reset();
}

// Asks for an abort when a connected cabinet has gone into the test mode during an event. With
// three connected and one of them in the test mode, connected is 3 and playing is 2. Both counts
// serve the log alone; the decision rests on testMode and the place's state.
bool RaceBattle::CheckAbortOfEventMode() {
    const PlaceInfo place = GameInfo::GetInstance().GetPlaceInfo();
    if (!place.IsEventMode()) {
        return false;
    }
    std::vector<pb::Message> messages;
    const bool available = Sys::Network::GetLanMessages(messages);
    const std::shared_ptr<NetManager> net = NetManager::GetInstance();
    int connected = 0;
    int playing = 0;
    bool testMode = false;
    for (int cabinet = 0; cabinet < kDriveCabinetCount; ++cabinet) {
        // A state of 0 or less means the cabinet takes no part, so it is not counted.
        if (net->GetCabinetEventState(cabinet) <= 0) {
            continue;
        }
        ++connected;
        // A cabinet beyond the messages received has not been heard: it counts as connected, not as in the test mode.
        if (!available || cabinet >= std::ssize(messages) || !messages[cabinet].has_information()) {
            continue;
        }
        if (messages[cabinet].information().mode() == kTestModeId) {
            testMode = true;
        } else {
            ++playing;
        }
    }
    // Without messages nothing is known of the others, and the race goes on.
    if (!available || !testMode) {
        return false;
    }
    // batchAbort is set once ctrl() has given up an event race over an error, so the same event is
    // not aborted again from here.
    const bool abort = place.mBatchSettingState != GID_BATCH_ATTRACT && !place.batchAbort;
    Sys::Printf(Sys::kLogInfo,
                "@-@-@-@- isAbort[%d]: [tCab.mBatchSettingState, GID_BATCH_ATTRACT] = [%d,%d] !!! -@-@-@-@\n",
                place.batchAbort ? 1 : 0, static_cast<int>(place.mBatchSettingState), 0);
    Sys::Printf(Sys::kLogInfo,
                "@-@-@-@- RaceBattle ::%s Connect isAbort: Other Drive in TestMode [tPlayMax] = [%d] !!! -@-@-@-@\n",
                "CheckAbortOfEventMode", playing);
    Sys::Printf(Sys::kLogInfo, "\t\t tConnectMax = %d, tNM.getEventMode( pcb_id ) -> [%2d,%2d,%2d,%2d:%2d]\n",
                connected, net->GetCabinetEventState(0), net->GetCabinetEventState(1), net->GetCabinetEventState(2),
                net->GetCabinetEventState(3), net->GetCabinetEventState(kTerminalPcbId));
    return abort;
}

// Only notes the abort and closes the guide. Leaving has to wait until ctrl() finds the race
// initialized, and no code here clears m_bAbort again.
void RaceBattle::TestAbort(const char* place) {
    if (!NetManager::GetInstance()->IsMemberLost() && !CheckAbortOfEventMode()) {
        return;
    }
    m_bAbort = true;
    m_display.guide->Close();
    Sys::Printf(Sys::kLogInfo, "RaceBattle::%s Abort! Place is start of Loading. \n", place);
}

// Chooses the exit but does not leave: ctrl() still returns kModeNone in this frame, and a mode is
// returned only through TestExit(). Setting m_eExit keeps later frames from starting the fade
// again.
void RaceBattle::AbortToDriveMenu() {
    LayoutScriptMgr& script = LayoutScriptMgr::GetInstance();
    m_eExit = kModeDriveMenu;
    script.SetNextMode(kModeDriveMenu, kAbortLabel);
    script.SelectStartLabel(false);
    GameInfo::GetInstance().SetVersusContinue(false);
    Sys::Printf(Sys::kLogInfoD, "RaceBattle::ctrl():call exit mode[MENU DRIVE]\n");
    Sys::Fade::StartFade(Sys::Fade::kWhiteOut);
}

void RaceBattle::init() {
    StartRace();
    m_display.loading->Create();
    m_display.guide->Reset();
    m_display.guide->Update();
    // Comes after the guide's reset and update, since an abort closes the guide.
    TestAbort("init");
    // Marks this cabinet busy while it loads, except when a challenge is already under way. ctrl()
    // takes the mark back once the race is on display.
    if (!IsChallengeState(GetOwnModeState())) {
        m_pVersus->SetBusy(true);
    }
    m_phase.Set(kPhaseIdle, 0.0f, 0.0f);
}

bool RaceBattle::wait() {
    TestAbort("wait");
    return RaceMode::wait();
}

bool RaceBattle::HasStartScenePasses() const {
    return true;
}

void RaceBattle::TakeRacePackets(std::span<const pb::Message> messages) {
    const std::span<RacePacket, rk::kMaxCabinets> packets = GameInfo::GetInstance().GetRacePackets();
    const int count = std::min<int>(std::ssize(messages), kDriveCabinetCount);
    for (int cabinet = 0; cabinet < count; ++cabinet) {
        const pb::Message& message = messages[cabinet];
        // A message without a packet, or with one of another size, leaves that cabinet's last
        // packet in place. The size test also keeps the copy within the packet's bytes.
        if (message.has_race_packet() && message.race_packet().size() == RacePacket::kSize) {
            std::memcpy(packets[cabinet].bytes.data(), message.race_packet().data(), RacePacket::kSize);
        }
    }
}

// The order matters: the update works on the packets just received, and the packet posted is the
// own one as it stands after that update.
void RaceBattle::ExchangePackets() {
    TakeRacePackets(NetManager::GetInstance()->GetMessages());
    Race::Update();
    pb::Message own;
    const RacePacket& packet = GameInfo::GetInstance().GetOwnRacePacket();
    own.set_race_packet(packet.bytes.data(), RacePacket::kSize);
    Sys::Network::PostMessage(own);
}

ModeId RaceBattle::ctrl() {
    // The race is made only once the loading screen has stood for its first half second.
    const bool initialized = Race::GetInstance() != nullptr && Race::IsInitalized();
    if (!initialized) {
        TestAbort("ctrl");
    }
    if (const ModeId exit = TestExit(); exit != kModeNone) {
        return exit;
    }
    if (initialized) {
        RequestTestMode();
        const bool broken = m_bAbort || NetManager::GetInstance()->IsMemberLost() || CheckAbortOfEventMode();
        // The broken state lasts for many frames, but the exit is chosen only once.
        if (broken && m_eExit == kModeNone) {
            if (m_bAbort) {
                m_display.guide->Close();
            }
            AbortToDriveMenu();
        }
        RequestChallenger();
    }
    // Until the phase step lets the frame through, nothing below runs: no packets, no error exit
    // and no frame count.
    if (!StepPhase()) {
        return kModeNone;
    }
    if (m_eExit == kModeNone && IsErrorMessageDisp()) {
        GameInfo& game = GameInfo::GetInstance();
        PlaceInfo place = game.GetPlaceInfo();
        if (place.IsEventMode()) {
            Sys::Printf(Sys::kLogInfo,
                        "@-@-@-@- RaceBattle :: ctrl() -> [tCab.mBatchSettingState, GID_BATCH_ATTRACT] = [%d,%d] !!! "
                        "-@-@-@-@\n",
                        static_cast<int>(place.mBatchSettingState), 0);
            // Marks the event as given up, so CheckAbortOfEventMode() no longer asks for an abort
            // over the same event.
            place.mBatchSettingState = GID_BATCH_ATTRACT;
            place.batchAbort = true;
            game.SetPlaceInfo(place);
        }
        AbortToDriveMenu();
        Race::StopSeqExec();
        return kModeNone;
    }
    // Stands before the test of m_eExit, so the other cabinets go on getting packets while this
    // one fades out.
    ExchangePackets();
    if (m_eExit != kModeNone) {
        return kModeNone;
    }
    // When the display step returns true the frame ends here, and m_niRaceFrame does not count it.
    if (Race::IsDisp() && Race::GetSceneType() != ::RaceManager::kSceneWaiting && StepRaceDisplay()) {
        return kModeNone;
    }
    if (m_display.loading->GetSceneInOut() == RaceLoadingScreen::kShown) {
        m_display.loading->Update();
    }
    if (Race::IsDisp() && !IsChallengeState(GetOwnModeState())) {
        m_pVersus->SetBusy(false);
    }
    m_display.guide->Update();
    // The race leaves the waiting scene only when it is on display under the race camera, no debug
    // camera is on and the versus link has finished loading. Until then the same test is made
    // every frame.
    if (Race::IsDisp() && Game::SceneManager::GetCameraMode() == Game::SceneManager::kRaceCamera &&
        Race::GetSceneType() == ::RaceManager::kSceneWaiting &&
        Game::SceneManager::GetDebugCameraKind() == Game::SceneManager::kDebugCameraOff &&
        !m_pVersus->IsLoadingState()) {
        Race::SetSceneType(::RaceManager::kSceneStart);
    }
    ++m_niRaceFrame;
    return kModeNone;
}

void RaceBattle::draw() {
    if (!m_phase.Is(m_traits.racingPhase)) {
        m_display.loading->Draw();
        return;
    }
    // The waiting scene draws the bare race; DrawRace() takes over once the scene has moved on.
    if (Race::GetSceneType() == ::RaceManager::kSceneWaiting) {
        Race::Draw();
    } else {
        DrawRace();
    }
    // Drawn last, so the loading screen covers the race for as long as it is shown.
    if (m_display.loading->GetSceneInOut() == RaceLoadingScreen::kShown) {
        m_display.loading->Draw();
    }
}

}  // namespace Mode
