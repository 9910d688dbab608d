/*
 * Runs the drive menu as a mode: it is prepared once, held until its font is loaded, stepped once
 * a frame and then torn down. Each frame tries a fixed order of stages, namely the exit to the
 * test mode, the menu reset, the scene change and the new challenger's sequence, and any of them
 * can end the frame before the scripts run. Otherwise the flow script steps first, then the menu
 * script, then the link. The flow state moves from loading the script, through its end and a menu
 * reset, to naming the next mode, which ends the menu. A lost link or a new challenger breaks in
 * by moving the flow script to another label.
 */
#include "APP/Mode/Menu/Drive/MenuDrive.h"

#include <cstdlib>
#include <cstring>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/LayoutVSManager.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Entry/CmdEntry.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Menu/Common/SubMenus.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr const char* kLabelAbort = "lbl_init_abort_modeselect_nxt";
constexpr int kRegionFont = 2;
constexpr int kNameFont = 3;
constexpr int kStationCount = 4;
constexpr int kTerminalStation = 4;
constexpr int kNewChallengerBank = 2;
constexpr int kNewChallengerTone = 9;
constexpr int kTestModeInformation = 2;
/// A batch state that no name has: the play has spent its service credit first.
constexpr BatchSettingState kBatchGameOnService = static_cast<BatchSettingState>(4);

bool NeedsRegionFont() {
    return Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
}

std::shared_ptr<NetManager> Link() {
    return NetManager::GetInstance();
}

}  // namespace

// Both calls add commands to the flow script, so it has to exist once the base constructor is
// done.
MenuDrive::MenuDrive() : PlayMenuHost(true) {
    RegistFlowCommands();
    RegistEntry();
}

MenuDrive::~MenuDrive() {
    Sys::Printf(Sys::kLogInfoD, "MenuDrive::~MenuDrive 01\n");
}

// ---- Commands

void MenuDrive::RegistEntry() {
    m_pEntry = std::make_unique<MenuUtilEntry>();
    m_pCmdEntry = std::make_unique<CmdEntry>();
    m_pGIEntry = std::make_unique<GIEntry>();
    // The command sets are tied to the hub and the flow before they register their handlers, and
    // the hub is made before both.
    m_pCmdEntry->Connect(*m_pEntry, *m_pFlow);
    m_pGIEntry->Connect(*m_pEntry, *m_pFlow);
    m_pCmdEntry->Regist(*m_pFlow);
    m_pGIEntry->Regist(*m_pFlow);
    m_pFlow->addCammand("ldFont", [this](LAYOUTSCRIPT_CommandArg* line) { return m_pCmdEntry->FontLoad(line); });
}

void MenuDrive::RegistOwnMenuCommands(LayoutScript& menu) {
    // The menu script gets the same entry commands as the flow, so both scripts work on one hub.
    m_pCmdEntry->Regist(menu);
    m_pGIEntry->Regist(menu);
}

SubMenuContext MenuDrive::GetSubMenuContext() {
    // The pointers are borrowed: the host keeps ownership, so a sub-menu must be gone before the
    // host's members are.
    return {.commonMenu = &m_cmnMenu,
            .menuScript = m_pMenu.get(),
            .flowScript = m_pFlow.get(),
            .net = &m_pEntry->m_netUtil,
            .versus = m_pMenuVS.get()};
}

