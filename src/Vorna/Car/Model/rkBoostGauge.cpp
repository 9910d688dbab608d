/*
 * Derives a turbo pressure and a backfire cue from rev ratio, throttle and upshifts. Both models
 * first pass the throttle through CShiftLift, then compare the present value with the one five
 * frames ago. Their steps count frames, not seconds, so each must be called once a frame.
 */
#include "Vorna/Car/Model/rkBoostGauge.h"

#include "Vorna/Base/rkCurves.h"

namespace rk {
namespace {

constexpr int kLiftFrames = 9;

using BoostCurve = std::array<float, 17>;

/// The pressure at full throttle from standstill to the rev limit.
constexpr BoostCurve MakeCurve(float onset, float full) {
    // The 17 points lie 1/16 of the rev range apart: onset is reached at 0.5625 and full pressure
    // from 0.625 upwards.
    return {-0.5f, -0.45f, -0.35f, -0.1f, -0.05f, 0, 0, 0, 0.05f, onset, full, full, full, full, full, full, full};
}

constexpr BoostCurve kBoostCurves[] = {MakeCurve(0.55f, 0.9f), MakeCurve(0.8f, 1.2f), MakeCurve(0.9f, 1.5f),
                                       MakeCurve(1.1f, 2.0f)};
constexpr float kVacuum = -0.5f;
constexpr float kLiftedShare = 0.6f;
constexpr float kPressureResponse = 0.3f;
constexpr float kReleasePressure = 0.2f;
constexpr float kReleaseStartDrop = 0.27f;
constexpr float kReleaseEndDrop = 0.05f;

constexpr float kBackfireRevRatio = 0.7f;
constexpr float kBackfireThrottle = 0.8f;
constexpr float kBackfireDrop = 0.5f;
constexpr int kCountdownAfterLift = 38;
constexpr int kCountdownAfterRevDrop = 35;
constexpr int kCountdownAtFire = 26;

}  // namespace

float CShiftLift::Step(float throttle, bool isUpshift, float liftedThrottle) {
    if (isUpshift) {
        // The count drops in this same call, so the lift covers nine frames including that of the
        // shift. A new upshift starts it afresh.
        m_nFrames = kLiftFrames;
        m_fThrottle = liftedThrottle;
    }
    if (m_nFrames == 0) {
        return throttle;
    }
    --m_nFrames;
    return m_fThrottle;
}

void CBoostGauge::BoostInit(int powerClass) {
    *this = {};
    m_nClass = std::clamp<int>(powerClass, 0, std::ssize(kBoostCurves) - 1);
}

void CBoostGauge::BoostStep(float revRatio, float throttle, bool isUpshift) {
    const float opening = m_lift.Step(throttle, isUpshift, kLiftedShare * throttle);
    const float full = UnitTableExtrapolated(kBoostCurves[m_nClass], Clamp01(revRatio));
    m_fPressure = Lerp(m_fPressure, Lerp(kVacuum, full, opening), kPressureResponse);
    m_history.Push(m_fPressure);

    const float drop = m_history.GetOldest() - m_fPressure;
    m_bWasReleasing = m_bReleasing;
    if (m_bReleasing) {
        // Starting needs a larger drop than continuing does, so the state doesn't flicker. With
        // the first curve, a shift at a steady 0.9 bar gives 0.732 and then 0.614; the drop of
        // 0.286 starts the release on the second frame.
        m_bReleasing = m_fPressure >= 0.0f && drop <= kReleaseEndDrop;
    } else {
        m_bReleasing = m_history.GetOldest() > kReleasePressure && drop > kReleaseStartDrop;
    }
}

void CBackfire::BlowOffStep(float revRatio, float throttle, bool isUpshift) {
    const float opening = m_lift.Step(throttle, isUpshift, 0.0f);
    m_revRatios.Push(revRatio);
    m_throttles.Push(opening);
    // While the countdown runs no new trigger is accepted, which also spaces the shots. From 38 it
    // reaches 26 after 12 frames, from 35 after 9.
    if (m_nCountdown > 0) {
        --m_nCountdown;
    } else if (m_revRatios.GetOldest() > kBackfireRevRatio) {
        if (m_throttles.GetOldest() > kBackfireThrottle && m_throttles.GetOldest() - opening > kBackfireDrop) {
            m_nCountdown = kCountdownAfterLift;
        } else if (m_revRatios.GetOldest() - revRatio > kBackfireDrop) {
            m_nCountdown = kCountdownAfterRevDrop;
        }
    }
}

bool CBackfire::BlowOffFired() const {
    return m_nCountdown == kCountdownAtFire;
}

}  // namespace rk
