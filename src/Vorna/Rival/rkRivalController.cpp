/*
 * Decides frame by frame what a rival wants and gathers it in m_command: the hold, speed, steering
 * and lights that a rival's car is stepped with. Drive first reads the course's speed for the
 * place, then lets UpdateState choose the state and UpdatePace act on it, and last fills the lane
 * planner's cost field and steers by it. The target speed is set afresh each frame and then cut
 * down, while the state, the pace factors and the hold last until something changes them. Init
 * must come first, because the rest reads the record it stores.
 */
#include "Vorna/Rival/rkRivalController.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

constexpr float kPaceRate = 0.08f;    // Change of a pace factor in a second.
constexpr float kLeadGap = 28000.0f;  // Where a rival wants to be, ahead of the player.
constexpr float kLastEventLength = 250000.0f;

float MoveTowardsOne(float factor) {
    const float step = kPaceRate * FrameClock().fStep;
    // Lands on exactly 1, which Relax tests for. A factor of 0.7 needs 0.3 / 0.08 = 3.75 s.
    return std::abs(1.0f - factor) <= step ? 1.0f : factor + Sign(1.0f - factor) * step;
}

}  // namespace

void SRivalPace::Reset() {
    *this = {};
}

void SRivalPace::SetLimits(float speedMin, float speedMax, float distanceMin, float distanceMax) {
    constexpr float kLeastLimit = 0.025f;
    constexpr float kMostLimit = 2.5f;
    fSpeedMin = std::clamp(speedMin, kLeastLimit, kMostLimit);
    // The upper limit is at least the lower one, as the clamp in Chase requires: 0.9 and 0.5
    // become 0.9 and 0.9. The least limit also keeps the distance factor above 0, for Chase
    // divides by it.
    fSpeedMax = std::clamp(speedMax, fSpeedMin, kMostLimit);
    fDistanceMin = std::clamp(distanceMin, kLeastLimit, kMostLimit);
    fDistanceMax = std::clamp(distanceMax, fDistanceMin, kMostLimit);
}

void SRivalPace::Chase(float odo, float frameDistance, float targetOdo, float targetFrameDistance) {
    constexpr float kFactorPerMm = 0.0000025f;
    const float dt = FrameClock().fStep;
    // The rival's distance contains the distance factor of the last frame. Taking it out leaves
    // the pace alone to compare, so this must precede the new value below.
    const float gain = frameDistance / fDistanceFactor - targetFrameDistance;
    if (std::abs(gain) >= kKmh * dt) {
        fSpeedFactor -= Sign(gain) * kPaceRate * dt;
    }
    fSpeedFactor = std::clamp(fSpeedFactor, fSpeedMin, fSpeedMax);
    // Follows the gap at once: 100 m too far ahead gives 1 - 100000 * 0.0000025 = 0.75.
    fDistanceFactor = std::clamp(1.0f - (odo - targetOdo) * kFactorPerMm, fDistanceMin, fDistanceMax);
    bSettled = false;
}

void SRivalPace::Relax() {
    // The distance factor waits for the speed factor, so from 0.7 and 0.9 the return takes 3.75 +
    // 1.25 = 5 s.
    if (fSpeedFactor != 1.0f) {
        fSpeedFactor = MoveTowardsOne(fSpeedFactor);
    } else {
        fDistanceFactor = MoveTowardsOne(fDistanceFactor);
    }
    bSettled = fSpeedFactor == 1.0f && fDistanceFactor == 1.0f;
}

void CRivalController::Init(const SRivalParam& param) {
    *this = {};
    m_pParam = &param;
    InitEvents(param.events);
}

void CRivalController::InitEvents(const SRivalEvents& events) {
    constexpr SRivalPace kWide{.fSpeedMin = 0.3f, .fSpeedMax = 1.7f, .fDistanceMin = 0.3f, .fDistanceMax = 1.5f};
    switch (events.eFirst) {
    case EEventFirst::Ambush:
        m_eState = EState::Ambush;
        m_command.bHold = true;
        break;
    case EEventFirst::Chase:
        m_eState = EState::Chase;
        m_pace.SetLimits(kWide.fSpeedMin, kWide.fSpeedMax, kWide.fDistanceMin, kWide.fDistanceMax);
        break;
    // Unlike an ambusher this one is not held, and only m_bStart ends the wait.
    case EEventFirst::Wait:
        m_eState = EState::Wait;
        break;
    case EEventFirst::None:
        m_eState = EState::Run;
        break;
    }
}

