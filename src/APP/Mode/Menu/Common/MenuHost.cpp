/*
 * Starts, draws and takes down what a script-driven mode shows: the 3D menu scene, the common
 * menu's parts and the menu script's commands. StartMenuScene brings the scene and parts up,
 * UpdateScenes steps them until they have loaded, and ScheduleMenuReset with UpdateMenuReset takes
 * them away. What draw shows depends on m_niSceneKind together with the process-wide scene flags.
 * The layer manager is cleared before the common menu is reset, because its entries point into
 * that menu.
 */
#include "APP/Mode/Menu/Common/MenuHost.h"

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/System/Log/Log.h"

namespace Mode {

MenuHost::MenuHost() : m_pMenu(std::make_unique<LayoutScript>()), m_pFlow(std::make_unique<LayoutScript>()) {
    // Both scripts keep a plain pointer to the same common menu. It stays valid for them because
    // m_cmnMenu is declared before the scripts and so is destroyed after them.
    m_pMenu->m_cmnMenu = &m_cmnMenu;
    m_pFlow->m_cmnMenu = &m_cmnMenu;
}

MenuHost::~MenuHost() {
    // The layers point into the common menu and the scripts.
    LayoutLayerMgr::GetInstance().Clear();
}

void MenuHost::draw() {
    if ((IsRaceScene() && IsRaceSceneLoading()) || m_menuReset.GetStep() != 0) {
        return;
    }
    InstallMenuTexts();
    if (m_pSubMenu != nullptr) {
        if (IsMenuScene()) {
            QueueLayerDraw();
        }
        // The sub-menu draws itself only while it runs and no menu scene is marked. Under
        // kSceneMenu the picture comes from the queued layers alone.
        if (m_niChangeState == eChangeMode_Run && m_niSceneKind == kSceneNone) {
            m_pSubMenu->draw();
        }
    } else if (m_niSceneKind == kSceneMenu) {
        QueueLayerDraw();
    }
}

void MenuHost::ScheduleMenuReset(int target) {
    LayoutLayerMgr::GetInstance().Clear();
    m_cmnMenu.Reset();
    // The layers and the common menu go at once; the 3D scene ends later, in this callback.
    m_menuReset.Schedule(target, [this] {
        MenuSceneTerm();
        m_niSceneKind = kSceneNone;
        m_niCommonMenuReset = 0;
    });
}

bool MenuHost::UpdateMenuReset() {
    return m_menuReset.Step([this](int target) { m_niFlowState = target; });
}

bool MenuHost::UpdateScenes() {
    if (IsMenuScene()) {
        MenuSceneUpdate();
        if (IsMenuSceneLoading()) {
            return true;
        }
    }
    if (IsRaceScene() && IsRaceSceneLoading()) {
        return true;
    }
    m_cmnMenu.Update();
    // A common menu that was never created reports busy from the start, so without IsCreated the
    // mode would wait for it forever.
    return m_cmnMenu.IsBusy() && m_cmnMenu.IsCreated();
}

void MenuHost::StartMenuScene(bool createCommonMenu) {
    MenuSceneInit();
    m_niSceneKind = kSceneMenu;
    m_niCommonMenuReset = 0;
    if (createCommonMenu) {
        m_cmnMenu.Create();
    }
    RegistCommonLayers();
}

void MenuHost::InitMenu(MenuVS* versus) {
    StartMenuScene(true);
    RegistMenuCommands(versus);
}

void MenuHost::RegistMenuCommands(MenuVS* versus) {
    LayoutScript& menu = *m_pMenu;
    m_cmnMenu.ClearSteps();
    menu.ClearRegistries();
    ScriptHost::RegistSetIndexVal(menu);
    ScriptHost::RegistSharedMenuCommands(menu, m_cmnMenu);
    ScriptHost::RegistGtGFLabel(menu, *m_pFlow);
    if (versus != nullptr) {
        versus->Regist(menu);
    }
    RegistOwnMenuCommands(menu);
}

void MenuHost::ShowCommonMenu() {
    RegistCommonLayers();
    m_niSceneKind = kSceneMenu;
    m_niCommonMenuReset = 0;
    m_cmnMenu.ShowBackground();
}

void MenuHost::RegistPlayLayers(LayoutLayerMgr::Layer vsStartLayer) {
    m_cmnMenu.RegistLayers({{MenuDComMenu::kFader1, LayoutLayerMgr::kFade1},
                            {MenuDComMenu::kFader2, LayoutLayerMgr::kFade2},
                            {MenuDComMenu::kBackground, LayoutLayerMgr::kBG},
                            {MenuDComMenu::kCover, LayoutLayerMgr::kUser1},
                            {MenuDComMenu::kCredit, LayoutLayerMgr::kCoin},
                            {MenuDComMenu::kVSStart, vsStartLayer},
                            {MenuDComMenu::kNetErrMsg, LayoutLayerMgr::kTop}});
}

// The request is used up here: a call with the flag at 1 resets and returns true, and the next
// returns false, so the caller loses one frame and not more.
bool MenuHost::ResetCommonMenuIfAsked() {
    if (m_niCommonMenuReset != 1) {
        return false;
    }
    m_niCommonMenuReset = 0;
    LayoutLayerMgr::GetInstance().Clear();
    m_cmnMenu.Reset();
    return true;
}

}  // namespace Mode
