// Modes 11 and 12: the attract between plays, of a drive cabinet and of a terminal. The flow script "attract" sets up
// the menu scene, may show screens of its own, and runs the attract sub-menu, whose answer is the next mode: a play,
// the attract movie, another attract cycle, the test mode or a batch setting. Main thread only.
#pragma once

#include "APP/Mode/Menu/Common/MenuHost.h"

namespace Mode {

class AttractMenuNetwork;

class AttractMenuBase : public MenuHost {
public:
    ~AttractMenuBase() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;

    ModeId GetSubModeAnswer() const { return m_niSubModeAnswer; }

protected:
    explicit AttractMenuBase(bool terminal);

private:
    void RegistFlowCommands();
    void RegistCommonLayers() override;
    bool RunSubMode(LAYOUTSCRIPT_CommandArg& line);
    void CreateMode();
    void CtrlUpdate();
    void UpdatePlaceStatus();
    void SaveBookKeeping();

    const bool m_bTerminal;
    std::unique_ptr<AttractMenuNetwork> m_pNetwork;
    ModeId m_niSubModeAnswer = kModeNone;
    bool m_bFontLoading = false;
};

class AttractMenu final : public AttractMenuBase {
public:
    AttractMenu() : AttractMenuBase(false) {}
};

class AttractMenuTerminal final : public AttractMenuBase {
public:
    AttractMenuTerminal() : AttractMenuBase(true) {}
};

}  // namespace Mode