CRivalController::EState CRivalController::GetNextState(float odo, float playerOdo) const {
    constexpr float kRunOut = 500000.0f;
    constexpr float kApproachLength = 1250000.0f;
    // Indexed by the value of eLast, so the order must match EEventLast.
    constexpr EState kLastEventStates[] = {EState::Approach, EState::Dropout, EState::Blow, EState::Spin,
                                           EState::HalfSpin};

    const SRivalEvents& events = m_pParam->events;
    const bool isFirstDue = playerOdo > events.fFirstOdo;
    switch (m_eState) {
    case EState::Ambush:
        return isFirstDue || m_bStart ? EState::Run : m_eState;
    case EState::Wait:
        return m_bStart ? EState::Run : m_eState;
    case EState::Chase:
        return isFirstDue || odo > playerOdo + kLeadGap ? EState::Run : m_eState;
    case EState::Run:
        if (odo > m_pParam->fFinishOdo + kRunOut) {
            return EState::Stopped;
        }
        // Judged by the player's odo, but the event itself by the rival's. With fLastOdo at
        // 5000000 the approach starts when the player passes 3750000 and the event when the rival
        // passes 4750000.
        return events.eLast != EEventLast::None && playerOdo > events.fLastOdo - kApproachLength ? EState::Approach
                                                                                                 : m_eState;
    case EState::Approach:
        return odo > events.fLastOdo - kLastEventLength ? kLastEventStates[static_cast<int>(events.eLast)] : m_eState;
    case EState::Dropout:
    case EState::HalfSpin:
        return odo > events.fLastOdo ? EState::Gone : m_eState;
    case EState::Blow:
    case EState::Spin:
        return odo > events.fLastOdo ? EState::Stopped : m_eState;
    default:
        return m_eState;
    }
}

void CRivalController::Enter(EState state, const CRivalCar& rival) {
    constexpr float kBendSpan = 30000.0f;
    constexpr SRivalPace kNormal;

    m_eState = state;
    // Set for every state, so that entering Run also releases a car held in ambush or while
    // lurking.
    m_command.bHold = state == EState::Stopped || state == EState::Gone;
    if (state == EState::Approach) {
        m_pace.SetLimits(kNormal.fSpeedMin, kNormal.fSpeedMax, kNormal.fDistanceMin, kNormal.fDistanceMax);
    } else if (state == EState::Dropout || state == EState::Blow) {
        m_bToLeft = rival.GetTracker().GetPx() < 0.0f;
    } else if (state == EState::Spin || state == EState::HalfSpin) {
        // To the outside of the bend.
        m_bToLeft = rival.GetTracker().GetCurvature(0.0f, kBendSpan) < 0.0f;
    }
}

void CRivalController::UpdateState(const CRivalCar& rival, float playerOdo) {
    if (const EState next = GetNextState(rival.GetOdo(), playerOdo); next != m_eState) {
        Enter(next, rival);
    }
}

void CRivalController::UpdatePace(const SCarPosition& own, const SCarPosition& player) {
    // Until the first event is near, a chaser lurks out of sight.
    constexpr float kChargeLength = 1400000.0f;
    constexpr float kLurkGap = 300000.0f;

    const auto chase = [&](float gap) {
        m_pace.Chase(own.fOdo, own.fSpeed * FrameClock().fStep, player.fOdo + gap, player.fSpeed * FrameClock().fStep);
    };
    if (m_eState == EState::Chase) {
        const bool isLurking = player.fOdo < m_pParam->events.fFirstOdo - kChargeLength;
        // While lurking it is held until the player is 300 m ahead. Once the player is within 1400
        // m of the first event, the aim moves to 28 m in front.
        m_command.bHold = isLurking && player.fOdo - own.fOdo < kLurkGap;
        chase(isLurking ? -kLurkGap : kLeadGap);
    } else if (m_eState == EState::Run) {
        m_pace.Relax();
    } else if (m_eState == EState::Approach) {
        chase(kLeadGap);
    } else if (IsInLastEvent()) {
        PlayLastEvent(own.fOdo);
    }
}

