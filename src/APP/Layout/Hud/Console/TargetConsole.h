// The console of the target (ghost) race: the distance display (the rank and distance, or in the ghost competition the
// advantage), the gap and the ghost's marker during the race; the introduction before it; the result or the time-up
// after it; the wipe; the wait for a linked cabinet's challenge. At the end it books levels, titles and the regional
// challenge's progress. Main thread only; needs the engine, for the link.
#pragma once

#include <memory>

#include "APP/Layout/Hud/Console/ModeConsole.h"
#include "APP/Layout/Hud/Console/RaceLayoutTemplateInterface.h"
#include "APP/Layout/Hud/Console/RaceScreen.h"
#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Layout/Hud/RaceLayoutMarker.h"

class TargetConsole : public ModeConsole {
public:
    TargetConsole();
    ~TargetConsole() override;

    void InitConsole() override;
    void Term() override;
    void GetReadyLayout() override { m_pBattleInfo->GetReadyLayout(); }
    int Update() override;
    void DrawStep1() override;
    void DrawStep2() override;
    void DrawUpdateText() override { m_pBattleInfo->DrawText(); }
    int IsLoading() override;
    int IsNotFinishPhase() override { return m_finishPhase.Is(kFinishShow) ? 0 : 1; }
    void SetSEEnable(int flag) override { m_pIntroduction->SetSEEnable(flag != 0); }
    void DeleteBeforeRaceLayoutInfo() override { m_pIntroduction->DeleteBeforeRaceLayoutInfo(); }

    /// Kept from the first start for the console's life.
    RaceLayoutTemplateInterface* GetDistanceDisplay() const { return m_pRestDistanceInterface.get(); }
    RaceLayoutBattleMarker& GetMarker() { return m_marker; }

private:
    OpponentLayers Layers();
    void Decide(const Outcome& outcome);
    int IsFinished();
    void CheckHonours();
    void ResetRecord();
    void SetChallengeInfo();

    std::unique_ptr<RaceLayoutTemplateInterface> m_pRestDistanceInterface;
    std::unique_ptr<RaceScreen> m_pBattleInfo;
    RaceLayoutBattleMarker m_marker;
    std::unique_ptr<RaceScreen> m_pTimeup;
    std::unique_ptr<RaceScreen> m_pResult;
    std::unique_ptr<RaceScreen> m_pIntroduction;
    RaceLayoutFader m_fader;
    RaceLayoutIntruderWait m_intruderWait;
    int m_bLevelUpDone = 0;
    int m_bHonourDone = 0;
    int m_bRecordResetDone = 0;
    int m_bChallengeInfoSet = 0;
};
