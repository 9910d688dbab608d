// A CPU rival's driver: plays the rival's scene in the story, sets its pace and picks its way through the traffic.
#pragma once

#include <span>

#include "Vorna/Car/Model/rkShaker.h"
#include "Vorna/Rival/rkLanePlanner.h"
#include "Vorna/Rival/rkRivalCar.h"

namespace rk {

/// Keeps a rival near a place that the story wants it in. The product of the two factors scales its speed.
struct SRivalPace {
    void Reset();
    void SetLimits(float speedMin, float speedMax, float distanceMin, float distanceMax);
    /// The frame distances are what each covered in the last frame.
    void Chase(float odo, float frameDistance, float targetOdo, float targetFrameDistance);
    void Relax();

    float fSpeedFactor = 1.0f;     ///< Matches the target's speed.
    float fDistanceFactor = 1.0f;  ///< Closes the gap.
    float fSpeedMin = 0.8f;
    float fSpeedMax = 1.2f;
    float fDistanceMin = 0.85f;
    float fDistanceMax = 1.15f;
    bool bSettled = true;
};

class CRivalController {
public:
    enum class EState {
        Ambush = 1,  ///< Parked until the player passes the first event.
        Wait,        ///< Cruises along and never joins the race.
        Chase,       ///< Comes up from behind.
        Run,
        Approach,  ///< Gets just ahead of the player, who is to see the last event.
        Dropout,
        Blow,
        Spin,
        HalfSpin,
        Stopped,  ///< Stays in sight.
        Gone,
    };

    /// The record must outlive the controller.
    void Init(const SRivalParam& param);
    /// `rivals` may hold nulls and the rival itself.
    void Drive(const CRivalCar& rival, std::span<const SCarPosition> traffic, const SCarPosition& player,
               std::span<const CRivalCar* const> rivals);
    /// After Drive, during the count-down: keeps the start speed and the place on the grid.
    void StartRoll(const CRivalCar& rival, float px, float speed);
    /// Ends the wait for the first event.
    void SetStartFlag() { m_bStart = true; }

    const SRivalCommand& GetCommand() const { return m_command; }
    EState GetState() const { return m_eState; }
    bool IsRacing() const { return m_eState >= EState::Chase && m_eState <= EState::HalfSpin; }  ///< It can be hit.
    bool IsActive() const { return m_eState >= EState::Run && m_eState <= EState::Stopped; }     ///< It is shown.

private:
    enum class ECloseness { Apart, PlayerClosing, RivalClosing, OnPlayersTail };

    void InitEvents(const SRivalEvents& events);
    void UpdateState(const CRivalCar& rival, float playerOdo);
    EState GetNextState(float odo, float playerOdo) const;
    void Enter(EState state, const CRivalCar& rival);
    void UpdatePace(const SCarPosition& own, const SCarPosition& player);
    void PlayLastEvent(float odo);
    static ECloseness GetCloseness(const SCarPosition& own, const SCarPosition& player);
    void PlanLastEvent(const CCourseTracker& tracker);
    void PlanRace(const CRivalCar& rival, std::span<const SCarPosition> traffic, const SCarPosition& player,
                  std::span<const CRivalCar* const> rivals, ECloseness closeness);
    bool IsInLastEvent() const { return m_eState >= EState::Dropout && m_eState <= EState::HalfSpin; }

    const SRivalParam* m_pParam = nullptr;
    EState m_eState = EState::Run;
    SRivalPace m_pace;
    CLanePlanner m_planner;
    CFlashBlink m_flash{2.5f};
    SRivalCommand m_command;
    float m_fProgress = 0.0f;  ///< Through the last event, 0..1.
    bool m_bToLeft = false;    ///< The side to which the last event takes the car.
    bool m_bStart = false;
    int m_nFrame = 0;
};

}  // namespace rk
