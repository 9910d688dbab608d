// The signpost of the next junction in a versus race: while the race library reports a junction ahead and undecided,
// it shows the two destinations, left and right, and the junction's shape; when the player takes a branch it marks
// that side, holds it for 0.8 s and lets the sign leave. The destination names come from the message texts. Main
// thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/RaceLayoutFrame.h"

class RaceLayoutJunctionGuid : public RaceLayoutFrame {
public:
    enum Phase : int { kIdle, kSignUp, kBranchChosen, kLeaving };

    virtual ~RaceLayoutJunctionGuid() = default;

    void Create();
    void Update();
    /// Puts the two destinations up; false when the same pair is up already.
    bool In(int left, int right);
    void Draw();
    void DrawText() { m_Flash.DrawUpdateText(); }
    bool IsOutEnd() const { return m_bShow != 0 && m_Flash.IsOutEnd(); }

    /// The race manager's junction shape as the movie numbers it.
    static int GetFlashJunctionType(int junctionType);
    /// The message text id of a destination, or 0 for one that has no name.
    static int GetDestinationMessage(int destination);

    int GetPhase() const { return m_phase.m_usPhaseID; }

private:
    int m_bShow = 0;
    int m_niLeft = 0;
    int m_niRight = 0;
    RacePhase m_phase;
};
