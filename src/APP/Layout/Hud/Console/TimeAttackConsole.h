// The console of the time-attack race: the remaining distance and the timing panel during the race; the finish, the
// time-up and the result after it; the wipe to black; and the wait for a linked cabinet's challenge. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Hud/Console/ModeConsole.h"
#include "APP/Layout/Hud/Console/RaceScreen.h"
#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Layout/Hud/RaceLayoutRestDistance.h"
#include "APP/Layout/Hud/RaceLayoutTimeAttackTime.h"

class TimeAttackConsole : public ModeConsole {
public:
    TimeAttackConsole();
    ~TimeAttackConsole() override;

    void InitConsole() override;
    void Term() override;
    void GetReadyLayout() override {}
    int Update() override;
    void DrawStep1() override {}
    void DrawStep2() override;
    void DrawUpdateText() override {}
    int IsLoading() override;
    int IsNotFinishPhase() override { return m_finishPhase.Is(kFinishShow) ? 0 : 1; }
    void SetSEEnable(int /*flag*/) override {}
    void DeleteBeforeRaceLayoutInfo() override {}

    RaceLayoutRestDistance& GetRestDistance() { return m_restDistance; }
    RaceLayoutTimeAttackTime& GetTime() { return m_time; }
    RaceLayoutFader& GetFader() { return m_fader; }

private:
    void Decide(const Outcome& outcome);
    int IsFinished();

    RaceLayoutRestDistance m_restDistance;
    RaceLayoutTimeAttackTime m_time;
    std::unique_ptr<RaceScreen> m_pFinish;
    std::unique_ptr<RaceScreen> m_pTimeup;
    std::unique_ptr<RaceScreen> m_pResult;
    RaceLayoutFader m_fader;
    RaceLayoutIntruderWait m_intruderWait;
    int m_bHonourDone = 0;
};