void MenuDrive::RegistFlowCommands() {
    LayoutScript& flow = *m_pFlow;
    RegistSharedFlowCommands();
    flow.addCammand("setNextMode", [this](LAYOUTSCRIPT_CommandArg* line) {
        // The mode is stored with the script manager before the flow ends, because CreateMode
        // notices the end and reads the name back in its last state.
        LayoutScriptMgr::GetInstance().SetNextMode(FindNextMode(line->args[0]), line->args[1], line->args[2]);
        Sys::Printf(Sys::kLogInfoD, "AddCmdSetNextMode00\n");
        // From here on NetUpdate takes no new challenger, as the menu is already leaving.
        m_bNextNamed = true;
        line->script->EndScript();
        return false;
    });
    flow.addCammand("setVsOkFlag", [this](LAYOUTSCRIPT_CommandArg* line) {
        Sys::Printf(Sys::kLogInfoD, "MenuDrive::AddCmdSetVsOkFlag 00\n");
        // Only the argument 1 does something: it drops the challenger's sequence, lets the
        // sub-menus and the menu script move again, and allows a later link loss to be handled.
        if (ScriptHost::ToInt(line->args[0]) == 1) {
            m_niVersusStep = 0;
            m_bMenuHold = false;
            m_bAbortHandled = false;
            Sys::Printf(Sys::kLogInfoD, "MenuDrive::AddCmdSetVsOkFlag m_vsstart_once_mode =0 01\n");
        }
        return true;
    });
    flow.addCammand("vsStart", [this](LAYOUTSCRIPT_CommandArg*) {
        if (m_pVersus != nullptr) {
            m_pVersus->SetVSStart(true);
        }
        // A new battle may lose its link too, so the mark of an earlier loss is cleared.
        m_bAbortHandled = false;
        return true;
    });
    flow.addCammand("ResetTargetDA", [](LAYOUTSCRIPT_CommandArg*) {
        GameInfo& info = GameInfo::GetInstance();
        info.SetTargetGhostInfo(TargetInfo());
        return true;
    });
    flow.addCammand("vsInitialize", [](LAYOUTSCRIPT_CommandArg*) {
        Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ MenuDrive::%s Start @-@-@-@-@-@-@-@-@-@-@\n",
                    "AddCmdVSInit");
        Sys::Printf(Sys::kLogInfoD, "TargetInfo::SetDefault Go!\n");
        GameInfo::GetInstance().SetTargetGhostInfo(TargetInfo());
        Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ MenuDrive::%s End @-@-@-@-@-@-@-@-@-@-@\n", "AddCmdVSInit");
        return true;
    });
    flow.addCammand("CreditOff", [this](LAYOUTSCRIPT_CommandArg*) {
        m_cmnMenu.GetCredit().SetDisp(false);
        m_cmnMenu.SetFooterKey(0, 0);
        return true;
    });
}

void MenuDrive::ReleaseBanks() {
    Sys::Printf(Sys::kLogInfoD, "MenuDrive::~MenuDrive 00\n");
    ReleaseTextureBanks({90, 91, 92, 99, 97, 98});
}

void MenuDrive::RegistCommonLayers() {
    RegistPlayLayers(LayoutLayerMgr::kVSStart);
}

// ---- The mode

void MenuDrive::init() {
    // The guard frees its four usual banks right away. Its own end list is empty, since
    // ReleaseBanks frees those four and also banks 97 and 98 when the guard goes.
    auto guard = std::make_unique<TextureBankGuard>(std::vector<int>{}, ReleaseBanks);
    m_guard = std::move(guard);
    Sys::Printf(Sys::kLogInfoD, "MODE INIT   :: [ MenuDrive ]\n");
    NetService::GetInstance()->LoadCrownList();
    if (DefaultGhostManager* ghosts = DefaultGhostManager::GetInstance()) {
        ghosts->updatePlaceList();
    }
    if (LedManager::GetMode() != LedManager::Mode::Dim) {
        LedManager::SetMode(LedManager::Mode::Dim);
    }
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    // Both values differ from GID_BATCH_ATTRACT, so CheckEventAbort can report a lost cabinet
    // during the play.
    place.mBatchSettingState = info.GetEventSetting().serviceCreditsUsed > 0 ? kBatchGameOnService : GID_BATCH_GAME;
    info.SetPlaceInfo(place);
    if (const auto wheel = info.GetFFBEffect()) {
        wheel->TorqueOn(true);
        wheel->SetPosition(0.0f);
        wheel->SetGainA(0.3f);
        wheel->SetGainB(0.4f);
        wheel->SetTorque(0.0f);
    }
    LayoutVSManager::CreateFlash();
    // A font that is already loaded, or a region that does not need it, skips the load, and wait
    // then lets the mode start at once.
    if (!Sys::Font::IsLoaded(kRegionFont) && NeedsRegionFont()) {
        Sys::Font::Load(kRegionFont);
        Sys::Font::Update();
        m_bFontLoading = true;
    }
}

bool MenuDrive::wait() {
    Sys::Printf(Sys::kLogInfoD, "MODE WAIT   :: [ MenuDrive ]\n");
    // While the load runs, each call drives the font system one update further and answers true
    // once the loading is over.
    if (!m_bFontLoading || !Sys::Font::IsLoading(kRegionFont)) {
        return true;
    }
    Sys::Font::Update();
    return !Sys::Font::IsLoading(kRegionFont);
}

