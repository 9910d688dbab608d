// The HUD elements that every race mode shows, whatever its console: meter, gear, the wrong-way warning, the start
// display, the information panel and the finish approach. It creates, steps, draws and releases them for the console
// manager, which is its only user, and ends the race display when the player has driven the wrong way for too long.
// Main thread only; the draws run from render callbacks at the frame's end.
#pragma once

#include "APP/Layout/Hud/RaceLayoutMeter.h"
#include "APP/Layout/Hud/RaceLayoutRaceBasic.h"
#include "APP/Layout/Hud/RaceLayoutRaceStart.h"
#include "APP/Layout/Hud/RaceLayoutReverseGuid.h"

class CommonConsole {
public:
    CommonConsole() = default;
    virtual ~CommonConsole() = default;

    /// A race that runs already (a story race after an interval event) keeps its elements.
    void InitConsole(int kind, int create);
    /// Steps every element once; nonzero while any still loads.
    int IsLoading();
    /// Nonzero while the race display is to end because the player retired.
    int Update();
    /// Below the mode console's first layer: the meter, in the view from behind the car.
    void DrawFront();
    /// Above it: the meter in the cockpit view, and the other elements.
    void DrawMain();
    void DrawUpdateText();
    void Term();

    void SetSEEnable(int flag);
    void SetTimeAttack();
    /// 5 or more is none.
    void SetRaceStartType(int type);

    /// Written by the console manager.
    int m_bShown = 0;
    int m_bStrategyBusy = 0;

    RaceLayoutMeter& GetMeter() { return m_meter; }
    RaceLayoutGearShift& GetGearShift() { return m_gearShift; }
    RaceLayoutReverseGuid& GetReverseGuid() { return m_reverseGuid; }
    RaceLayoutRaceStart& GetRaceStart() { return m_raceStart; }
    RaceLayoutRaceBasic& GetRaceBasic() { return m_raceBasic; }
    RaceLayoutBeforeFinish& GetBeforeFinish() { return m_beforeFinish; }
    bool IsCreated() const { return m_bNoCreate == 0; }

private:
    /// 0 for the view from behind the car, 1 for the cockpit; 1 without a meter record.
    static int GetPlayerView();
    void CheckSpeedSpot();

    RaceLayoutMeter m_meter;
    RaceLayoutGearShift m_gearShift;
    RaceLayoutReverseGuid m_reverseGuid;
    RaceLayoutRaceStart m_raceStart;
    RaceLayoutRaceBasic m_raceBasic;
    RaceLayoutBeforeFinish m_beforeFinish;
    int m_bNoCreate = 0;
    int m_kind = 0;
    int m_bRetireHonourDone = 0;
};
