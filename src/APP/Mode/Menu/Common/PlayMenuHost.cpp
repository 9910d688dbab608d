/*
 * Runs the flow script's commands for the drive menu and the warning, and steps the sub-menu that
 * those commands start. "init" prepares or clears scenes, network and layers; "run" creates a
 * sub-menu and holds the flow until it is gone. In between, CtrlUpdate takes the sub-menu from
 * waiting through running to its end and deletes it, which is the signal that "run" looks for. The
 * two sides meet in m_pSubMenu, m_niRunState and m_niChangeState. m_bDrive selects the log lines,
 * the mode names and a few steps that belong to the drive menu.
 */
#include "APP/Mode/Menu/Common/PlayMenuHost.h"

#include <cstdlib>
#include <cstring>

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/System/Log/Log.h"

namespace Mode {

/// The lines that each host logs in its own words.
struct HostLogs {
    // Apart from termLayers and deleted, these are printf formats, so both hosts must keep the
    // same conversions in the same order: run and runInit take the kind as %d and then the name as
    // %s. A null termWaitNet means that nothing is logged.
    const char* run;
    const char* runInit;
    const char* noVsSelectLabel;
    const char* termLayers;
    const char* termWaitCount;
    const char* termWaitEnd;
    const char* termWaitNet;
    const char* deleted;
};

namespace {

struct ModeName {
    const char* name;
    ModeId mode;
};

/// The names of "setNextMode"; the last row is the drive menu's only.
constexpr ModeName kNextModes[] = {
    {"GAME_MODE_RACETIMEATTACK", kModeTimeAttackRace},
    {"GAME_MODE_RACEBATTLE", kModeVersusRace},
    {"GAME_MODE_RET", kModeDebugMenu},
    {"GAME_MODE_RACETARGET", kModeTargetRace},
    {"GAME_MODE_RACESTORY", kModeStoryRace},
    {"GAME_MODE_MOVIE_ENDING", kModeEndingMovie},
};
// The warning sees only the first 5 of the 6 rows, so "GAME_MODE_MOVIE_ENDING" gives kModeNone
// there. A name for both hosts must be added before the last row and this count raised with it.
constexpr int kWarningModeNames = 5;

constexpr HostLogs kDriveLogs = {
    .run = "MenuDrive::AddCmdRun [%d:%s]\n",
    .runInit = "MenuDrive::AddCmdRun mode->init [%d:%s]\n",
    .noVsSelectLabel = "MenuDrive::AddCmdSwVSSelect:[%s] is no label name.\n",
    .termLayers = "MenuDrive::CtrlUpdate eChangeMode_Term eChangeMode_Term LayerCmnInit\n",
    .termWaitCount =
        "MenuDrive::CtrlUpdate eChangeMode_Term_wait eChangeMode_Term_wait m_termmode_cnt[%d].... m_Mode\n",
    .termWaitEnd = "MenuDrive::CtrlUpdate eChangeMode_Term_wait eChangeMode_Term_wait  m_Mode IsEnd[%d].... m_Mode\n",
    .termWaitNet = "MenuDrive::CtrlUpdate eChangeMode_Term_wait eChangeMode_Term_wait net IsEnd[%d].... m_Mode\n",
    .deleted = "MenuDrive::CtrlUpdate eChangeMode_Term_wait delete m_Mode\n",
};

constexpr HostLogs kWarningLogs = {
    .run = "ModeWarning::AddCmdRun [%d:%s]\n",
    .runInit = "ModeWarning::AddCmdRun mode->init [%d:%s]\n",
    .noVsSelectLabel = "ModeWarning::AddCmdSwVSSelect:[%s] is no label name.\n",
    .termLayers = "ModeWarning::CtrlUpdate eChangeMode_Term eChangeMode_Term LayerCmnInit\n",
    .termWaitCount =
        "ModeWarning::CtrlUpdate eChangeMode_Term_wait eChangeMode_Term_wait m_termmode_cnt[%d].... m_Mode\n",
    .termWaitEnd = "ModeWarning::CtrlUpdate eChangeMode_Term_wait eChangeMode_Term_wait IsEnd[%d].... m_Mode\n",
    .termWaitNet = nullptr,  // The warning waits for no network step.
    .deleted = "ModeWarning::CtrlUpdate eChangeMode_Term_wait delete m_Mode\n",
};

// Without a network manager the machine counts as alone, the same as with a manager whose joined
// set is empty.
bool IsAlone() {
    const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
    return manager == nullptr || manager->GetJoinedSet().empty();
}

}  // namespace

PlayMenuHost::PlayMenuHost(bool drive) : m_bDrive(drive) {
    // The versus objects exist only when there is a network manager, which is why m_pMenuVS is
    // tested for null before each use as an object. InitMenu accepts the null pointer and then
    // registers no versus commands.
    if (NetManager::GetInstance() != nullptr) {
        m_pVersus = std::make_unique<VSNetCommon>();
        m_pMenuVS = std::make_unique<MenuVS>();
        m_pMenuVS->SetScript(m_pMenu.get());
    }
    InitMenuLayoutText();
    InstallMenuScriptEndHook();
}

PlayMenuHost::~PlayMenuHost() {
    // The hook captures this host and reads m_pMenuVS. That member is destroyed before the base
    // class lets go of m_pMenu, so a hook left in place could reach a versus menu that no longer
    // exists.
    m_pMenu->SetEndHook({});  // The versus menu goes first.
    if (m_pSubMenu != nullptr) {
        m_pSubMenu->term();
    }
}

ModeId PlayMenuHost::FindNextMode(const char* name) const {
    const int rows = m_bDrive ? static_cast<int>(std::size(kNextModes)) : kWarningModeNames;
    for (int row = 0; row < rows; ++row) {
        if (std::strcmp(kNextModes[row].name, name) == 0) {
            return kNextModes[row].mode;
        }
    }
    return kModeNone;
}

void PlayMenuHost::RegistSharedFlowCommands() {
    LayoutScript& flow = *m_pFlow;
    flow.addCammand("init", [this](LAYOUTSCRIPT_CommandArg* line) { return RunInit(*line); });
    flow.addCammand("run", [this](LAYOUTSCRIPT_CommandArg* line) { return RunSubMenu(*line); });
    flow.addCammand("ldScript", [this](LAYOUTSCRIPT_CommandArg* line) {
        // When the load step calls back, the end hook is set again, and m_bSubMenuCreated is
        // cleared so that a Refresh under the new script does not end a sub-menu because of the
        // earlier one.
        return m_scriptLoad.Run(*m_pMenu, line->args[0], [this] {
            InstallMenuScriptEndHook();
            m_bSubMenuCreated = false;
        });
    });
    ScriptHost::RegistFlowBasics(flow, *m_pMenu, LayoutScriptMgr::kNoNextMode, GetLogName());
    flow.addCammand("setBattleMenu", [](LAYOUTSCRIPT_CommandArg* line) {
        GameInfo::GetInstance().SetVersusReady(ScriptHost::ToInt(line->args[0]) == 1);
        return true;
    });
    flow.addCammand("syncVSSelect", [](LAYOUTSCRIPT_CommandArg*) { return IsAlone(); });
    flow.addCammand("swVSSelect", [this](LAYOUTSCRIPT_CommandArg* line) {
        // The arguments are labels: a lone machine jumps to args[0], one with joined partners to
        // args[1]. With "swVSSelect A B", playing alone leads to A.
        const int position = IsAlone() ? 0 : 1;
        if (!ScriptHost::JumpToLabelAt(*line, 0, position)) {
            Sys::Printf(Sys::kLogInfoD, Logs().noVsSelectLabel, position < line->count ? line->args[position] : "");
        }
        return false;
    });
}

void PlayMenuHost::InstallMenuScriptEndHook() {
    m_pMenu->SetEndHook([this] { OnMenuScriptEnd(); });
}

void PlayMenuHost::OnMenuScriptEnd() {
    // A screen's layout values for the versus menu end with its script.
    if (m_pMenuVS != nullptr && m_pMenuVS->IsStarted()) {
        m_pMenuVS->ResetLAYVal(nullptr);
    }
}

const HostLogs& PlayMenuHost::Logs() const {
    return m_bDrive ? kDriveLogs : kWarningLogs;
}

void PlayMenuHost::FillTestUser() {
    constexpr int kPlaysPerUse = 25;
    constexpr uint32_t kUserIdPerUse = 12345;
    GameInfo& info = GameInfo::GetInstance();
    // Works on a copy, so nothing changes until SetUserData. The numbers are added to the present
    // ones: a user at play 10 comes out at play 35.
    UserData user = info.GetUserData();
    user.cardPlay = false;  // Nothing of it is saved on a card or on the server.
    user.name = "TEST DRIVER";
    user.playCount += kPlaysPerUse;
    user.userId += kUserIdPerUse;
    info.SetUserData(user);
    Sys::Printf(Sys::kLogInfoD, "%s: the test user, play %d\n", GetLogName(), user.playCount);
}

// True lets the flow go on; false means that the command is not finished and is to be run again
// with the same line. Branches that wait must therefore bear being entered many times, and keep
// what they need between calls in members.
bool PlayMenuHost::RunInit(LAYOUTSCRIPT_CommandArg& line) {
    const std::string_view name = line.args[0];
    if (name == "menu") {
        InitMenu(m_pMenuVS.get());
        return true;
    }
    if (name == "debugmenu") {
        InitMenu(m_pMenuVS.get());
        FillTestUser();
        return true;
    }
    if (m_bDrive && name == "menuBlackVSNG") {
        Sys::Fade::SetFade(Sys::Fade::kBlackOut);
        InitMenu(m_pMenuVS.get());
        return true;
    }
    if (name == "race_TA") {
        // Takes several calls. The first schedules the reset and notes it in m_bRacePending, so
        // that later calls only wait instead of starting the countdown again. The last clears the
        // note, and the next "race_TA" begins afresh.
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
            m_pMenuVS->Start(ScriptHost::ToInt(line.args[1]));
        }
        return true;
    }
    if (name == "TermNet" || name == "NetOff") {
        if (m_pMenuVS && m_pMenuVS->IsStarted()) {
            // Both names stop the versus menu but differ in the argument: "TermNet" passes true,
            // "NetOff" false. A menu that is not started is left alone, so repeating either does
            // no harm to the flow.
            m_pMenuVS->Stop(name == "TermNet");
        }
        return true;
    }
    if (name == "InitEntry" || name == "TermEntry") {
        m_bEntry = name == "InitEntry";
        if (m_bDrive) {
            Sys::Printf(Sys::kLogInfoD,
                        m_bEntry ? "game_flow MSGSCRPT_INIT_InitEntry\n" : "game_flow MSGSCRPT_INIT_TermEntry \n");
        }
        return true;
    }
    if (name == "Refresh") {
        RegistCommonLayers();
        m_bMenuHold = false;
        m_cmnMenu.GetCredit().SetDisp(false);
        m_pMenu->EndScript();
        m_pMenu->ExecFrame();
        m_scriptLoad.Clear();
        // The sub-menu is not deleted here. It is put into its ending state, and CtrlUpdate
        // carries it through setEnd, the wait and term over the following frames.
        if (m_bSubMenuCreated && m_pSubMenu != nullptr) {
            m_niChangeState = eChangeMode_Term;
        }
        m_niRunState = 0;
        m_bSubMenuCreated = false;
        ShowCommonMenu();
        return true;
    }
    Sys::Printf(Sys::kLogInfoD, "game_flow init:[%s] is no init name.\n", line.args[0]);
    return false;
}