void MenuDrive::term() {
    Sys::Printf(Sys::kLogInfoD, "MODE TERM   :: [ MenuDrive ]\n");
    GameInfo& info = GameInfo::GetInstance();
    if (const auto wheel = info.GetFFBEffect()) {
        wheel->TorqueOff(true);
    }
    // init does not load the name font, so it may be absent here.
    if (Sys::Font::IsLoaded(kNameFont)) {
        Sys::Font::Unload(kNameFont);
    }
    // The same region test as in init, so the font is left alone where this mode would not have
    // loaded it.
    if (Sys::Font::IsLoaded(kRegionFont) && NeedsRegionFont()) {
        Sys::Font::Unload(kRegionFont);
    }
    RaceRecord record = info.GetUserData().race;
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ Reset RaceRecord @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfoD, "mRetired:%d\n", record.mRetired ? 1 : 0);
    Sys::Printf(Sys::kLogInfoD, "mTimeup:%d\n", record.mTimeup ? 1 : 0);
    Sys::Printf(Sys::kLogInfoD, "mFinished:%d\n", record.mFinished ? 1 : 0);
    // The flags are cleared in a copy after being logged, so the log shows how the race ended and
    // the stored record starts the next one clean of them.
    record.mRetired = false;
    record.mTimeup = false;
    record.mFinished = false;
    info.SetRaceRecord(record);
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ Reset RaceRecord End @-@-@-@-@-@-@-@-@-@-@\n");
    m_bNextNamed = true;
    // Dropping the guard here runs ReleaseBanks at the end of the mode instead of at the object's
    // destruction.
    m_guard.reset();
}

void MenuDrive::CreateMode() {
    // A reset that was asked for comes before the flow's own states.
    if (ResetCommonMenuIfAsked()) {
        return;
    }
    switch (m_niFlowState) {
    case MSM_RUN:
        m_bScriptEnded = false;
        Sys::Printf(Sys::kLogInfoD, "MenuDrive::CreateMode MSM_RUN\n");
        // The event flag is read when the script is loaded, so a later change of it does not swap
        // the running script.
        m_pFlow->LoadScript(GameInfo::GetInstance().GetPlaceInfo().IsEventMode() ? LayoutScript::kEventPlayFlowScript
                                                                                 : LayoutScript::kPlayFlowScript);
        m_niFlowState = MSM_RUNNING;
        break;
    case MSM_RUNNING:
        if (m_pFlow->IsEnd()) {
            m_bScriptEnded = true;
            m_niSceneKind = kSceneNone;
            m_niFlowState = MSM_RUN_SCRPTEND;
            Sys::Printf(Sys::kLogInfoD, "MenuDrive::CreateMode MSM_RUN_SCRPTEND\n");
        }
        break;
    case MSM_RUN_SCRPTEND:
        m_niSceneKind = kSceneNone;
        m_niCommonMenuReset = 1;
        // The mode does not end at once: the reset lets the screens go out and shuts the menu
        // scene down first, and carries MSM_MODE_END as its target.
        ScheduleMenuReset(MSM_MODE_END);
        break;
    case MSM_MODE_END: {
        const int named = LayoutScriptMgr::GetInstance().GetNextMode();
        // A flow that ended without naming a mode falls back to the attract mode. Setting the
        // member is what makes ctrl hand the mode over.
        m_niNextMode = named == LayoutScriptMgr::kNoNextMode ? kModeAttract : static_cast<ModeId>(named);
        Sys::Printf(Sys::kLogInfoD, "MenuDrive MSM_MODE_END %d\n", m_niNextMode);
        break;
    }
    default:
        break;
    }
}

// Needs event mode, the cabinet's own batch state at attract and the terminal's request together;
// the state that init sets does not satisfy it.
bool MenuDrive::IsBatchSettingRequested() const {
    return GameInfo::GetInstance().GetPlaceInfo().IsEventMode() &&
           GameInfo::GetInstance().GetPlaceInfo().mBatchSettingState == GID_BATCH_ATTRACT &&
           ScriptHost::IsLinkBatchRequested();
}