void CRivalController::PlayLastEvent(float odo) {
    constexpr float kSpinEnd = 0.55f;
    constexpr float kSwerveTurns = 3.0f;
    constexpr float kSwerveEnd = 0.5f;
    constexpr float kSwerveDegrees = 40.0f;
    constexpr float kLeastSpeedShare = 0.01f;  // It must still reach the place where it stops.

    // From 0 at 250 m before fLastOdo to 1 on reaching it; with 100 m to go it is 0.6.
    m_fProgress = Clamp01(1.0f - (m_pParam->events.fLastOdo - odo) / kLastEventLength);
    float yaw = 0.0f;
    float speedShare = SineEaseOut(1.0f - m_fProgress, 1.0f, 0.0f);
    if (m_eState == EState::Spin) {
        yaw = kPi * CosineEase(m_fProgress, kSpinEnd, 0.0f);
    } else if (m_eState == EState::HalfSpin) {
        // The swing fades out by half the way, so only one and a half of the three turns show.
        yaw = std::sin(m_fProgress * kSwerveTurns * 2.0f * kPi) * Ramp(m_fProgress, 0.0f, kSwerveEnd) * kSwerveDegrees *
              kDegree;
    } else {
        // The power of 1.5 puts off the slowing: a progress of 0.25 counts as 0.125.
        speedShare = CosineEase(1.0f - m_fProgress * std::sqrt(m_fProgress), 1.0f, 0.0f);
    }
    m_command.nYawOffset = ToAngle(m_bToLeft ? -yaw : yaw);
    // Scales the speed that Drive has just set, so UpdatePace has to come after that.
    m_command.fTargetSpeed *= speedShare + kLeastSpeedShare;
}

CRivalController::ECloseness CRivalController::GetCloseness(const SCarPosition& own, const SCarPosition& player) {
    constexpr float kFurthestBehind = -20000.0f;
    constexpr float kFurthestAhead = 25000.0f;
    constexpr float kTailSeconds = 2.5f;
    constexpr float kTailDistance = 7000.0f;

    const float lead = player.fOdo - own.fOdo;
    const float gain = player.fSpeed - own.fSpeed;
    if (lead <= kFurthestBehind || lead >= kFurthestAhead) {
        return ECloseness::Apart;
    }
    if (lead <= 0.0f) {
        return gain > 0.0f ? ECloseness::PlayerClosing : ECloseness::Apart;
    }
    if (gain >= 0.0f) {
        return ECloseness::Apart;
    }
    // At 5 m behind, closing at 1000 mm/s takes 5 s and counts as the tail; at 4000 mm/s it takes
    // 1.25 s and counts as closing in. The gain is below 0 here, so the division holds.
    return lead / -gain > kTailSeconds && lead < kTailDistance ? ECloseness::OnPlayersTail : ECloseness::RivalClosing;
}

void CRivalController::PlanLastEvent(const CCourseTracker& tracker) {
    struct SPullOver {
        float fFromProgress;
        float fEdgeGap;
        float fWeight;
    };
    constexpr float kParkingGap = 1200.0f;
    constexpr SPullOver kByEvent[] = {
        {0.4f, kParkingGap, 0.8f}, {0.3f, kParkingGap, 0.7f}, {-1.0f, 0.0f, 0.5f}, {-1.0f, 0.0f, 0.2f}};

    // The row is the state's distance from Dropout, so the four last-event states must stay
    // together in EState, in the order of this table. A threshold of -1 acts from the start.
    const SPullOver& rule = kByEvent[static_cast<int>(m_eState) - static_cast<int>(EState::Dropout)];
    if (m_fProgress > rule.fFromProgress) {
        const float px = m_bToLeft ? tracker.GetLeftEdge() + rule.fEdgeGap : tracker.GetRightEdge() - rule.fEdgeGap;
        m_planner.FieldAddPreference(px, rule.fWeight);
    }
}