bool PlayMenuHost::RunSubMenu(LAYOUTSCRIPT_CommandArg& line) {
    // From the second call on, this only watches the sub-menu: false while it exists, and true
    // once StepSubMenuEnd has deleted it. Clearing the state then lets the next "run" create a new
    // one.
    if (m_niRunState != 0) {
        if (m_pSubMenu != nullptr) {
            return false;
        }
        m_niRunState = 0;
        return true;
    }
    const int kind = FindRunKind(line.args[0]);
    if (kind < 0) {
        Sys::Printf(Sys::kLogInfoD, "game_flow cmd[run]:[%s] is no run name.\n", line.args[0]);
        return false;
    }
    Sys::Printf(Sys::kLogInfoD, Logs().run, kind, line.args[0]);
    RegistCommonLayers();
    m_niSceneKind = kSceneMenu;
    m_bSubMenuCreated = true;
    // For these two kinds the common menu is to be reset afterwards. The request stays pending
    // while the sub-menu lives, because CtrlUpdate reaches CreateMode only when there is none.
    m_niCommonMenuReset = kind == SubMenuLinks::kTimeAttack || kind == SubMenuLinks::kTargetStart ? 1 : 0;
    if (m_bDrive && kind == SubMenuLinks::kTargetEnd) {
        m_bEntry = true;
    }
    m_pSubMenu = CreateSubMenu(kind, GetSubMenuContext());
    m_pSubMenu->init();
    // The sub-menu's ctrl is not called until its wait has returned true.
    m_niChangeState = eChangeMode_Wait;
    Sys::Printf(Sys::kLogInfoD, Logs().runInit, kind, line.args[0]);
    m_niRunState = 1;
    return false;
}

