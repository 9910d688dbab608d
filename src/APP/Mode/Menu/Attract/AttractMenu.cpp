/*
 * Runs the attract mode of both cabinet kinds, with m_bTerminal choosing the variant. The
 * "attract" flow script drives it: its run command creates the sub-menu, which CtrlUpdate then
 * steps until it names a mode. That answer is kept while the sub-menu is ended and the script runs
 * out, and CreateMode then turns it into the mode that ctrl returns. The base also keeps the place
 * status, the bookkeeping, the volume and the download permission in step with the attract's start
 * and end.
 */
#include "APP/Mode/Menu/Attract/AttractMenu.h"

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Attract/Network/AttractMenuNetwork.h"
#include "APP/Mode/Menu/Attract/AttractInfo.h"
#include "APP/Mode/Menu/Attract/MenuAttract.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/TakeOverCompletion.h"

namespace Mode {
namespace {

constexpr const char* kFlowScript = "attract";
constexpr const char* kRunName = "FM_ATTRACT";
constexpr int kRegionFont = 2;
constexpr int kAttractVolume = 0;
constexpr int kGameVolume = 1;
constexpr uint32_t kStatsAfterHours = 11;  ///< Of the System timer: the statistics go to the server twice a day.

// Only the Japanese region needs the extra font; elsewhere init starts no load and wait returns at
// once.
bool NeedsRegionFont() {
    return Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
}

void SetVolumeMode(int mode) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetVolumeMode(mode);
    }
}

}  // namespace

AttractMenuBase::AttractMenuBase(bool terminal) : m_bTerminal(terminal) {
    if (m_bTerminal) {
        // A take-over that a cut or a failed answer has left is completed while the terminal waits for players.
        tlayout::TakeOverCompletion::Start();
    }
    InitMenuLayoutText();
    // The commands must be known to the flow before CreateMode loads the script that uses them.
    RegistFlowCommands();
}

// CtrlUpdate normally ends the sub-menu. This covers a mode destroyed while one still lives, and
// calls its term while m_cmnMenu, whose address it was given, still exists.
AttractMenuBase::~AttractMenuBase() {
    if (m_pSubMenu != nullptr) {
        m_pSubMenu->term();
        m_pSubMenu.reset();
    }
}

// ---- Commands

void AttractMenuBase::RegistFlowCommands() {
    LayoutScript& flow = *m_pFlow;
    flow.addCammand("init", [this](LAYOUTSCRIPT_CommandArg* line) {
        if (std::string_view(line->args[0]) != "menu") {
            return false;
        }
        StartMenuScene(false);
        RegistMenuCommands(nullptr);
        return true;
    });
    flow.addCammand("run", [this](LAYOUTSCRIPT_CommandArg* line) { return RunSubMode(*line); });
    flow.addCammand("ldScript",
                    [this](LAYOUTSCRIPT_CommandArg* line) { return m_scriptLoad.Run(*m_pMenu, line->args[0]); });
    const int endScriptMode = m_bTerminal ? kModeTerminalAttract : LayoutScriptMgr::kNoNextMode;
    ScriptHost::RegistFlowBasics(flow, *m_pMenu, endScriptMode, m_bTerminal ? "AttractMenuTerminal" : "AttractMenu");
    flow.addCammand("setNextMode", [this](LAYOUTSCRIPT_CommandArg* line) {
        const std::string_view name = line->args[0];
        // Each cabinet kind accepts only the name of its own menu: a terminal that reads
        // "GAME_MODE_MENU_DRIVE" sets kModeNone. The script ends either way.
        const bool known = name == (m_bTerminal ? "GAME_MODE_MENU_TERMINAL" : "GAME_MODE_MENU_DRIVE");
        const ModeId mode = m_bTerminal ? kModeTerminal : kModeDriveMenu;
        LayoutScriptMgr::GetInstance().SetNextMode(known ? mode : kModeNone, line->args[1], line->args[2]);
        line->script->EndScript();
        return false;
    });
}

