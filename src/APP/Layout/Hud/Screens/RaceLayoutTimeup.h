// The time-up: the message when the race clock runs out before the goal, a fade to black, and the race's outcome in
// the player's records where a time-up counts as one (a lost story episode or target battle, a versus race). In the
// operator's event mode it shows the versus finish with the player's place instead. One element serves every console.
// Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutTimeup final : public LayoutScreen {
public:
    /// What Create is given: the console's kind, which chooses the message.
    enum Kind : int { kVersusOrTimeAttack = 0, kStory = 1, kTarget = 2 };

    RaceLayoutTimeup() { AddMovie(m_Flash); }
    ~RaceLayoutTimeup() override { m_Phase.Clear(); }

    /// The screen's Create, with the message of the console's kind.
    void Create(int mode);
    void UpdateFlash() { UpdateMovies(); }
    void In() { m_Flash.In(); }
    void Out() { m_Flash.Out(); }
    bool IsInEnd() const { return m_Flash.IsInEnd(); }
    bool IsOutEnd() const { return m_Flash.IsOutEnd(); }

    /// `allowed` while the console's finish sequence is in its finishing phase.
    void Update(bool allowed);
    void Draw() override;
    /// Shown, gone, and the screen faded to black.
    bool IsEnd() const override;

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