// False means that the exit must wait and ctrl ends the frame there; true lets ctrl go on. State 1
// waits for car loading, the car purchase and the server steps, state 2 makes the switch, and
// state 3 marks it as done so that later frames pass straight through.
bool MenuDrive::StepTestExit() {
    if (m_niTestState == 1) {
        if (ScriptLinks::Get().isCarLoading()) {
            Sys::Printf(Sys::kLogInfoD,
                        "MenuDrive:: test sw on CarDispManager::IsLoading()==TRUE m_test_mode_im[%d].... m_Mode\n",
                        m_niTestState);
            return false;
        }
        if (m_pEntry->IsBuyCarLoading()) {
            Sys::Printf(Sys::kLogInfoD,
                        "MenuDrive:: test sw on menu car buy is loading m_test_mode_im[%d].... m_Mode\n",
                        m_niTestState);
            return false;
        }
        if (m_pEntry->m_netUtil.IsBusy()) {
            return false;
        }
        m_niTestState = 2;
    }
    if (m_niTestState == 2) {
        NetService::GetInstance()->FlushGhostLock();  // A crown reserved for this play is given back.
        const int label = m_pFlow->GetLabelLine(kLabelNoInitNextModeEnd);
        if (label < 0) {
            return true;  // Without the label the exit waits.
        }
        // Named before the flow state changes, because CreateMode reads it after the reset.
        LayoutScriptMgr::GetInstance().SetNextMode(IsBatchSettingRequested() ? kModeBatchSetting : kModeTest);
        m_pMenu->EndScript();
        m_pEntry->m_innerMode = MenuUtilEntry::kNone;
        // The flow is stepped only when no sub-menu lives, so a living one has to be told to end
        // or the mode change would not be reached.
        if (m_pSubMenu != nullptr) {
            m_niChangeState = eChangeMode_Term;
        }
        // Goes straight to the state after the script's end, without waiting for the flow script
        // to end by itself.
        m_niFlowState = MSM_RUN_SCRPTEND;
        m_pFlow->m_nowLine = label;
        GameInfo& info = GameInfo::GetInstance();
        CabinetSetting setting = info.GetCabinetSetting();
        setting.innerCardReady = false;  // The first of the four words: the card at the vendor is given up.
        info.SetCabinetSetting(setting);
        m_niTestState = 3;
        // Step 2 is the first one after the challenger's screen was asked to come in, so at step 1
        // there is nothing to take down.
        if (m_niVersusStep > 1) {
            LayoutVSManager::SetDrawEnable(false);
            LayoutVSManager::RequestOut();
        }
        m_pEntry->StopBuyCar();
    }
    return true;
}

ModeId MenuDrive::ctrl() {
    // Every way out of the frame goes through this, so the menu scene is paused whichever stage is
    // running when a next mode is set.
    const auto answer = [this] {
        if (m_niNextMode == kModeNone) {
            return kModeNone;
        }
        MenuScenePause(true);
        return m_niNextMode;
    };
    // The play's server steps advance here, once a frame, whichever screen or command waits for them.
    m_pEntry->m_netUtil.Update();
    GameInfo& info = GameInfo::GetInstance();
    // The exit starts only while neither script loads layouts, and the flag keeps a request that
    // stays up from starting it again each frame.
    if (!m_pFlow->IsLayoutLoading() && !m_pMenu->IsLayoutLoading() && !m_bTestFlag &&
        (info.IsTestModeRequested() || IsBatchSettingRequested())) {
        Sys::Fade::StartFade(Sys::Fade::kBlackOut);
        Sys::Device::IcCard::Cancel(0);
        m_bTestFlag = true;
        m_niTestState = 1;
    }
    if (m_bTestFlag && !StepTestExit()) {
        return answer();
    }
    // While the reset counts down, neither the scripts nor the link are stepped.
    if (UpdateMenuReset()) {
        return answer();
    }
    if (UpdateScenes()) {
        return answer();
    }
    // During the exit only the sub-menu switch and the flow advance; the menu script has been
    // ended, and the link is no longer watched.
    if (m_bTestFlag) {
        CtrlUpdate();
        m_pFlow->ExecFrame();
        return answer();
    }
    // The challenger's sequence has the frame to itself, so NetUpdate must step the flow and the
    // sub-menu switch whenever the sequence needs them.
    if (m_niVersusStep > 0) {
        NetUpdate();
        return answer();
    }
    const bool error = IsErrorMessageDisp();
    MenuDriveUtil::GetInstance().Update();
    bool runMenu = false;
    // A hold or an error message stops the sub-menus, the menu script and the entry hub, but the
    // flow and the link below still run.
    if (!m_bMenuHold && !error) {
        CtrlUpdate();
        runMenu = true;
    }
    // The flow goes before the menu, so a label that the menu sets with "gtGFLabel" waits for the
    // flow's next step.
    m_pFlow->ExecFrame();
    if (runMenu) {
        m_pMenu->ExecFrame();
    }
    // Placed after the scripts, so a next mode named in this frame already keeps a challenger out.
    NetUpdate();
    m_pEntry->m_active = m_bEntry;
    if (m_bEntry && runMenu) {
        m_pEntry->Update();
    }
    if (m_pMenuVS && m_pMenuVS->IsStarted()) {
        m_pMenuVS->Update();
    }
    // The texts of up to five shown layouts are refreshed, and no longer once the mode is leaving.
    if (m_niNextMode == kModeNone && IsMenuScene()) {
        std::array<FlashCommonInOut*, 5> shown{};
        const int count = m_pMenu->GetShownLayouts(shown);
        for (int i = 0; i < count; ++i) {
            shown[i]->DrawUpdateText();
        }
    }
    return answer();
}