// Called when the sub-menu is created and again when it begins to end. A terminal also registers
// the two faders.
void AttractMenuBase::RegistCommonLayers() {
    if (m_bTerminal) {
        m_cmnMenu.RegistLayers({{MenuDComMenu::kFader1, LayoutLayerMgr::kFade1},
                                {MenuDComMenu::kFader2, LayoutLayerMgr::kFade2},
                                {MenuDComMenu::kBackground, LayoutLayerMgr::kBG},
                                {MenuDComMenu::kCover, LayoutLayerMgr::kUser1},
                                {MenuDComMenu::kCredit, LayoutLayerMgr::kCoin}});
    } else {
        m_cmnMenu.RegistLayers({{MenuDComMenu::kBackground, LayoutLayerMgr::kBG},
                                {MenuDComMenu::kCover, LayoutLayerMgr::kUser1},
                                {MenuDComMenu::kCredit, LayoutLayerMgr::kCoin}});
    }
}

// The script repeats this command until it returns true. The first call creates the sub-menu,
// later ones return false while it lives, and the call after CtrlUpdate has released it returns
// true and clears m_niRunState, so that another run starts afresh.
bool AttractMenuBase::RunSubMode(LAYOUTSCRIPT_CommandArg& line) {
    if (std::string_view(line.args[0]) != kRunName) {
        Sys::Printf(Sys::kLogInfoD, "game_flow cmd[run]:[%s] is no run name.\n", line.args[0]);
        return false;
    }
    if (m_niRunState == 0) {
        RegistCommonLayers();
        m_niSceneKind = kSceneMenu;
        m_niCommonMenuReset = 0;
        if (m_bTerminal) {
            m_pSubMenu = std::make_unique<MenuAttractTerminal>(&m_cmnMenu);
        } else {
            m_pSubMenu = std::make_unique<MenuAttract>(&m_cmnMenu);
        }
        m_pSubMenu->init();
        // The sub-menu begins in the waiting state: its ctrl is not called until its own wait has
        // returned true.
        m_niChangeState = eChangeMode_Wait;
        m_niRunState = 1;
        return false;
    }
    if (m_pSubMenu != nullptr) {
        return false;
    }
    m_niRunState = 0;
    return true;
}

// ---- The mode

void AttractMenuBase::init() {
    auto guard = m_bTerminal ? std::make_unique<TextureBankGuard>(std::vector<int>{92, 90, 91, 92, 99})
                             : std::make_unique<TextureBankGuard>();
    m_guard = std::move(guard);
    m_pNetwork = std::make_unique<AttractMenuNetwork>();
    NetService::GetInstance()->updateFileList();
    LedManager::SetModeBrighten();
    if (!m_bTerminal) {
        UpdatePlaceStatus();
        GameInfo::GetInstance().SetCoinLock(false);
    }
    SaveBookKeeping();
    SetVolumeMode(kAttractVolume);
    Sys::Vantu::Manager::SetDownloadEnable(true);
    if (!m_bTerminal) {
        GameInfo& info = GameInfo::GetInstance();
        // The setting asks for event mode but the place is not in it, so free play is switched off
        // and credits are needed. The record is a copy, changed in one field and written back,
        // which keeps the others.
        if (!info.GetPlaceInfo().IsEventMode() && Sys::Setting::GameSetting::GetInstance().Get().mEventMode == 1) {
            Sys::Printf(Sys::kLogInfo, "AttractMenu::init() EventModeNoEnter : FreePlay : EnterCoinCredit!!!!! \n");
            CreditRecord credits = info.GetEventSetting();
            credits.freePlay = false;
            info.SetEventSetting(credits);
        }
    }
    AttractInfo::Get().Start(m_bTerminal ? AttractInfo::kTerminal : AttractInfo::kDrive);
    // This only begins the load; m_bFontLoading makes wait hold the mode back until the font is
    // there.
    if (!m_bTerminal && !Sys::Font::IsLoaded(kRegionFont) && NeedsRegionFont()) {
        Sys::Font::Load(kRegionFont);
        Sys::Font::Update();
        m_bFontLoading = true;
    }
}

