// Mode 0: brings the cabinet from power-on to play. It checks every device of the cabinet's role, the clock, the
// network and the servers, one step a frame, behind a screen of check lines.
//
// It leaves for the warning, on a relay cabinet for kModeNetworkDummy, and for the test mode when the test switch is
// on and the devices have been started. After an error that switch is the only way out.
#pragma once

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/StartUp/StartUpStates.h"

namespace Mode {

class StartUp final : public Base {
public:
    /// `next` follows the start-up, unless it ends on a relay.
    explicit StartUp(std::shared_ptr<UpdateClient> updates = std::make_shared<UpdateClient>(),
                     ModeId next = kModeWarning);
    ~StartUp() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    /// The devices and the bookkeeping that the earlier runs made have ended with the services that held them, so
    /// the next run is a first start again and makes them anew.
    static void ForgetEarlierRuns();

    StartUpState GetState() const { return m_eState; }
    const StartUpStatus& GetStatus() const { return m_run; }

private:
    void RunCurrentState();
    void CountWait(const char* what);
    void Leave();

    StartUpState m_eState = StartUpState::Boot;
    Checks::Run m_run;
    int m_niFramesWaited = 0;  ///< Since the last progress.
    ModeId m_eNext;
};

}  // namespace Mode
