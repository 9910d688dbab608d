// Unlocks a player on the game server: the player's IC card is touched, the player is loaded, and a terminal result
// without any change of the cars is saved at once, as the terminal opens and closes a visit. One player a visit of
// the tool; it shows its step and its outcome as a status text. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Debug/Card/CardToolSteps.h"

namespace Mode {

class CUserUnlock final : public CardTool {
public:
    CUserUnlock();

    enum Step : int {
        kStepStopped = kFailedStep,  ///< After a failure: only the exit chord acts.
        kStepTouch = kFirstStep,
        kStepWaitTouch = kTouchWaiting,
        kStepLoadUser = kTouchDone,
        kStepDone = 4,  ///< The player has been unlocked, or the save failed.
        kStepWaitLoadUser = 5,
        kStepWaitSave = 6,  ///< Not left until the save is answered.
    };

    void init() override { Restart(); }
    void term() override { LetGo(); }

    ModeId Step(const PadWords& words) override;
};

}  // namespace Mode
