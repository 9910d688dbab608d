// How far the goal is: the remaining distance alone (story races), or with the player's place and the number of
// entrants (battle, event and target races). Above 1 km the distance changes only when it crosses a 100 m mark, and
// then shows the distance rounded up to the next 100 m; below it follows the car. Main thread only.
#pragma once

#include "APP/Layout/Hud/RaceLayoutFrame.h"

/// The displayed distance that both elements share.
class RaceDistanceReadout {
public:
    /// Metres to the goal in, metres to show out.
    float Step(float metres);
    void Reset() { *this = RaceDistanceReadout(); }

private:
    float m_fDisplayed = 0.0f;  ///< Metres.
    int m_niRemainder = 0;      ///< The last distance modulo 100 m.
};

class RaceLayoutRestDistance : public RaceLayoutFrame {
public:
    RaceLayoutRestDistance();
    virtual ~RaceLayoutRestDistance();

    void Create();
    void Update();
    void Draw() { m_Flash.Draw(); }

private:
    RaceDistanceReadout m_readout;
};

class RaceLayoutRankAndRestDistance : public RaceLayoutFrame {
public:
    virtual ~RaceLayoutRankAndRestDistance() = default;

    void Create();
    void Update();
    void Draw() { m_Flash.Draw(); }
    /// Two rivals show as entry variant 1, three as 2, any other count as 0.
    void SetValues(int distance, int position, int rivalCount);

    /// The values of the owner's adapter; this element has none.
    int GetCount() const { return 0; }

private:
    RaceDistanceReadout m_readout;
    int m_niPosition = 0;
    int m_niRivalCount = 0;
    int m_bFinished = 0;
};