void PlayMenuHost::CtrlUpdate() {
    if (m_pSubMenu == nullptr) {
        CreateMode();
        return;
    }
    switch (m_niChangeState) {
    case eChangeMode_Run:
        // Any answer other than kModeNone ends the sub-menu. The value itself is not kept here,
        // and the ending begins in the same frame through the fall-through.
        if (m_pSubMenu->ctrl() == kModeNone) {
            break;
        }
        [[fallthrough]];
    case eChangeMode_Term:
        // Registering the common layers again clears the layer manager, so the sub-menu's own
        // draws are gone well before the sub-menu is deleted.
        RegistCommonLayers();
        m_niTermWait = kTermWaitFrames;
        m_niChangeState = eChangeMode_Term_wait;
        m_pSubMenu->setEnd();
        Sys::Printf(Sys::kLogInfoD, "%s", Logs().termLayers);
        break;
    case eChangeMode_Term_wait:
        StepSubMenuEnd();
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

void PlayMenuHost::StepSubMenuEnd() {
    // The count starts at kTermWaitFrames, which is 6. The next six calls lower it to 0 and
    // return, and the seventh is the first to step the sub-menu again.
    if (m_niTermWait > 0) {
        --m_niTermWait;
        Sys::Printf(Sys::kLogInfoD, Logs().termWaitCount, m_niTermWait);
        return;
    }
    // The sub-menu still needs its ctrl to reach its end, also while the network is waited for
    // below. Its answer no longer matters, because the end has already been decided.
    m_pSubMenu->ctrl();
    if (!m_pSubMenu->IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, Logs().termWaitEnd, 0);
        return;
    }
    // The drive menu lets the entry's network steps end before the sub-menu goes; the warning has none.
    const MenuNetUtil* net = GetSubMenuContext().net;
    if (net != nullptr && net->IsBusy()) {
        if (Logs().termWaitNet != nullptr) {
            Sys::Printf(Sys::kLogInfoD, Logs().termWaitNet, 0);
        }
        return;
    }
    // term comes before the deletion, as in the destructor. The empty pointer then releases the
    // waiting "run" and sends CtrlUpdate back to CreateMode.
    m_pSubMenu->term();
    m_pSubMenu.reset();
    m_niChangeState = eChangeMode_Gone;
    Sys::Printf(Sys::kLogInfoD, "%s", Logs().deleted);
}

}  // namespace Mode
