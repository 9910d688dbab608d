// What the warning and the drive menu build alike on top of a script host: the versus menu and the versus-network
// state, the flow commands that both give their flow script, the init names of "init", the sub-menus of "run" and
// the switch between them. The two differ in their flow script, their next mode and their watch of the link.
// Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Menu/Common/MenuHost.h"
#include "APP/Mode/Menu/Common/SubMenus.h"

namespace Mode {

class MenuVS;
class VSNetCommon;
struct HostLogs;

class PlayMenuHost : public MenuHost {
public:
    ~PlayMenuHost() override;

    /// True while the sub-menu switch and the menu script stand still, after a new challenger's sequence.
    bool IsMenuScriptHeld() const { return m_bMenuHold; }

protected:
    /// `drive` chooses the drive menu's logs, its extra mode name and its entry flag at the end of a target battle.
    explicit PlayMenuHost(bool drive);

    /// The mode named by "setNextMode", or kModeNone. The ending movie is only the drive menu's.
    ModeId FindNextMode(const char* name) const;

    /// init, run, ldScript, the basics of every host, setBattleMenu, syncVSSelect and swVSSelect.
    void RegistSharedFlowCommands();
    /// "init": the names that both hosts know, in their lookup order.
    bool RunInit(LAYOUTSCRIPT_CommandArg& line);
    /// "run": false while the sub-menu that it started lives.
    bool RunSubMenu(LAYOUTSCRIPT_CommandArg& line);
    /// The sub-menu switch, or the flow when no sub-menu lives.
    void CtrlUpdate();

    /// The flow: loads the flow script, and chooses the next mode once it has ended.
    virtual void CreateMode() = 0;
    /// What the sub-menus of "run" are given.
    virtual SubMenuContext GetSubMenuContext() = 0;

    /// "debugmenu": a player without a card, for trying the screens; each use counts 25 more plays.
    void FillTestUser();
    /// Puts OnMenuScriptEnd on the menu script, which forgets its hook at every load.
    void InstallMenuScriptEndHook();
    /// Ending the menu script empties the versus menu's layout values, once that menu has started.
    void OnMenuScriptEnd();
    /// A sub-menu told to end: a few frames' grace, then polled until it has ended, and deleted.
    void StepSubMenuEnd();

    const char* GetLogName() const { return m_bDrive ? "MenuDrive" : "ModeWarning"; }
    /// The lines of "run", "swVSSelect" and the sub-menu switch, in the host's own words.
    const HostLogs& Logs() const;

    std::unique_ptr<VSNetCommon> m_pVersus;
    std::unique_ptr<MenuVS> m_pMenuVS;  ///< The versus menu of the menu scripts.
    bool m_bMenuHold = false;
    bool m_bRacePending = false;  ///< "race_TA" waits for the menu reset.
    bool m_bEntry = false;        ///< While set, ctrl steps the entry hub.

private:
    const bool m_bDrive;
};

}  // namespace Mode
