/*
 * Runs the continue screen and the title awards that follow a race. In both, init makes a screen
 * through ScreenLinks, the first step of ctrl polls the loads and brings in the common background,
 * and the next updates the screen until it finishes and ctrl can answer kSubMenuDone. Both also
 * run without a common menu, which then counts as loaded.
 */
#include "APP/Mode/Menu/Common/FlowSubMenus.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr ModeId kSubMenuDone = kModeDebugMenu;  ///< Any id ends a sub-menu; this one is what they answer.

// With a menu present this clears its shown flag, so that the next BringBackground shows the
// background again.
void NoCommonMenu(MenuDComMenu* common) {
    if (common == nullptr) {
        Sys::Printf(Sys::kLogInfo, "Warning:common menu no initialize\n");
    } else {
        common->SetShown(false);
    }
}

/// The background comes in once for a chain of sub-menus. False while the common menu still loads.
bool BringBackground(MenuDComMenu* common) {
    if (common == nullptr) {
        return true;
    }
    if (common->IsBaseLoading()) {
        return false;
    }
    if (!common->IsShown()) {
        common->ShowBackground();
        common->SetShown(true);
    }
    return true;
}

// In the title entries -1 stands for nothing to show: a code of 12 stays 12, while 0 becomes -1.
int PositiveOrNone(int value) {
    return value > 0 ? value : -1;
}

}  // namespace

// ---- Continue

MenuDContinue::MenuDContinue(MenuDComMenu* commonMenu, LayoutScript* menuScript, MenuNetUtil* net, const MenuVS* versus)
    : m_pCommon(commonMenu), m_pMenuScript(menuScript), m_pNet(net), m_pVersus(versus) {
    NoCommonMenu(commonMenu);
}

MenuDContinue::~MenuDContinue() = default;

void MenuDContinue::init() {
    m_background.SetNames(kBackgroundName);
    m_background.Create();
    ScreenLinks::ContinueSetup setup;
    setup.hasUser = GameInfo::GetInstance().GetUserData().userId != 0;
    setup.commonMenu = m_pCommon;
    setup.menuScript = m_pMenuScript;
    setup.net = m_pNet;
    // The screen keeps a pointer to a member. m_pScreen is declared after m_background and is
    // therefore destroyed first.
    setup.background = &m_background;
    // Captures the pointer and not this; the question is put to the versus menu at each call, and
    // a null one counts as not started.
    setup.isVersusStarted = [versus = m_pVersus] { return versus != nullptr && versus->IsStarted(); };
    m_pScreen = ScreenLinks::Get().createContinue(setup);
    m_pScreen->Create();
    m_niStep = 0;
}

void MenuDContinue::term() {
    // Null when init has not run.
    if (m_pScreen != nullptr) {
        m_pScreen->Remove();
    }
    m_background.Remove();
}

bool MenuDContinue::IsEnd() {
    if (m_background.IsLoading() || IsScreenLoading()) {
        return false;
    }
    return m_pCommon == nullptr || !m_pCommon->IsBaseLoading();
}

ModeId MenuDContinue::ctrl() {
    // The screen's end is answered one call late: the frame whose Update finishes it still returns
    // kModeNone.
    if (IsScreenFinished()) {
        return kSubMenuDone;
    }
    switch (m_niStep) {
    case 0:
        if (IsMenuSceneLoading()) {
            break;
        }
        m_background.Update();
        m_pScreen->Update();
        // BringBackground stands last because it acts as well as asks: the || keeps it from
        // showing the common background before this menu's own background and screen have loaded.
        if (m_background.IsLoading() || IsScreenLoading() || !BringBackground(m_pCommon)) {
            break;
        }
        // IsBaseLoading does not cover this part, so it is waited for separately.
        if (m_pCommon != nullptr && m_pCommon->GetVSStart().IsLoading()) {
            break;
        }
        m_background.SetUpdateEnable(true);
        m_background.SetDrawEnable(true);
        m_niStep = 1;
        break;
    case 1:
        m_background.Update();
        m_pScreen->Update();
        if (m_pScreen->IsFinished()) {
            m_niStep = 2;
        }
        break;
    case 2:
    case 3:
        ++m_niStep;
        break;
    default:
        break;
    }
    return kModeNone;
}

// ---- Titles

MenuDGetTitle::MenuDGetTitle(MenuDComMenu* commonMenu) : m_pCommon(commonMenu) {
    NoCommonMenu(commonMenu);
    m_entries.fill(-1);
}

MenuDGetTitle::~MenuDGetTitle() = default;

void MenuDGetTitle::init() {
    HonorProc::CheckTeamStickerHonor();
    const UserData& user = GameInfo::GetInstance().GetUserData();
    m_entries[0] = user.classInfo.mLevelCount > 0 ? 1 : -1;
    // Won titles fill the slots from 1 on, in order. Slot 0 is 1 if the level count is above zero,
    // and slot 6 takes the special title.
    for (size_t i = 0; i < user.titles.won.size(); ++i) {
        m_entries[1 + i] = PositiveOrNone(static_cast<int>(user.titles.won[i].code));
    }
    m_entries[4] = -1;
    m_entries[5] = -1;
    m_entries[6] = PositiveOrNone(static_cast<int>(user.titles.special));
    m_pScreen = ScreenLinks::Get().createGetTitle(m_pCommon, m_entries);
    m_pScreen->Create();
    m_niStep = 1;
}

bool MenuDGetTitle::wait() {
    return !Sys::Shader::IsLoading();
}

ModeId MenuDGetTitle::ctrl() {
    switch (m_niStep) {
    case 1:
        m_pScreen->Update();
        if (!m_pScreen->IsLoading() && BringBackground(m_pCommon)) {
            m_niStep = 2;
        }
        break;
    case 2:
        m_pScreen->Update();
        if (m_pScreen->IsFinished()) {
            m_niStep = 3;
        }
        break;
    case 3:
        m_niStep = 4;
        return kSubMenuDone;
    default:
        break;
    }
    // Step 4 keeps answering that the sub-menu is done if ctrl is called again.
    return m_niStep == 4 ? kSubMenuDone : kModeNone;
}

}  // namespace Mode
