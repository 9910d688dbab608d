#include "APP/Mode/Debug/Card/CUserUnlock.h"

#include "APP/Mode/Debug/Card/CardToolSteps.h"
#include "engine/Draw/Draw.h"

namespace Mode {

// The touch runs as the tools share it.
static_assert(CUserUnlock::kStepStopped == kTouchStopped && CUserUnlock::kStepTouch == kTouchStart &&
              CUserUnlock::kStepWaitTouch == kTouchWaiting && CUserUnlock::kStepLoadUser == kTouchDone);

CUserUnlock::CUserUnlock() : CardTool("USER UNLOCK") {}

ModeId CUserUnlock::Step(const PadWords& words) {
    // Once the player is loaded the save is awaited, so that the tool never leaves a player locked.
    if (m_niStep == kStepWaitSave) {
        if (!m_saveTerminalResult.isDone()) {
            return kModeNone;
        }
        m_statusText = IsSuccess(m_saveTerminalResult.getResResult()) ? "SaveTerminalResultが成功しました。"
                                                                      : "SaveTerminalResult(T021)を失敗しました。";
        m_niStep = kStepDone;
        return kModeNone;
    }
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if (StepTouchAndLogin(kStepWaitLoadUser)) {
        return kModeNone;
    }
    switch (m_niStep) {
    case kStepWaitLoadUser:
        if (!m_loadUser.isDone()) {
            break;
        }
        if (!IsSuccess(m_loadUser.getResResult())) {
            Fail("LoadUserを失敗しました。");  // Nobody to save for.
            break;
        }
        SendSaveTerminalResult(m_saveTerminalResult, m_loadUser.response());
        m_niStep = kStepWaitSave;
        break;
    default:
        break;  // Stopped or done: only the exit chord acts.
    }
    return kModeNone;
}

}  // namespace Mode
