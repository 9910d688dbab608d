// Unlocks a player on the game server: the player's IC card is touched, the player is loaded, and a terminal result
// without any change of the cars is saved at once, as the terminal opens and closes a visit. One player a visit of
// the tool; it shows its step and its outcome as a status text. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace Mode {

class CUserUnlock final : public DeveloperMode {
public:
    enum Step : int {
        kStepStopped = 0,  ///< After a failure: only the exit chord acts.
        kStepTouch = 1,
        kStepWaitTouch = 2,
        kStepLoadUser = 3,
        kStepDone = 4,  ///< The player has been unlocked, or the save failed.
        kStepWaitLoadUser = 5,
        kStepWaitSave = 6,  ///< Not left until the save is answered.
    };

    void init() override;
    void term() override;
    bool wait() override { return true; }
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetStep() const { return m_niStep; }
    const std::string& GetStatusText() const { return m_statusText; }

private:
    void Fail(const char* text);

    std::string m_statusText = "...";
    int m_niStep = kStepTouch;
    tlayout::CICCard m_icCard;
    tlayout::RPCCtrlRes<tlayout::pb::LoadUserResponse> m_loadUser;
    tlayout::RPCCtrlRes<tlayout::pb::SaveTerminalResultResponse> m_saveTerminalResult;
};

}  // namespace Mode
