// The race's state machine: runs the clocks, keeps the running order and says when and how the race ends.
#pragma once

#include <bitset>

#include "Vorna/Race/Rules/rkCheckpoints.h"
#include "Vorna/Race/Rules/rkRanking.h"

namespace rk {

struct SRefereeSetup {
    EGameMode mode = EGameMode::None;
    ERaceState firstState = ERaceState::None;
    float timeLeft = 0.0f;  ///< s.
    bool canRetire = false;
    bool isChampionRace = false;   ///< The order is settled when the first of the two cars finishes.
    float suspendOdo = kFloatMax;  ///< Of the player.
};

class CReferee {
public:
    /// The checkpoints and the link must outlive the referee.
    CReferee(const SRefereeSetup& setup, Checkpoints& checkpoints, CLinx& link, const OdoList& odo);

    /// Once a frame, before the cars move.
    void Step(const OdoList& odo, float playerSpeed);
    /// Once a frame, after they have moved: whether the player drove against the reverse limit.
    void NoteHeldBack(bool isHeldBack);

    ERaceState GetState() const { return m_state; }
    ERaceState GetPreviousState() const { return m_previousState; }  ///< Before the last step.
    float GetCountDown() const { return m_countDown; }
    float GetTimeLeft() const { return m_timeLeft; }
    float GetRetireCountDown() const;
    bool IsRetireWarning() const { return m_heldBack.any(); }
    const SRanking& GetCurrentRanking() const { return m_current; }
    /// All zero until the finish is latched.
    const SRanking& GetFinalRanking() const { return m_final; }
    bool IsFinishLatched() const { return m_isLatched; }

private:
    void RunClocks();
    ERaceState NextState(float playerSpeed) const;
    ERaceState AfterRun() const;
    ERaceState AfterSlowDown(float playerSpeed) const;
    ERaceState AfterStopWait() const;
    void Enter(ERaceState state);
    void PrepareGoal();
    void LatchFinish();
    bool HasAnyCarFinished() const;
    bool IsGoalReached() const;

    SRefereeSetup m_setup;
    Checkpoints& m_checkpoints;
    CLinx& m_link;

    ERaceState m_state = ERaceState::None;
    ERaceState m_previousState = ERaceState::None;
    float m_timeLeft = 0.0f;
    float m_countDown = 0.0f;
    float m_retireTime = 0.0f;
    float m_slowDownTime = 0.0f;
    float m_goalWaitTime = 0.0f;
    std::bitset<3> m_heldBack;  ///< The last frames: a car that bounces off the limit is still driving the wrong way.

    SRanking m_current;
    SRanking m_final;
    bool m_isLatched = false;
};

}  // namespace rk
