// The warning for a car that goes the wrong way. While the race library's retire count-down runs it shows the warning
// with a beep, switches to the count-down when 3.63 s or less are left, and when the count-down runs out it enters the
// retire into the story or target records once. It also tells the console whether the race has ended by retirement.
// Its movie is blank while no message is up, so it always draws. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/RaceLayoutFrame.h"

class RaceLayoutReverseGuid : public RaceLayoutFrame {
public:
    /// "get_rvrs_msg", and the state read back from it.
    enum Message : int {
        kMessageNone = 0,
        kMessageWarning = 1,
        kMessageCountDown = 2,
        kMessageCleared = 3,
        kMessageCountDownGone = 4,  ///< Only read back: the count-down message has left.
    };

    RaceLayoutReverseGuid();
    virtual ~RaceLayoutReverseGuid();

    void Create();
    void Update();
    void Draw() { m_Flash.Draw(); }

    /// The count-down has run out, or the race library has retired the car.
    bool IsRetireDecided() const;

    int GetMessageState() const;

private:
    void ShowWarning();
    void ShowCountDown();
    void StoreRetire();
    void StoreStoryRetire();
    void StoreTargetRetire();
    void StepBeep();

    int m_bCountDownShown = 0;
    int m_bWarningShown = 0;
    RacePhase m_beep;
    int m_bRecordsWritten = 0;
};