// ---- The link

bool MenuDrive::CheckEventAbort() {
    GameInfo& info = GameInfo::GetInstance();
    const std::shared_ptr<NetManager> link = Link();
    // These early ways out leave the old count untouched, so a cabinet lost while the common menu
    // is busy is still noticed afterwards.
    if (link == nullptr || !info.GetPlaceInfo().IsEventMode() || !m_cmnMenu.IsCreated() || m_cmnMenu.IsBusy()) {
        return false;
    }
    const auto& messages = link->GetMessages();
    if (messages.empty()) {
        return false;
    }
    int connected = 0;
    int playing = 0;
    for (int station = 0; station < kStationCount && station < std::ssize(messages); ++station) {
        if (link->GetCabinetEventState(station) <= 0) {
            continue;
        }
        ++connected;
        const pb::Message& message = messages[station];
        // A cabinet in test mode, or one without information, counts as connected but not as
        // playing, so entering the test mode looks like a loss to the others.
        if (message.has_information() && message.information().mode() != kTestModeInformation) {
            ++playing;
        }
    }
    // Only a fall counts: from 3 playing to 2 is a loss, from 2 to 3 is not. A negative state of
    // the terminal is a loss as well.
    const bool lost = m_niOldConnectMax > playing || link->GetCabinetEventState(kTerminalStation) < 0;
    const PlaceInfo& place = info.GetPlaceInfo();
    const bool abort = lost && place.mBatchSettingState != GID_BATCH_ATTRACT && !place.batchAbort;
    if (abort) {
        Sys::Printf(Sys::kLogInfoD,
                    "@-@-@-@- isAbort[%d]: if( tCab.mBatchSettingState != GID_BATCH_ATTRACT ) = [%d,%d] !!! -@-@-@-@\n",
                    1, static_cast<int>(place.mBatchSettingState), static_cast<int>(GID_BATCH_ATTRACT));
        Sys::Printf(Sys::kLogInfoD,
                    "@-@-@-@- MenuDrive::%s Connect isAbort: (m_OldConnectMax > tPlayMax) = [%d,%d] !!! -@-@-@-@\n",
                    "NetUpdate", m_niOldConnectMax, playing);
        Sys::Printf(Sys::kLogInfoD, "\t\t tConnectMax = %d, tNM.getEventMode( pcb_id ) -> [%2d,%2d,%2d,%2d:%2d]\n",
                    connected, link->GetCabinetEventState(0), link->GetCabinetEventState(1),
                    link->GetCabinetEventState(2), link->GetCabinetEventState(3),
                    link->GetCabinetEventState(kTerminalStation));
    }
    // Stored on every full check, so a fall is reported by one call; the next compares 2 with 2.
    m_niOldConnectMax = playing;
    return abort;
}

