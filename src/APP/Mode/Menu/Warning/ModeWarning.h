// Mode 1: what the player sees between the start-up and the attract, the warning and notice screens, in the order of
// the flow script "warning". It hands over to the attract of the cabinet's role. The operator's test switch, a batch
// setting from the shop's terminal and a versus challenge cut it short. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Menu/Common/PlayMenuHost.h"

namespace Mode {

class ModeWarning final : public PlayMenuHost {
public:
    ModeWarning();
    ~ModeWarning() override;

    void init() override;
    void term() override;
    bool wait() override { return true; }
    ModeId ctrl() override;
    void draw() override;

    int GetVersusStep() const { return m_niVersusStep; }

private:
    void RegistFlowCommands();
    void RegistCommonLayers() override;
    SubMenuContext GetSubMenuContext() override;

    void CreateMode() override;
    void TestEarlyExits();
    void UpdateNewChallenger();
    void UpdatePlaceStatus();

    int m_niVersusStep = 0;
    bool m_bVersusLatch = false;
    bool m_bTestJumped = false;
    bool m_bBatchJumped = false;
};

}  // namespace Mode
