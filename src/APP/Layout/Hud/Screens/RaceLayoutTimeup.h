// The time-up: the message when the race clock runs out before the goal, a fade to black, and the race's outcome in
// the player's records where a time-up counts as one (a lost story episode or target battle, a versus race). In the
// operator's event mode it shows the versus finish with the player's place instead. One element serves every console.
// Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutTimeup {
public:
    /// What Create is given: the console's kind, which chooses the message.
    enum Kind : int { kVersusOrTimeAttack = 0, kStory = 1, kTarget = 2 };

    RaceLayoutTimeup() = default;
    virtual ~RaceLayoutTimeup() { m_Phase.Clear(); }

    void Create(int mode);
    void Remove() { m_Flash.Remove(); }
    void UpdateFlash() { m_Flash.Update(); }
    bool IsRemoving() const { return m_Flash.IsRemoving(); }
    bool IsLoading() { return m_Flash.IsLoading(); }
    void In() { m_Flash.In(); }
    void Out() { m_Flash.Out(); }
    bool IsInEnd() const { return m_Flash.IsInEnd(); }
    bool IsOutEnd() const { return m_Flash.IsOutEnd(); }

    /// `allowed` while the console's finish sequence is in its finishing phase.
    void Update(bool allowed);
    void Draw();
    /// Shown, gone, and the screen faded to black.
    bool IsEnd() const;

private:
    enum Phase : int { kWait, kIn, kHold, kFade, kDone, kEventShown };

    void Start();
    void StartEvent();
    void WriteRecords();
    static void SetStoryTimeupRecord();
    static void SetTargetTimeupRecord();
    static void SetChallengeTimeupLosses();

    FlashCommonInOut m_Flash;
    RacePhase m_Phase;
    bool m_bShow = false;
    int m_nMode = kVersusOrTimeAttack;
    bool m_bEvent = false;
    rk::SPlayResult m_PlayResult;
};
