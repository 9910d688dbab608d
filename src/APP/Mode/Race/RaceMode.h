// What the four race modes share: the race behind a loading screen, the race manager once a frame, the race picture
// with its console, and the exit to the next mode once the race is over or interrupted: the drive menu in play, the
// debug menu when the race was started without the menu script, or the test mode.
//
// The frame: the exit test leaves with a pending id once the fade has ended and the race display is ready; requests
// (the test switch, a challenger) set that id only while none is pending; the loading phases run until the racing
// phase; then the race is stepped, and the console's end of the race sets the id. Main thread only.
#pragma once

#include <memory>

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Race/RaceDisplay.h"

namespace Sys::Device {
class FFBEffect;
class GameInput;
}  // namespace Sys::Device

namespace Mode {

class RaceMode : public Base {
public:
    /// The lines that a race mode logs, in the words of its own class.
    struct Logs {
        const char* create;
        const char* deleted;
        const char* init;
        const char* wait;
        const char* term;
        const char* exit;  ///< With the next mode.
        const char* exitTest;
        const char* callExitTest;
        const char* callExitChallenger;
        const char* callExitReturn;
        const char* callExitMenu;
        const char* loadingStart = nullptr;  ///< Optional: the loading phase's start and end.
        const char* loadingEnd = nullptr;
    };

    struct Traits {
        const Logs* logs;   ///< Static.
        const char* place;  ///< The phase timer's place name.
        RaceConsoleKind console;
        int racingPhase;
        float firstPhaseSeconds = 0.5f;
    };

    ~RaceMode() override;

    void init() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;
    void term() override;

    int GetRaceFrameCount() const { return m_niRaceFrame; }
    ModeId GetPendingExit() const { return m_eExit; }
    const RacePhase& GetPhase() const { return m_phase; }
    bool IsRacing() const { return m_phase.Is(m_traits.racingPhase); }

protected:
    explicit RaceMode(const Traits& traits);

    /// Steps 1 to 7 of init: the screen black, the race set up, the loading screen and the guide started.
    void StartRace();
    /// The pending id once the race may be left, else kModeNone.
    ModeId TestExit();
    void RequestTestMode();
    void RequestChallenger();
    /// RacePhase::Update and the phase's handler; true only in the racing phase once its handler has answered true.
    bool StepPhase();
    /// The start of a race frame: the pending exit once it may be taken, the requests, the phases, and in the racing
    /// phase the race manager's step and AfterRaceStep. False where the frame ends, with the mode to go to in `next`
    /// (kModeNone to stay).
    bool StepRace(ModeId& next);
    /// The console's race step; true when the race is over, which sets the pending id.
    bool StepRaceDisplay();
    /// Draws the race, its pictures and its console.
    void DrawRace();
    void SetExit(ModeId exit, const char* log);

    /// The loading phases of the target race; the time attack and the story race have their own.
    virtual bool RunPhase(int phase);
    /// The opening phase: once the loading screen's time is up the race is set up and `loadingPhase` follows.
    void RunOpening(int loadingPhase, bool setUpDebugInfo);
    /// The loading phase: true once the race and its console have loaded.
    bool RunLoading();
    /// After the race manager's update, before the console: the time attack's speed check.
    virtual void AfterRaceStep() {}
    /// The picture over the race view: the sub camera's, or the time attack's flash.
    virtual void DrawOverlay();
    /// In term, before the race is torn down: the time attack's speed checks.
    virtual void ReleaseModeParts() {}
    /// What a challenger does besides leaving: the target race gives back its ghost lock.
    virtual void OnChallenger() {}
    /// The console passes of the start scene; the time attack has none.
    virtual bool HasStartScenePasses() const { return true; }

    const Traits m_traits;
    int m_niRaceFrame = 0;
    std::shared_ptr<Sys::Device::GameInput> m_pGameInput;
    std::shared_ptr<Sys::Device::FFBEffect> m_pFFBEffect;
    RaceDisplayParts m_display;
    ModeId m_eExit = kModeNone;
    RacePhase m_phase;
};

/// Mode 6: against another player's recorded run.
class RaceTarget final : public RaceMode {
public:
    RaceTarget();

private:
    void OnChallenger() override;
};

/// Mode 7: against the clock, with the course's speed checks.
class RaceTimeAttack final : public RaceMode {
public:
    RaceTimeAttack();

    void init() override;

private:
    bool RunPhase(int phase) override;
    void ReleaseModeParts() override;
    void AfterRaceStep() override;
    void DrawOverlay() override;
    bool HasStartScenePasses() const override { return false; }
};

}  // namespace Mode
