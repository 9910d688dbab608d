/*
 * Runs the wait as a chain of states kept in one member function pointer. Each ctrl call runs one
 * state, which may choose the state for the next frame; ctrl names a mode only once ClearCredits
 * has set the end flag.
 */
#include "APP/Mode/Batch/BatchSettingStates.h"

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/PlayState/GameInfo.h"

namespace Mode {

ModeId BatchSettingStates::ctrl() {
    (this->*m_pState)();
    if (!m_bEnded) {
        return kModeNone;
    }
    return GameInfo::GetInstance().IsTestModeRequested() ? kModeTest : kModeStartUp;
}

/// The start-up, or the attract mode, opens the acceptor again.
void BatchSettingStates::LockCoins() {
    GameInfo::GetInstance().SetCoinLock(true);
    m_pState = &BatchSettingStates::WaitSettingEnd;
}

void BatchSettingStates::WaitSettingEnd() {
    UpdateScreen();
    // Any other answer ends the wait, also the -1 of a terminal off the link.
    if (GetTerminalState() != GID_BATCH_SETTING) {
        m_pState = &BatchSettingStates::Apply;
    }
}

void BatchSettingStates::Apply() {
    // With nothing received the old settings stay, but the credits are cleared all the same.
    m_pState = ApplyBatchSetting() ? &BatchSettingStates::AfterApply : &BatchSettingStates::ClearCredits;
}

void BatchSettingStates::AfterApply() {
    m_pState = &BatchSettingStates::ClearCredits;
}

/// The credits were bought at the old prices.
void BatchSettingStates::ClearCredits() {
    using namespace Sys::Device;
    // This state stays current, so a further ctrl call must not clear twice.
    if (m_bEnded) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    CreditRecord credits = info.GetEventSetting();
    credits.ClearCredits();
    info.SetEventSetting(credits);

    if (const int coins = JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot); coins > 0) {
        JvioControl::AddCoin(kIoBoardNode, kCoinSlot, coins);
    }
    if (const int presses = JvioControl::GetServiceCount(kIoBoardNode, kCoinSlot); presses > 0) {
        JvioControl::AddService(kIoBoardNode, kCoinSlot, presses);
    }
    m_bEnded = true;
}

}  // namespace Mode
