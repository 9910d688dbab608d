// The result of a target (ghost) battle that ended at the goal: win or lose, the advantage, the dress-up gauge, and
// messages for a revenge, a crown, a challenge prize or a place in the nationwide list. It writes the player's target
// record as soon as the result shows. The target console owns it. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/ResultGaugeSound.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutTargetResult final : public RaceResultScreen {
public:
    RaceLayoutTargetResult();
    ~RaceLayoutTargetResult() override;

    void Create() override;

    /// The competition race's advantage (millimetres), taken while `keep` is 0.
    void SetCompetitionAdvantage(int keep, float value);

    /// `allowed` in the console's finish phase, from the goal to the end of the screen.
    void Update(bool allowed);
    void Draw() override;
    bool IsOutFinished() const;

private:
    enum Phase : int { kWaitGoal, kBeforeResult, kResultIn, kHold, kExit };

    void ShowResult();
    void WriteResultValues();
    bool IsSpecialCar() const;

    rk::SPlayResult m_PlayResult;
    RacePhase m_Phase;
    int m_nPointBefore = -1;
    int m_nLevelBefore = -1;
    ResultGaugeSound m_nGaugeSE;
    float m_fCompetitionAdvantage = 0.0f;
};
