// Mode 9: the main road of a play on a drive cabinet. The flow script "game_flow" ("event_mode_game_flow" in event
// mode) runs the entry, selection and confirmation screens, names the race, and after it the result and continue
// screens; when it has ended, the mode answers the mode that it named, or the attract. It also watches the test
// switch, the shop's batch setting and the cabinet link. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Menu/Common/PlayMenuHost.h"

namespace Mode {

class CmdEntry;
class GIEntry;
class MenuUtilEntry;

class MenuDrive final : public PlayMenuHost {
public:
    MenuDrive();
    ~MenuDrive() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;

    int GetVersusStep() const { return m_niVersusStep; }
    bool IsChallenged() const { return m_bMenuHold; }
    const MenuUtilEntry& GetEntry() const { return *m_pEntry; }
    int GetTestState() const { return m_niTestState; }

private:
    /// The end of the texture-bank guard: the menu's banks and the menu backgrounds'.
    static void ReleaseBanks();
    void RegistFlowCommands();
    void RegistEntry();
    /// The entry's commands and values, for the card and colour screens that the continue screen's scripts show.
    void RegistOwnMenuCommands(LayoutScript& menu) override;
    void RegistCommonLayers() override;
    SubMenuContext GetSubMenuContext() override;

    void CreateMode() override;
    bool StepTestExit();
    bool IsBatchSettingRequested() const;
    int NetUpdate();
    bool CheckEventAbort();

    // The entry of a play: the card, the player's data and the car, and the commands that the flow drives it by.
    std::unique_ptr<MenuUtilEntry> m_pEntry;
    std::unique_ptr<CmdEntry> m_pCmdEntry;
    std::unique_ptr<GIEntry> m_pGIEntry;
    bool m_bNextNamed = false;
    bool m_bScriptEnded = true;
    bool m_bTestFlag = false;
    int m_niTestState = 0;
    bool m_bFontLoading = false;

    // The watch of the cabinet link.
    bool m_bAbortHandled = false;
    int m_niVersusStep = 0;
    int m_niOldConnectMax = 0;
    int m_niOwnStateSeen = -1;
    bool m_bFirstChecked = false;
};

}  // namespace Mode
