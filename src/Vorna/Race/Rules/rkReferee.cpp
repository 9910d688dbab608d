/*
 * Runs the race's state machine and clocks and fixes the result. Each Step advances the clocks,
 * ranks the cars, latches a target race's result where needed and makes at most one transition.
 * NextState only decides, while Enter carries out what a new state needs. The checkpoints tell
 * when the player has passed the goal and are advanced by the caller, not here; the link carries
 * the result to the peers.
 */
#include "Vorna/Race/Rules/rkReferee.h"

#include <algorithm>

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

using enum ERaceState;

constexpr float kCountDownSeconds = 4.0f;
constexpr float kRetireSeconds = 4.0f;
constexpr float kSlowDownSeconds = 3.5f;
constexpr float kStandstill = kKmh;

constexpr int kDebugColumn = 4;
constexpr int kTimeRow = 1;
constexpr int kStateRow = 2;
constexpr float kLongestShownTime = 99999.0f;

constexpr const char* kDoubleRule = "============================================================\n";

}  // namespace

CReferee::CReferee(const SRefereeSetup& setup, Checkpoints& checkpoints, CLinx& link, const OdoList& odo)
    : m_setup(setup),
      m_checkpoints(checkpoints),
      m_link(link),
      m_timeLeft(setup.timeLeft),
      m_current(MakeRanking(odo, link)) {
    // Runs after m_current is ranked, since entering TimeUp or GoalWait copies it.
    Enter(setup.firstState);
}

void CReferee::Step(const OdoList& odo, float playerSpeed) {
    PagePrint(kDebugColumn, kTimeRow, "Time %d ", static_cast<int>(std::clamp(m_timeLeft, 0.0f, kLongestShownTime)));
    PagePrint(kDebugColumn, kStateRow, "[%s]   ", rkGetStateName(m_state));

    RunClocks();
    m_current = MakeRanking(odo, m_link);

    // A target race goes on after the target has finished; against a champion the gap at that moment counts.
    const bool isSettled = m_setup.isChampionRace && m_isLatched;
    // Without a champion this latches anew in each frame of Run, so m_final follows the cars until
    // the player finishes too.
    if (m_setup.mode == EGameMode::Target && m_state == Run && HasAnyCarFinished() && !isSettled) {
        LatchFinish();
    }

    m_previousState = m_state;
    if (const ERaceState next = NextState(playerSpeed); next != m_state) {
        Enter(next);
    }
    // What is published must not change once others may be averaging it.
    if (m_state != Goal) {
        // Comes after Enter, so a fresh latch goes out in the same step. The step that enters Goal
        // publishes nothing, as m_final may then hold the agreed mean.
        PublishFinish(m_final, m_isLatched, m_link);
    }
}

void CReferee::NoteHeldBack(bool isHeldBack) {
    // One bit per call with the newest in bit 0.
    m_heldBack <<= 1;
    m_heldBack[0] = isHeldBack;
}

float CReferee::GetRetireCountDown() const {
    return m_setup.canRetire ? std::max(kRetireSeconds - m_retireTime, 0.0f) : kRetireSeconds;
}

void CReferee::RunClocks() {
    const float step = FrameClock().fStep;
    if (m_state == Run) {
        m_timeLeft = std::max(m_timeLeft - step, 0.0f);
    } else if (m_state == CountDown) {
        m_countDown = std::max(m_countDown - step, 0.0f);
    } else if (m_state == SlowDown) {
        m_slowDownTime += step;
    } else if (m_state == GoalWait) {
        m_goalWaitTime += step;
    }
    // Any frame without the warning starts the count again, so only an unbroken 4 s leads to
    // Retire.
    m_retireTime = IsRetireWarning() ? m_retireTime + step : 0.0f;

    // Added after the deduction and before NextState looks: a clock that just fell to 0 but earns
    // 60 s keeps the race in Run.
    if (m_state == CountDown || m_state == Run) {
        m_timeLeft += m_checkpoints.TakeBonus();
    }
}

