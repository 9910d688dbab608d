// The two elements that frame a race in time: the start display of the count-down, with a hint about shifting for a
// manual gearbox, and the finish approach, which calls out 5 km and 3 km to go and, in the last 700 m, whether the
// player leads or trails the nearest rival or the target. Distances are shown in metres. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/RaceLayoutFrame.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutRaceStart : public RaceLayoutFrame {
public:
    virtual ~RaceLayoutRaceStart() = default;

    void Create();
    /// The race mode's message 0 to 4; anything else is none.
    void SetShiftMessage(int message);
    int GetShiftMessage() const { return m_niShiftMessage; }
    /// Shows the start display once 3.4 s or less of the count-down are left.
    void Update();
    /// Once per Create.
    void Show();
    void Draw();

private:
    int m_niShiftMessage = 0;
    int m_bShow = 0;
};

class RaceLayoutBeforeFinish : public RaceLayoutFrame {
public:
    /// What the finish message says.
    enum FinishMessage : int {
        kFinishNone = 0,
        kFinishLeading = 1,     ///< The player is ahead of the nearest rival.
        kFinishClose = 2,       ///< The rival is ahead, by less than 300 m, or it has been a close battle.
        kFinishTargetDone = 3,  ///< The target has finished, the player not yet.
        kFinishTrailing = 4,    ///< The rival is well ahead.
        kFinish3Km = 5,         ///< The distance calls.
        kFinish5Km = 6,
    };

    virtual ~RaceLayoutBeforeFinish() = default;

    void Create();
    void Update();
    void Draw();

    /// The finish message for the current race status, which also stores the distances.
    int Judge();

    /// The owner sets it right after Create to keep the element out of the race.
    int m_bStop = 0;

    float GetRivalDistance() const { return m_fRivalDistance; }
    float GetPlayerDistance() const { return m_fPlayerDistance; }

private:
    float NearestRivalDistance() const;
    void ShowMessage(int message);
    void StepAlert();
    void StepDistanceCall();

    rk::SRaceStatus m_status;
    int m_bShow = 0;
    int m_bCloseBattle = 0;
    int m_niFirstMessage = kFinishNone;
    float m_fRivalDistance = 0.0f;   ///< Metres.
    float m_fPlayerDistance = 0.0f;  ///< Metres.
    RacePhase m_alert;
    RacePhase m_distanceCall;
    int m_niDistanceStage = kFinishNone;  ///< kFinish5Km after the 5 km call, kFinish3Km after the 3 km call.
};
