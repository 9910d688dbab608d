// The course of the batch-setting mode, in which a drive cabinet waits while the terminal's operator changes the
// shop's settings. The mode itself adds the screen and the link.
#pragma once

#include "APP/Mode/Base/Base.h"

namespace Mode {

class BatchSettingStates : public Base {
public:
    /// One state a frame. Leaves for the test mode when its switch is on, and else for the start-up.
    ModeId ctrl() override;

protected:
    virtual void UpdateScreen() = 0;

    /// The terminal's BatchSettingState; -1 while it is not on the link.
    virtual int GetTerminalState() const = 0;

    /// Stores the terminal's settings. False when it has sent none.
    virtual bool ApplyBatchSetting() = 0;

private:
    void LockCoins();
    void WaitSettingEnd();
    void Apply();
    void AfterApply();
    void ClearCredits();

    void (BatchSettingStates::*m_pState)() = &BatchSettingStates::LockCoins;
    bool m_bEnded = false;
};

}  // namespace Mode
