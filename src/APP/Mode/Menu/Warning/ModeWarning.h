// Mode 1: what the player sees between the start-up and the attract, the warning and notice screens, in the order of
// the flow script "warning". It hands over to the attract of the cabinet's role. The operator's test switch, a batch
// setting from the shop's terminal and a versus challenge cut it short. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Menu/Common/MenuHost.h"

namespace Mode {

class VSNetCommon;
class MenuVS;

class ModeWarning final : public MenuHost {
public:
    /// The sub-menus that "run" may start, by name.
    enum RunKind : int { FM_TA, FM_GETTITLE, FM_CONTINUE, FM_TARGET_START, FM_TARGET_END, FM_STORY, FM_STORY_END };

    ModeWarning();
    ~ModeWarning() override;

    void init() override;
    void term() override;
    bool wait() override { return true; }
    ModeId ctrl() override;
    void draw() override;

    int GetVersusStep() const { return m_niVersusStep; }
    bool IsMenuScriptHeld() const { return m_bMenuHold; }

private:
    void RegistFlowCommands();
    void RegistCommonLayers() override;
    bool RunInit(LAYOUTSCRIPT_CommandArg& line);
    bool RunSubMenu(LAYOUTSCRIPT_CommandArg& line);
    bool CreateSubMenu(const char* name);

    void CreateMode();
    void CtrlUpdate();
    void TestEarlyExits();
    void UpdateNewChallenger();
    void UpdatePlaceStatus();

    std::unique_ptr<VSNetCommon> m_pVersus;
    std::unique_ptr<MenuVS> m_pMenuVS;  ///< The versus menu of the menu scripts.
    int m_niVersusStep = 0;
    bool m_bVersusLatch = false;
    bool m_bMenuHold = false;
    bool m_bRacePending = false;
    bool m_bEntry = false;
    bool m_bTestJumped = false;
    bool m_bBatchJumped = false;
};

}  // namespace Mode
