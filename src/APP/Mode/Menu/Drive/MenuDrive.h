// Mode 9: the main road of a play on a drive cabinet. The flow script "game_flow" ("event_mode_game_flow" in event
// mode) runs the entry, selection and confirmation screens, names the race, and after it the result and continue
// screens; when it has ended, the mode answers the mode that it named, or the attract. It also watches the test
// switch, the shop's batch setting and the cabinet link. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Menu/Common/MenuHost.h"

namespace Mode {

class CmdEntry;
class GIEntry;
class MenuUtilEntry;
class MenuVS;
class VSNetCommon;

class MenuDrive final : public MenuHost {
public:
    MenuDrive();
    ~MenuDrive() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    int GetVersusStep() const { return m_niVersusStep; }
    bool IsChallenged() const { return m_bChallenger; }
    const MenuUtilEntry& GetEntry() const { return *m_pEntry; }
    int GetTestState() const { return m_niTestState; }

private:
    void RegistFlowCommands();
    void RegistEntry();
    /// The time-attack and story sub-menus, which take the menu script and the entry's network steps too.
    std::unique_ptr<Base> CreateEntrySubMenu(int kind);
    void RegistCommonLayers() override;
    bool RunInit(LAYOUTSCRIPT_CommandArg& line);
    bool RunSubMenu(LAYOUTSCRIPT_CommandArg& line);

    void CreateMode();
    void CtrlUpdate();
    bool StepTestExit();
    bool IsBatchSettingRequested() const;
    int NetUpdate();
    bool CheckEventAbort();

    std::unique_ptr<VSNetCommon> m_pVersus;
    std::unique_ptr<MenuVS> m_pMenuVS;  ///< The versus menu of the menu scripts.
    // The entry of a play: the card, the player's data and the car, and the commands that the flow drives it by.
    std::unique_ptr<MenuUtilEntry> m_pEntry;
    std::unique_ptr<CmdEntry> m_pCmdEntry;
    std::unique_ptr<GIEntry> m_pGIEntry;
    bool m_bRacePending = false;
    bool m_bEntry = false;
    bool m_bNextNamed = false;
    bool m_bScriptEnded = true;
    bool m_bTestFlag = false;
    int m_niTestState = 0;
    bool m_bFontLoading = false;

    // The watch of the cabinet link.
    bool m_bAbortHandled = false;
    int m_niVersusStep = 0;
    bool m_bChallenger = false;
    int m_niOldConnectMax = 0;
    int m_niOwnStateSeen = -1;
    bool m_bFirstChecked = false;
};

}  // namespace Mode