void CRivalController::PlanRace(const CRivalCar& rival, std::span<const SCarPosition> traffic,
                                const SCarPosition& player, std::span<const CRivalCar* const> rivals,
                                ECloseness closeness) {
    constexpr float kLaneWeight = 0.07f;
    constexpr SLineTable kBrakingByCost{0.0f, 900.0f, 13888.889f, 1900.0f};
    constexpr float kClearWayCost = 500.0f;
    constexpr float kClearSpotCost = 300.0f;

    const CCourseTracker& tracker = rival.GetTracker();
    const SCarPosition own = rival.GetPosition();
    const SRivalManner& manner = m_pParam->manner;
    m_planner.FieldAddCourseEdges(tracker);
    m_planner.FieldAddLanes(GetTrafficEntry(tracker.GetArea(), tracker.GetAz()).lanePx, kLaneWeight);
    m_planner.FieldAddCars(traffic);
    for (const CRivalCar* other : rivals) {
        // Only slower rivals are avoided; the check also skips null entries and the rival itself.
        if (other != nullptr && other != &rival && other->GetPosition().fSpeed < own.fSpeed) {
            m_planner.FieldAddCar(other->GetPosition());
        }
    }
    if (closeness == ECloseness::RivalClosing && manner.bPassPlayer) {
        m_planner.FieldAddCar(player);
    }
    m_planner.FieldSpread();
    // Read before a block may clear the field below. The dearer its own place, the more a boxed-in
    // car slows down.
    m_command.fTargetSpeed -= LinearByMagnitude(kBrakingByCost, m_planner.GetOwnCost());

    float block = 0.0f;
    if (closeness == ECloseness::PlayerClosing && m_planner.FieldSideMax(player.fPx) < kClearWayCost) {
        block = manner.fBlockBehind;
    } else if (closeness == ECloseness::OnPlayersTail && m_planner.GetOwnCost() < kClearSpotCost) {
        block = manner.fBlockAhead;
    }
    if (block > 0.0f) {
        // Blocking replaces the whole field, so nothing but the pull towards the player's px is
        // left in it. That is why the way or the spot had to be cheap first.
        m_planner.FieldInit(own);
        m_planner.FieldAddPreference(player.fPx, block);
    }
}

void CRivalController::Drive(const CRivalCar& rival, std::span<const SCarPosition> traffic, const SCarPosition& player,
                             std::span<const CRivalCar* const> rivals) {
    constexpr float kWeaveCostLimit = 400.0f;
    constexpr float kWeaveSeconds = 12.0f;

    ++m_nFrame;
    const CCourseTracker& tracker = rival.GetTracker();
    const SArea& area = tracker.GetArea();
    const SCarPosition own = rival.GetPosition();
    m_command.fTargetSpeed = m_pParam->weights.GetSpeed(area, tracker.GetAz());
    UpdateState(rival, player.fOdo);
    UpdatePace(own, player);

    if (tracker.GetLeftEdge() > tracker.GetRightEdge()) {
        Print("#### potentialErr : slit  Odo = %f, fAZ= %f, eArea=%s,  fPX=%f \n", own.fOdo, tracker.GetAz(),
              rkGetAreaName(area.id), own.fPx);
    }
    const ECloseness closeness = GetCloseness(own, player);
    const bool isOpenRoad = IsFlagBit0Clear(area, tracker.GetAz());
    m_planner.FieldInit(own);
    if (IsInLastEvent()) {
        PlanLastEvent(tracker);
    } else if (isOpenRoad) {
        PlanRace(rival, traffic, player, rivals, closeness);
    } else {
        // Among piers and toll booths only the lanes are safe.
        m_planner.FieldAddCourseEdges(tracker);
        // With a strength of 1 instead of 0.07 a place 200 mm off a lane costs 200 and not 14.
        // Cars are left out.
        m_planner.FieldAddLanes(GetTrafficEntry(area, tracker.GetAz()).lanePx, 1.0f);
    }

    float weave = 0.0f;
    if (isOpenRoad && player.fOdo < own.fOdo && m_planner.GetOwnCost() < kWeaveCostLimit) {
        weave = rival.GetSpeedFactor() * m_pParam->manner.fWeave * Noise(m_nFrame / kWeaveSeconds * FrameClock().fStep);
    }
    m_flash.Step(m_pParam->manner.bFlash && closeness == ECloseness::OnPlayersTail);

    m_command.fSteering = ClampSigned(m_planner.FieldSteer() + weave, 1.0f);
    m_command.fBandFactor = m_pace.fSpeedFactor * m_pace.fDistanceFactor;
    m_command.bBlink = m_flash.IsLit();
    m_command.bBlown = m_eState == EState::Blow;
}

void CRivalController::StartRoll(const CRivalCar& rival, float px, float speed) {
    constexpr float kFullLockError = 800.0f;
    const float error = rival.GetTracker().GetPx() - px;
    // Given before the car's scale, as DriveForce compares it with the unscaled velocity. Hold,
    // band factor and lights stay as they were.
    m_command.fTargetSpeed = speed / m_pParam->fSpeedScale;
    m_command.fSteering = ClampSigned(-Sign(error) * SquareThenLinear(std::abs(error), kFullLockError, 0.0f), 1.0f);
}

}  // namespace rk
