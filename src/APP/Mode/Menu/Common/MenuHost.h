// The part of a script-hosting mode that the warning, the attract and the drive menu build alike: a common menu, a
// flow script that names the screens, the menu script that the flow loads screen by screen, one sub-menu at a time,
// and the delayed reset of the common menu. Each mode steps these in its own order. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/ScriptHost.h"

namespace Mode {

class MenuVS;

class MenuHost : public Base {
public:
    /// The flow's states, as the logs name them.
    enum FlowState : int { MSM_RUN, MSM_RUNNING, MSM_RUN_SCRPTEND, MSM_MODE_END };

    /// The switch between sub-menus.
    enum ChangeState : int {
        eChangeMode_Term = 0,
        eChangeMode_Gone = 5,
        eChangeMode_Wait = 6,
        eChangeMode_Run = 7,
        eChangeMode_Term_wait = 8,
    };

    enum SceneKind : int { kSceneNone, kSceneMenu };

    static constexpr int kTermWaitFrames = 6;

    MenuHost();
    ~MenuHost() override;

    /// The menu scene's layers and the running sub-menu; nothing while a race scene loads or the common menu resets.
    void draw() override;

    /// The answer of ctrl once the flow has ended; kModeNone before.
    ModeId GetNextModeId() const { return m_niNextMode; }
    int GetFlowState() const { return m_niFlowState; }
    const Base* GetSubMenu() const { return m_pSubMenu.get(); }
    const LayoutScript& GetFlowScript() const { return *m_pFlow; }
    const LayoutScript& GetMenuScript() const { return *m_pMenu; }

protected:
    /// Clears the layer manager and registers the common menu's draws under the mode's layer numbers.
    virtual void RegistCommonLayers() = 0;

    /// Clears the layer manager, resets the common menu and counts down to `target` (or to nothing).
    void ScheduleMenuReset(int target);
    /// True while the reset counts down.
    bool UpdateMenuReset();
    /// Steps the menu scene and the common menu: true while either, or a race behind the menus, still loads.
    bool UpdateScenes();

    /// "init,menu": the menu scene, the common menu created, its draws registered.
    void StartMenuScene(bool createCommonMenu);
    /// The menu scene started with a fresh common menu, and the menu script's commands registered.
    void InitMenu(MenuVS* versus);
    /// Clears the menu script's commands and registers those that every menu script may use, with the versus menu's
    /// when the mode has one.
    void RegistMenuCommands(MenuVS* versus);
    /// What a mode adds to every menu script's commands: nothing, unless it runs screens of its own there.
    virtual void RegistOwnMenuCommands(LayoutScript&) {}
    /// The common menu shown again under the mode's layers, once a sub-menu or a race has given the screen back.
    void ShowCommonMenu();
    /// The layers of the warning and the drive menu, which differ only in where the versus start is drawn.
    void RegistPlayLayers(LayoutLayerMgr::Layer vsStartLayer);
    /// The first part of CreateMode: a pending reset of the common menu, which is all that happens in that frame.
    bool ResetCommonMenuIfAsked();

    static void QueueLayerDraw() { ScriptHost::QueueLayerDraw(true); }
    static void InstallMenuTexts() { ScriptHost::InstallMenuTexts(); }

    /// The test-switch and batch exits, which go through "lbl_noinitnextmode_end".
    static constexpr const char* kLabelNoInitNextModeEnd = "lbl_noinitnextmode_end";
    static constexpr const char* kLabelVsMenuNext = "lbl_vs_menu_nxt";

    MenuDComMenu m_cmnMenu;
    std::unique_ptr<LayoutScript> m_pMenu;  ///< Both are large: never on the stack.
    std::unique_ptr<LayoutScript> m_pFlow;
    std::unique_ptr<TextureBankGuard> m_guard;
    MenuReset m_menuReset;
    ScriptLoadStep m_scriptLoad;
    std::unique_ptr<Base> m_pSubMenu;

    int m_niChangeState = eChangeMode_Run;
    int m_niFlowState = MSM_RUN;
    int m_niSceneKind = kSceneNone;
    int m_niRunState = 0;  ///< 1 while a sub-menu started by "run" lives.
    int m_niTermWait = 0;
    int m_niCommonMenuReset = 0;  ///< 1: the next CreateMode only resets the common menu.
    bool m_bSubMenuCreated = false;
    ModeId m_niNextMode = kModeNone;
};

}  // namespace Mode
