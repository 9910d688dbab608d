#include "APP/Mode/Menu/Warning/ModeWarning.h"

#include <cstdlib>
#include <cstring>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/LinkedPlay/NetManager.h"
#include "APP/Mode/LinkedPlay/VSNetCommon.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Menu/Common/SubMenus.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

constexpr const char* kFlowScript = "warning";

/// The names that "setNextMode" knows here.
struct ModeName {
    const char* name;
    ModeId mode;
};

constexpr ModeName kNextModes[] = {
    {"GAME_MODE_RACETIMEATTACK", kModeTimeAttackRace},
    {"GAME_MODE_RACEBATTLE", kModeVersusRace},
    {"GAME_MODE_RET", kModeDebugMenu},
    {"GAME_MODE_RACETARGET", kModeTargetRace},
    {"GAME_MODE_RACESTORY", kModeStoryRace},
};

ModeId FindNextMode(const char* name) {
    for (const ModeName& row : kNextModes) {
        if (std::strcmp(row.name, name) == 0) {
            return row.mode;
        }
    }
    return kModeNone;
}

bool IsChallenged() {
    const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
    return manager != nullptr && manager->GetModeState() == k529::protobuf::ModeState_Vs_NewChallenger &&
           !manager->GetJoinedSet().empty() && GameInfo::GetInstance().IsVersusReady();
}

}  // namespace

ModeWarning::ModeWarning() {
    if (NetManager::GetInstance() != nullptr) {
        m_pVersus = std::make_unique<VSNetCommon>();
        m_pMenuVS = std::make_unique<MenuVS>();
        m_pMenuVS->SetScript(m_pMenu.get());
    }
    InitMenuLayoutText();
    RegistFlowCommands();
    Sys::Fade::SetFade(Sys::Fade::kBlackOut);
}

ModeWarning::~ModeWarning() {
    Sys::Printf(Sys::kLogInfoD, "ModeWarning::~ModeWarning\n");
    if (m_pSubMenu != nullptr) {
        m_pSubMenu->term();
    }
}

void ModeWarning::init() {
    ResetErrorMessageForceDisp();
    auto guard =
        std::make_unique<TextureBankGuard>(std::vector<int>{90, 91, 92, 99}, [] { SetErrorMessageForceDisp(); });
    m_guard = std::move(guard);
    LedManager::SetModeBrighten();
    UpdatePlaceStatus();
}

void ModeWarning::term() {
    m_guard.reset();
}

// ---- Commands

void ModeWarning::RegistFlowCommands() {
    LayoutScript& flow = *m_pFlow;
    flow.addCammand("init", [this](LAYOUTSCRIPT_CommandArg* line) { return RunInit(*line); });
    flow.addCammand("run", [this](LAYOUTSCRIPT_CommandArg* line) { return RunSubMenu(*line); });
    flow.addCammand("ldScript", [this](LAYOUTSCRIPT_CommandArg* line) {
        return m_scriptLoad.Run(*m_pMenu, line->args[0], [this] { m_bSubMenuCreated = false; });
    });
    ScriptHost::RegistFlowBasics(flow, *m_pMenu, LayoutScriptMgr::kNoNextMode, "ModeWarning");
    flow.addCammand("setNextMode", [](LAYOUTSCRIPT_CommandArg* line) {
        LayoutScriptMgr::GetInstance().SetNextMode(FindNextMode(line->args[0]), line->args[1], line->args[2]);
        line->script->EndScript();
        return false;
    });
    flow.addCammand("setVsOkFlag", [this](LAYOUTSCRIPT_CommandArg* line) {
        if (ScriptHost::ToInt(line->args[0]) == 1) {
            m_bVersusLatch = false;
            m_niVersusStep = 0;
            m_bMenuHold = false;
        }
        return true;
    });
    flow.addCammand("vsStart", [this](LAYOUTSCRIPT_CommandArg*) {
        if (m_pVersus != nullptr) {
            m_pVersus->SetVSStart(true);
        }
        m_bVersusLatch = true;
        return true;
    });
    flow.addCammand("setBattleMenu", [](LAYOUTSCRIPT_CommandArg* line) {
        GameInfo::GetInstance().SetVersusReady(ScriptHost::ToInt(line->args[0]) == 1);
        return true;
    });
    flow.addCammand("syncVSSelect", [](LAYOUTSCRIPT_CommandArg*) {
        const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
        return manager == nullptr || manager->GetJoinedSet().empty();
    });
    flow.addCammand("swVSSelect", [](LAYOUTSCRIPT_CommandArg* line) {
        const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
        const bool alone = manager == nullptr || manager->GetJoinedSet().empty();
        if (ScriptHost::JumpToLabelAt(*line, 0, alone ? 0 : 1)) {
            return false;
        }
        Sys::Printf(Sys::kLogInfoD, "ModeWarning::AddCmdSwVSSelect:[%s] is no label name.\n",
                    line->args[alone ? 0 : 1]);
        return false;
    });
}

void ModeWarning::RegistCommonLayers() {
    RegistPlayLayers(LayoutLayerMgr::kTop);
}