// Answers the step that the sequence was at when the switch began, not the one it moved to, and 0
// on the early ways out.
int MenuDrive::NetUpdate() {
    GameInfo& info = GameInfo::GetInstance();
    const std::shared_ptr<NetManager> link = Link();
    const bool event = info.GetPlaceInfo().IsEventMode();
    const bool abort = CheckEventAbort() || (link != nullptr && link->IsMemberLost());
    // One loss is handled once, until "vsStart" or "setVsOkFlag 1" clears the mark.
    if (abort && !m_bAbortHandled) {
        Sys::Printf(Sys::kLogInfoD, "@-@-@-@- MenuDrive::%s NetManager.isAbort:%d !!! -@-@-@-@\n", "NetUpdate", 1);
        info.SetVersusContinue(false);
        if (!event) {
            Sys::Fade::StartFade(Sys::Fade::kWhiteOut);
        }
        // The flow is moved, the menu script ended and the flow stepped in the same call, so the
        // abort part of the script starts without waiting a frame. An unknown label leaves the
        // flow where it was.
        ScriptHost::JumpToLabel(*m_pFlow, kLabelAbort);
        m_pMenu->m_cursor.position = 0;
        m_pMenu->m_decideForce = true;
        m_pMenu->EndScript();
        m_pFlow->ExecFrame();
        m_bAbortHandled = true;
        if (event) {
            PlaceInfo place = info.GetPlaceInfo();
            // Keeps CheckEventAbort quiet afterwards, also when the handled mark is cleared again.
            place.batchAbort = true;
            info.SetPlaceInfo(place);
        }
        return 0;
    }
    if (m_bNextNamed || m_bScriptEnded || !m_cmnMenu.IsCreated()) {
        return 0;
    }
    const int own = link != nullptr ? link->GetModeState() : pb::ModeState_None;
    // Reacts to the change into the state, not to the state itself, or the sequence would restart
    // each frame while the link stays there.
    if (own == pb::ModeState_Vs_NewChallenger && own != m_niOwnStateSeen) {
        Sys::Printf(Sys::kLogInfoD, "MenuDrive NetUpdate %d, IsVSStart():%d, state[now, old]=[%d, %d], once_flag:%d\n",
                    m_niVersusStep, 1, own, m_niOwnStateSeen, m_bAbortHandled ? 1 : 0);
        if (!event) {
            // On the first check the state may stem from before this menu began; then the
            // challenger's layout is just reset and no sequence starts.
            if (m_bFirstChecked) {
                if (m_pVersus != nullptr) {
                    m_pVersus->SetBusy(true);
                }
                Sys::Fade::StartFade(Sys::Fade::kBlackIn);
                m_cmnMenu.GetFader1().GetMovie().SetDrawEnable(true);
                m_cmnMenu.GetFader1().SetWipe(MenuLayoutFader::kWipeOut);
                m_niVersusStep = 1;
                // Stays set after the sequence has ended, until the flow runs "setVsOkFlag 1".
                m_bMenuHold = true;
            } else {
                LayoutVSManager::Reset();
            }
        }
        Sys::Printf(Sys::kLogInfoD, "MenuDrive NetUpdate %d, line = %d\n", m_niVersusStep, m_pFlow->m_nowLine);
    }
    // Updated in event mode too, where the change is only logged.
    m_niOwnStateSeen = own;
    m_bFirstChecked = true;

    const int step = m_niVersusStep;
    switch (m_niVersusStep) {
    case 1:
        // The sequence waits for the fade, brings the challenger's screen in with its sound, and
        // in step 3 sends it out again while telling the link that the announcement is over.
        if (Sys::Fade::IsEnd()) {
            LayoutVSManager::RequestIn();
            if (SoundManager* sound = SoundManager::GetInstance()) {
                sound->playSeEx(kNewChallengerBank, kNewChallengerTone, 1.0f, 0.0f, 0);
            }
            m_niVersusStep = 2;
        }
        break;
    case 2:
        if (LayoutVSManager::IsInEnd()) {
            m_niVersusStep = 3;
        }
        break;
    case 3:
        LayoutVSManager::RequestOut();
        if (link != nullptr) {
            link->SetModeState(pb::ModeState_Vs_NewChallengerEnd);
        }
        m_niVersusStep = 4;
        break;
    case 4:
        if (LayoutVSManager::IsOutEnd()) {
            // A living sub-menu has to be ended through steps 5 and 6; without one the sequence
            // goes straight to step 10.
            m_niVersusStep = m_pSubMenu != nullptr ? 5 : 10;
        }
        break;
    case 5:
        m_niChangeState = eChangeMode_Term;
        m_niVersusStep = 6;
        break;
    case 6:
        // ctrl does not reach its own CtrlUpdate while the step is above 0, so the sub-menu would
        // not finish ending without this call.
        CtrlUpdate();
        if (m_pSubMenu == nullptr) {
            m_niVersusStep = 10;
        }
        break;
    case 10:
        // The flow takes up the versus part in this same call, and step 0 gives ctrl its normal
        // frame back from the next one on.
        ScriptHost::JumpToLabel(*m_pFlow, kLabelVsMenuNext);
        m_pFlow->ExecFrame();
        m_niVersusStep = 0;
        break;
    default:
        break;
    }
    return step;
}

}  // namespace Mode