ERaceState CReferee::NextState(float playerSpeed) const {
    switch (m_state) {
    case CountDown:
        return m_countDown <= 0.0f ? Run : CountDown;
    case Run:
        return AfterRun();
    case SlowDown:
        return AfterSlowDown(playerSpeed);
    case StopWait:
        return AfterStopWait();
    case GoalWait:
        return m_link.AllPeers([](const LxData& data) { return data.finish.bFinished != 0; }) ? Goal : GoalWait;
    default:
        // States without a case here, such as Goal, TimeUp, Suspend and Retire, are final.
        return m_state;
    }
}

// The order of the tests is the priority: a car that crosses the goal in the frame in which time
// runs out has still finished.
ERaceState CReferee::AfterRun() const {
    if (m_current.odo[kPlayerIndex] > m_setup.suspendOdo) {
        return Suspend;
    }
    if (IsGoalReached()) {
        return GoalWait;
    }
    if (m_timeLeft <= 0.0f) {
        return SlowDown;
    }
    return m_setup.canRetire && m_retireTime >= kRetireSeconds ? Retire : Run;
}

ERaceState CReferee::AfterSlowDown(float playerSpeed) const {
    // Rolling over the goal after time has run out still counts.
    if (IsGoalReached()) {
        return GoalWait;
    }
    if (m_slowDownTime >= kSlowDownSeconds || playerSpeed < kStandstill) {
        return StopWait;
    }
    return m_timeLeft > 0.0f ? Run : SlowDown;
}

ERaceState CReferee::AfterStopWait() const {
    // TimeUp is accepted as well, because a peer may have left StopWait a little earlier; waiting
    // for StopWait alone could then last forever.
    if (m_link.AllPeers([](const LxData& data) { return data.state == StopWait || data.state == TimeUp; })) {
        return TimeUp;
    }
    return IsGoalReached() ? GoalWait : StopWait;
}

void CReferee::Enter(ERaceState state) {
    m_state = state;
    if (state == CountDown) {
        m_countDown = kCountDownSeconds;
    } else if (state == TimeUp) {
        LatchFinish();
    } else if (state == GoalWait) {
        m_goalWaitTime = 0.0f;
        // A target race keeps the result latched during Run; the other modes take the order of
        // this moment.
        if (m_setup.mode != EGameMode::Target || !m_isLatched) {
            LatchFinish();
        }
    } else if (state == Goal) {
        PrepareGoal();
    }
}

void CReferee::PrepareGoal() {
    Print("%s <Prep_Goal>\n---------------------------\n", kDoubleRule);
    Print("  fTSysInc_GoalWait = %f\n", m_goalWaitTime);
    Print("---------------[ SELF - OdoList OfFinish ] \n");
    // Printed before the agreed mean replaces it below.
    m_final.Print();
    Print("---------------[ SELF - PacketFin ] \n");
    PrintLinkFinish(m_link.GetSelfData().finish);
    if (IsLinkedMode(m_setup.mode)) {
        m_final = AgreeOnFinish(m_final, m_link);
    }
    Print("%s", kDoubleRule);
}

void CReferee::LatchFinish() {
    m_final = m_current;
    // Sent to the peers as bFinished, for which they wait in GoalWait.
    m_isLatched = true;
}

bool CReferee::HasAnyCarFinished() const {
    const float bestRival = *std::max_element(m_current.odo.begin() + 1, m_current.odo.end());
    // The player is judged by the checkpoints, the others by their odometers, as only the player's
    // car has checkpoints.
    return m_checkpoints.IsFinished() || bestRival > m_checkpoints.GetGoalOdo();
}

bool CReferee::IsGoalReached() const {
    // In a target race only the player's own finish ends the run; elsewhere the first car home
    // ends it for everyone.
    return m_setup.mode == EGameMode::Target ? m_checkpoints.IsFinished() : HasAnyCarFinished();
}

}  // namespace rk
