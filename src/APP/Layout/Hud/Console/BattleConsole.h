// The console of the versus race: the rank and distance, the gaps, the rivals' markers and the junction's signpost
// during the race; the opponents' introduction before it; the places, or the time-up, after it; the wipe; and the wait
// for a linked cabinet's challenge. Main thread only; needs the engine, for the link.
#pragma once

#include <memory>

#include "APP/Layout/Hud/Console/ModeConsole.h"
#include "APP/Layout/Hud/Console/RaceScreen.h"
#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Layout/Hud/RaceLayoutJunctionGuid.h"
#include "APP/Layout/Hud/RaceLayoutMarker.h"
#include "APP/Layout/Hud/RaceLayoutRestDistance.h"

class BattleConsole : public ModeConsole {
public:
    BattleConsole();
    ~BattleConsole() override;

    void InitConsole() override;
    void Term() override;
    void GetReadyLayout() override { m_pBattleInfo->GetReadyLayout(); }
    int Update() override;
    void DrawStep1() override;
    void DrawStep2() override;
    void DrawUpdateText() override;
    int IsLoading() override;
    int IsNotFinishPhase() override { return m_finishPhase.Is(kFinishShow) ? 0 : 1; }
    void SetSEEnable(int flag) override;
    void DeleteBeforeRaceLayoutInfo() override {}

    RaceLayoutRankAndRestDistance& GetRankAndRestDistance() { return m_rankAndRestDistance; }
    RaceLayoutBattleMarker& GetMarker() { return m_marker; }
    RaceLayoutJunctionGuid& GetJunctionGuid() { return m_junctionGuid; }

private:
    OpponentLayers Layers();
    void Decide(const Outcome& outcome);
    int IsFinished();
    void UpdatePlaceNames();
    void SetVersusRace(bool running);

    RaceLayoutRankAndRestDistance m_rankAndRestDistance;
    std::unique_ptr<RaceScreen> m_pBattleInfo;
    RaceLayoutBattleMarker m_marker;
    std::unique_ptr<RaceScreen> m_pRankFinish;
    std::unique_ptr<RaceScreen> m_pTimeup;
    std::unique_ptr<RaceScreen> m_pIntroduction;
    RaceLayoutJunctionGuid m_junctionGuid;
    RaceLayoutFader m_fader;
    RaceLayoutIntruderWait m_intruderWait;
    int m_bLevelUpDone = 0;
    int m_bHonourDone = 0;
    Mode::VSNetCommon m_versus;
};
