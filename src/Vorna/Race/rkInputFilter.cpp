#include "Vorna/Race/rkInputFilter.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "Vorna/Base/rkCurves.h"

namespace rk {
namespace {

// The pedals' dead bands, on top of the one at either end of their travel that the cabinet's input takes off.
constexpr float kAccelDeadZone = 0.2f;
constexpr float kBrakeDeadZone = 0.26f;

constexpr int kNeutral = 0;
constexpr int kGearHoldFrames = 30;
constexpr int kChatterIntervals = 4;  ///< The oldest ones;
constexpr int kChatterFrames = 59;    ///< together no longer than this, they are chatter.
constexpr int kCalmFrames = 50;

float OrZero(float value) {
    return IsNan(value) ? 0.0f : value;
}

}  // namespace

SMyCarInput CInputFilter::Step(const SSeqInput& input) {
    const int gear = FilterLever(input.nShiftPos);
    GuardAgainstChatter(gear != std::exchange(m_previousGear, gear));
    // The cabinet's wheel reads positive to the right and its gates from 0; the car steers positive to the left and
    // counts its gears from 1, with 0 for neutral. This is the one place where one becomes the other.
    return {.fSteering = -ClampSigned(OrZero(input.fSteer), 1.0f),
            .fAccel = MapClamped(OrZero(input.fAccel), kAccelDeadZone, 1.0f, 0.0f, 1.0f),
            .fBrake = MapClamped(OrZero(input.fBrake), kBrakeDeadZone, 1.0f, 0.0f, 1.0f),
            .nGear = m_isChattering ? kNeutral : gear,
            .bFlash = input.bSecondButton};
}

int CInputFilter::FilterLever(int shiftPos) {
    if (shiftPos >= 0 && shiftPos < SSeqInput::kGateCount) {
        m_engagedGear = shiftPos + 1;
        m_framesBetweenGates = 0;
    } else if (m_framesBetweenGates >= kGearHoldFrames) {
        m_engagedGear = kNeutral;
    } else {
        ++m_framesBetweenGates;
    }
    return m_engagedGear;
}

void CInputFilter::GuardAgainstChatter(bool hasChanged) {
    int& running = m_intervals.back();
    if (hasChanged) {
        std::shift_left(m_intervals.begin(), m_intervals.end(), 1);
        running = 0;
    }
    running = std::min(running + 1, kLongAgo);

    if (!m_isChattering) {
        m_isChattering =
            std::accumulate(m_intervals.begin(), m_intervals.begin() + kChatterIntervals, 0) <= kChatterFrames;
    } else if (running > kCalmFrames) {
        m_isChattering = false;
        std::fill(m_intervals.begin(), m_intervals.end() - 1, kLongAgo);
        m_framesBetweenGates = kGearHoldFrames;
    }
}

}  // namespace rk