bool ModeWarning::RunInit(LAYOUTSCRIPT_CommandArg& line) {
    const std::string_view name = line.args[0];
    if (name == "menu" || name == "debugmenu") {
        InitMenu(m_pMenuVS.get());
        return true;
    }
    if (name == "race_TA") {
        if (!m_bRacePending) {
            ScheduleMenuReset(MenuReset::kNoTarget);
            m_bRacePending = true;
            return false;
        }
        if (!m_menuReset.IsDone()) {
            return false;
        }
        m_bRacePending = false;
        return true;
    }
    if (name == "mContinue") {
        if (m_cmnMenu.IsBusy()) {
            return false;
        }
        ShowCommonMenu();
        return true;
    }
    if (name == "InitNet") {
        if (m_pMenuVS && !m_pMenuVS->IsStarted()) {
            m_pMenuVS->Start(std::atoi(line.args[1]));
        }
        return true;
    }
    if (name == "TermNet" || name == "NetOff") {
        if (m_pMenuVS && m_pMenuVS->IsStarted()) {
            m_pMenuVS->Stop(name == "TermNet");
        }
        return true;
    }
    if (name == "InitEntry" || name == "TermEntry") {
        m_bEntry = name == "InitEntry";
        return true;
    }
    if (name == "Refresh") {
        RegistCommonLayers();
        m_bMenuHold = false;
        m_cmnMenu.GetCredit().SetDisp(false);
        m_pMenu->EndScript();
        m_pMenu->ExecFrame();
        m_scriptLoad.Clear();
        if (m_bSubMenuCreated && m_pSubMenu != nullptr) {
            m_niChangeState = eChangeMode_Term;
        }
        m_niRunState = 0;
        m_bSubMenuCreated = false;
        m_niSceneKind = kSceneMenu;
        ShowCommonMenu();
        return true;
    }
    Sys::Printf(Sys::kLogInfoD, "game_flow init:[%s] is no init name.\n", line.args[0]);
    return false;
}

bool ModeWarning::RunSubMenu(LAYOUTSCRIPT_CommandArg& line) {
    if (m_niRunState == 0) {
        const int kind = FindRunKind(line.args[0]);
        if (kind < 0) {
            Sys::Printf(Sys::kLogInfoD, "game_flow cmd[run]:[%s] is no run name.\n", line.args[0]);
            return false;
        }
        Sys::Printf(Sys::kLogInfoD, "ModeWarning::AddCmdRun [%d:%s]\n", kind, line.args[0]);
        if (!CreateSubMenu(line.args[0])) {
            return true;  // Logged: the flow passes over a sub-menu that this build lacks.
        }
        m_pSubMenu->init();
        m_niChangeState = eChangeMode_Wait;
        Sys::Printf(Sys::kLogInfoD, "ModeWarning::AddCmdRun mode->init [%d:%s]\n", kind, line.args[0]);
        m_niRunState = 1;
        return false;
    }
    if (m_pSubMenu != nullptr) {
        return false;
    }
    m_niRunState = 0;
    return true;
}

bool ModeWarning::CreateSubMenu(const char* name) {
    const int kind = FindRunKind(name);
    RegistCommonLayers();
    m_niSceneKind = kSceneMenu;
    m_bSubMenuCreated = true;
    m_niCommonMenuReset = kind == FM_TA || kind == FM_TARGET_START ? 1 : 0;
    m_pSubMenu = CreateFlowSubMenu(kind, {.commonMenu = &m_cmnMenu, .menuScript = m_pMenu.get()});
    if (m_pSubMenu == nullptr) {
        m_bSubMenuCreated = false;
        m_niCommonMenuReset = 0;
    }
    return m_pSubMenu != nullptr;
}

// ---- The frame

void ModeWarning::CreateMode() {
    if (ResetCommonMenuIfAsked()) {
        return;
    }
    switch (m_niFlowState) {
    case MSM_RUN:
        Sys::Printf(Sys::kLogInfoD, "ModeWarning::CreateMode MSM_RUN\n");
        m_pFlow->LoadScript(kFlowScript);
        m_niFlowState = MSM_RUNNING;
        break;
    case MSM_RUNNING:
        if (m_pFlow->IsEnd()) {
            m_niSceneKind = kSceneNone;
            m_niFlowState = MSM_RUN_SCRPTEND;
            Sys::Printf(Sys::kLogInfoD, "ModeWarning::CreateMode MSM_RUN_SCRPTEND\n");
        }
        break;
    case MSM_RUN_SCRPTEND:
        m_niSceneKind = kSceneNone;
        m_niCommonMenuReset = 1;
        ScheduleMenuReset(MSM_MODE_END);
        break;
    case MSM_MODE_END:
        m_niNextMode =
            GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Drive ? kModeAttract : kModeTerminalAttract;
        Sys::Printf(Sys::kLogInfoD, "ModeWarning MSM_MODE_END %d\n", m_niNextMode);
        break;
    default:
        break;
    }
}