void AttractMenuBase::SaveBookKeeping() {
    const auto books = Sys::BookKeep::Manager::GetInstance();
    if (books == nullptr) {
        return;
    }
    books->Save(m_bTerminal ? Sys::BookKeep::kTTOpe : Sys::BookKeep::kDriveOpe);
    // The timer is stopped before it is read, so that the hours tested below no longer change.
    books->StopTimer(Sys::BookKeep::kSystem, 0, true, false, true);
    const bool offline = GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode();
    const BookKeepTime timer = books->GetItem(Sys::BookKeep::kSystem, 0).GetTime(Sys::BookKeep::kSinceClear);
    // The test is strict: at 11 hours nothing is sent, at 12 the statistics go out. While offline
    // the timer is neither sent nor cleared, so 30 hours gathered offline go out in one piece at
    // the first attract that is online again.
    if (!offline && timer.hours > kStatsAfterHours) {
        NetService::GetInstance()->RegisterSystemStats(static_cast<uint32_t>(timer.GetSeconds()));
        books->Clear(Sys::BookKeep::kSystem, 0, Sys::BookKeep::kBothSpans);
    }
    // Saved after the possible clear, so that hours already sent are not loaded again and counted
    // twice.
    books->Save(Sys::BookKeep::kSystem);
}

bool AttractMenuBase::wait() {
    if (!m_bFontLoading || !Sys::Font::IsLoading(kRegionFont)) {
        return true;
    }
    // Steps the load and asks again, so the mode goes on in the very frame in which the font is
    // finished.
    Sys::Font::Update();
    return !Sys::Font::IsLoading(kRegionFont);
}

void AttractMenuBase::term() {
    // The next id is still valid here: ModeSwitch stores it when ctrl answers, and moves the ids
    // only after term. Any successor other than the drive menu leaves the downloads enabled.
    if (!m_bTerminal && GameInfo::GetInstance().GetModeIds().next == kModeDriveMenu) {
        Sys::Printf(Sys::kLogInfo, "SetDownloadEnable\n");
        Sys::Vantu::Manager::SetDownloadEnable(false);  // A play does without the downloads' load.
    }
    SetVolumeMode(kGameVolume);
    AttractInfo::Destroy();
    m_guard.reset();
}

void AttractMenuBase::UpdatePlaceStatus() {
    // While an error is displayed the state stays as it is, so that the attract does not overwrite
    // it.
    if (IsErrorMessageDisp()) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    // Tested before the credits, because CheckStart takes the credit for the play: one begun with
    // the last coin would otherwise show as attract. With no start, 2 credits give
    // GID_BATCH_CREDIT and 0 give GID_BATCH_ATTRACT.
    if (AttractInfo::Get().IsStart()) {
        place.mBatchSettingState = GID_BATCH_GAME;
    } else {
        place.mBatchSettingState = info.GetEventSetting().coinCredits > 0 ? GID_BATCH_CREDIT : GID_BATCH_ATTRACT;
    }
    info.SetPlaceInfo(place);
}

