/*
 * Produces small time-varying signals: two decaying pulses, a pair of noise values, a pace factor
 * that eases back to 1 and a timed blink. The stateful ones are advanced by a step method and read
 * back through getters. The recovery and the blink take their time step from the frame clock,
 * whereas the pulses turn and decay by a fixed amount per call, so their pace follows the call
 * rate.
 */
#include "Vorna/Car/Model/rkShaker.h"

#include <cmath>

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkFrameClock.h"

namespace rk {

void CShaker::ShakeStart(float strength, float ratio, float decay) {
    constexpr Angle kQuickIncrement = 5461;  // 30 degrees a frame.
    constexpr Angle kSlowIncrement = 1820;   // 10 degrees.
    // The comparison is with the amplitude as it has decayed so far. After a shake of 1.0 with
    // decay 0.9, a new one of 0.5 is accepted once seven steps have brought the old one to 0.48.
    // The old output is kept until the next step.
    if (strength > m_aPulse[0].fAmplitude) {
        m_aPulse[0] = {kQuickIncrement, 0, strength, m_aPulse[0].fOutput};
        m_aPulse[1] = {kSlowIncrement, 0, strength * ratio, m_aPulse[1].fOutput};
        m_fDecay = decay;
    }
}

void CShaker::ShakeStep() {
    constexpr float kImperceptible = 1e-6f;  // Decaying any further would end in slow denormal arithmetic.
    for (SPulse& pulse : m_aPulse) {
        pulse.nPhase += pulse.nIncrement;
        // Squaring keeps the output from going negative and halves the period: at 30 degrees a
        // step the quick pulse peaks every sixth step, first on the third.
        const float sine = std::sin(ToRadians(pulse.nPhase));
        pulse.fOutput = sine * sine * pulse.fAmplitude;
        pulse.fAmplitude = pulse.fAmplitude > kImperceptible ? pulse.fAmplitude * m_fDecay : 0.0f;
    }
}

std::array<float, 2> Vibration(const SVibrationParam& param, float phase, float speed) {
    constexpr float kSecondSignalOffset = 0.33f;
    for (const SVibrationParam::SLevel& level : param.aLevel) {
        // The first level exceeded wins, hence the order from fastest to slowest. At or below the
        // slowest level's speed both signals are zero.
        if (speed > level.fSpeed) {
            const float x = phase * param.fRate;
            return {Noise(x) * level.fAmplitude, Noise(x + kSecondSignalOffset) * level.fAmplitude};
        }
    }
    return {};
}

void CRecovery::Init(float minFactor, float duration) {
    constexpr float kLeastFactor = 0.05f;
    constexpr float kLeastDuration = 0.01f;
    m_fMinFactor = std::clamp(minFactor, kLeastFactor, 1.0f);
    m_fDuration = std::max(duration, kLeastDuration);
    RecoveryReset();
}

void CRecovery::RecoveryReset() {
    m_fStartFactor = 1.0f;
    m_fFactor = 1.0f;
    m_fTimer = m_fDuration;
}

void CRecovery::RecoveryHit(float factor) {
    // Hits compound with what is left of the last one: 0.9 on top of a current 0.95 gives 0.855,
    // which a minimum of 0.86 then lifts to 0.86.
    m_fStartFactor = std::clamp(factor * m_fFactor, m_fMinFactor, 1.0f);
    m_fFactor = m_fStartFactor;
    m_fTimer = 0.0f;
}

void CRecovery::RecoveryStep() {
    // The ease is evaluated before the timer advances, so the first step after a hit sees time
    // zero.
    m_fFactor = Lerp(m_fStartFactor, 1.0f, CosineEase(m_fTimer, m_fDuration, 0.0f));
    m_fTimer += FrameClock().fStep;
}

void CFlashBlink::Step(bool isPressed) {
    if (m_bActive) {
        m_fTime += FrameClock().fStep;
        // A button held past the end starts the next blink one step later, not in the step that
        // ends this one.
        m_bActive = m_fTime < m_fDuration;
    } else if (isPressed) {
        m_bActive = true;
        m_fTime = 0.0f;
        ++m_nCount;
    }
}

bool CFlashBlink::IsLit() const {
    constexpr float kFlashPeriod = 0.22f;
    constexpr float kFlashNum = 3.0f;
    constexpr float kLitShare = 0.4f;
    const float flashes = m_fTime / kFlashPeriod;
    // Lit for the first 0.088 s of each 0.22 s period and dark from 0.66 s on, even if the
    // duration, which blocks new presses, runs longer.
    return m_bActive && flashes < kFlashNum && Frac(flashes) < kLitShare;
}

}  // namespace rk