void ModeWarning::CtrlUpdate() {
    if (m_pSubMenu == nullptr) {
        CreateMode();
        return;
    }
    switch (m_niChangeState) {
    case eChangeMode_Run:
        if (m_pSubMenu->ctrl() == kModeNone) {
            break;
        }
        [[fallthrough]];
    case eChangeMode_Term:
        RegistCommonLayers();
        m_niTermWait = kTermWaitFrames;
        m_niChangeState = eChangeMode_Term_wait;
        m_pSubMenu->setEnd();
        Sys::Printf(Sys::kLogInfoD, "ModeWarning::CtrlUpdate eChangeMode_Term eChangeMode_Term LayerCmnInit\n");
        break;
    case eChangeMode_Term_wait:
        FinishSubMenu("ModeWarning", true);
        break;
    case eChangeMode_Gone:
        m_niChangeState = eChangeMode_Wait;
        break;
    case eChangeMode_Wait:
        if (m_pSubMenu->wait()) {
            m_niChangeState = eChangeMode_Run;
        }
        break;
    default:
        break;
    }
}

ModeId ModeWarning::ctrl() {
    UpdatePlaceStatus();
    if (StepMenuReset()) {
        return m_niNextMode;
    }
    if (IsMenuScene()) {
        MenuSceneUpdate();
        if (IsMenuSceneLoading()) {
            return m_niNextMode;
        }
    }
    if (IsRaceScene() && IsRaceSceneLoading()) {
        return m_niNextMode;
    }
    m_cmnMenu.Update();
    if (m_cmnMenu.IsBusy() && m_cmnMenu.IsCreated()) {
        return m_niNextMode;
    }
    if (!m_pFlow->IsLayoutLoading() && !m_pMenu->IsLayoutLoading()) {
        TestEarlyExits();
    }
    if (!m_bMenuHold) {
        CtrlUpdate();
    }
    m_pFlow->ExecFrame();
    if (!m_bMenuHold) {
        m_pMenu->ExecFrame();
    }
    if (m_pMenuVS && m_pMenuVS->IsStarted()) {
        m_pMenuVS->Update();
    }
    UpdateNewChallenger();
    return m_niNextMode;
}

void ModeWarning::draw() {
    if ((IsRaceScene() && IsRaceSceneLoading()) || m_menuReset.GetStep() != 0) {
        return;
    }
    InstallMenuTexts();
    QueueLayerDraw();
    if (m_pSubMenu != nullptr && m_niChangeState == eChangeMode_Run && m_niSceneKind == kSceneNone) {
        m_pSubMenu->draw();
    }
}

// ---- Exits and the link

void ModeWarning::TestEarlyExits() {
    const bool test = GameInfo::GetInstance().IsTestModeRequested() && !m_bTestJumped;
    const bool batch = !test && !m_bBatchJumped && ScriptHost::IsLinkBatchRequested();
    if (!test && !batch) {
        return;
    }
    const int label = m_pFlow->GetLabelLine(kLabelNoInitNextModeEnd);
    if (label < 0) {
        return;
    }
    Sys::Fade::StartFade(Sys::Fade::kBlackOut);
    Sys::Device::IcCard::Cancel(0);
    LayoutScriptMgr::GetInstance().SetNextMode(test ? kModeTest : kModeBatchSetting);
    m_pMenu->EndScript();
    if (m_pSubMenu != nullptr) {
        m_niChangeState = eChangeMode_Term;
    }
    m_niFlowState = MSM_RUN_SCRPTEND;
    m_pFlow->m_nowLine = label;
    (test ? m_bTestJumped : m_bBatchJumped) = true;
}

void ModeWarning::UpdateNewChallenger() {
    if (!m_bVersusLatch && IsChallenged()) {
        m_bVersusLatch = true;
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
        m_niVersusStep = 1;
        m_bMenuHold = true;
    }
    if (!m_bVersusLatch) {
        return;
    }
    FlashCommonCmnLayout& message = m_cmnMenu.GetVSStart().GetMovie();
    switch (m_niVersusStep) {
    case 1:
        if (Sys::Fade::IsEnd()) {
            if (message.GetContent() != nullptr) {
                message.SetDrawEnable(true);
                message.In();
            }
            m_niVersusStep = 2;
        }
        break;
    case 2:
        if (message.GetContent() == nullptr || message.IsInEnd()) {
            m_niVersusStep = 3;
        }
        break;
    case 3:
        m_niVersusStep = 4;
        message.SetDrawEnable(true);
        message.Out();
        break;
    case 4:
        if (message.GetContent() == nullptr || message.IsOutEnd()) {
            m_niVersusStep = 0;
            if (ScriptHost::JumpToLabel(*m_pFlow, kLabelVsMenuNext)) {
                m_pFlow->ExecFrame();
            }
        }
        break;
    default:
        break;
    }
}

void ModeWarning::UpdatePlaceStatus() {
    if (IsErrorMessageDisp()) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.mBatchSettingState = info.GetEventSetting().coinCredits > 0 ? GID_BATCH_CREDIT : GID_BATCH_ATTRACT;
    info.SetPlaceInfo(place);
}

}  // namespace Mode