void AttractMenuBase::CreateMode() {
    if (ResetCommonMenuIfAsked()) {
        return;
    }
    // Reached only while there is no sub-menu, so the script's end is noticed after the sub-menu
    // has gone. Loading takes place in one state and polling in the next, which keeps the script
    // from being loaded every frame.
    switch (m_niFlowState) {
    case MSM_RUN:
        m_pFlow->LoadScript(kFlowScript);
        m_niFlowState = MSM_RUNNING;
        break;
    case MSM_RUNNING:
        if (m_pFlow->IsEnd()) {
            m_niSceneKind = kSceneNone;
            m_niFlowState = MSM_RUN_SCRPTEND;
        }
        break;
    case MSM_RUN_SCRPTEND:
        m_niSceneKind = kSceneNone;
        m_niCommonMenuReset = 1;
        // MSM_MODE_END is handed to the reset rather than set here, so the common menu is reset
        // before the mode names its successor.
        ScheduleMenuReset(MSM_MODE_END);
        break;
    case MSM_MODE_END:
        if (m_niSubModeAnswer == kModeNone) {
            // A flow that ended without its sub-menu: begin the attract again rather than stand on a black screen.
            Sys::Printf(Sys::kLogError, "the flow script \"%s\" ended without running %s\n", kFlowScript, kRunName);
            m_niSubModeAnswer = m_bTerminal ? kModeTerminalAttractMovie : kModeAttractMovie;
        }
        m_niNextMode = m_niSubModeAnswer;
        // The network starts over before the test mode, the batch setting and the cabinet's own
        // menu. A change to an attract movie leaves it as it is.
        if (m_niNextMode == kModeTest || m_niNextMode == kModeBatchSetting ||
            m_niNextMode == (m_bTerminal ? kModeTerminal : kModeDriveMenu)) {
            m_pNetwork->Restart();
        }
        break;
    default:
        break;
    }
}

void AttractMenuBase::CtrlUpdate() {
    if (m_pSubMenu == nullptr) {
        CreateMode();
        return;
    }
    switch (m_niChangeState) {
    case eChangeMode_Run: {
        m_pNetwork->Step();
        const ModeId answer = m_pSubMenu->ctrl();
        if (answer == kModeNone) {
            break;
        }
        m_niSubModeAnswer = answer;
        // The ending begins in the same frame as the answer, so the sub-menu's ctrl is not called
        // again after it has named a mode.
        [[fallthrough]];
    }
    case eChangeMode_Term:
        RegistCommonLayers();
        m_niTermWait = kTermWaitFrames;
        m_niChangeState = eChangeMode_Term_wait;
        break;
    case eChangeMode_Term_wait:
        // A wait of 2 is set in one frame, counted down in the next two, and the sub-menu ends in
        // the third. Meanwhile neither its ctrl nor the network is stepped.
        if (m_niTermWait > 0) {
            --m_niTermWait;
            break;
        }
        m_pSubMenu->term();
        // The empty pointer is the signal that RunSubMode waits for. ctrl runs the flow after
        // CtrlUpdate, so the script can go on in this same frame.
        m_pSubMenu.reset();
        m_niChangeState = eChangeMode_Gone;
        break;
    case eChangeMode_Gone:
        m_niChangeState = eChangeMode_Wait;
        break;
    case eChangeMode_Wait:
        m_pNetwork->Step();
        if (m_pSubMenu->wait()) {
            m_niChangeState = eChangeMode_Run;
        }
        break;
    default:
        break;
    }
}

ModeId AttractMenuBase::ctrl() {
    // Every way out of ctrl passes through here, so the menu scene is paused in whichever frame
    // names the next mode.
    const auto answer = [this] {
        if (m_niNextMode == kModeNone) {
            return kModeNone;
        }
        MenuScenePause(true);
        return m_niNextMode;
    };
    if (!m_bTerminal) {
        // Comes before the place status, which reads the start flag raised here. Both run ahead of
        // the early returns below, so a start is also noticed during a menu reset or a scene
        // update.
        AttractInfo::Get().CheckStart();
        UpdatePlaceStatus();
    }
    if (UpdateMenuReset()) {
        return answer();
    }
    if (UpdateScenes()) {
        return answer();
    }
    // The sub-menu first, then the flow script, then the menu script, so that both scripts see
    // what the sub-menu did in this frame.
    CtrlUpdate();
    m_pFlow->ExecFrame();
    m_pMenu->ExecFrame();
    return answer();
}

}  // namespace Mode
