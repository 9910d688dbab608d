// Small motions that give a car life: the jolt of a hit, the tremor of high speed, the recovery after a crash.
#pragma once

#include <array>

#include "Vorna/Base/rkMath.h"

namespace rk {

/// Two decaying pulses, a quick one and a slow one.
class CShaker {
public:
    /// Ignored while a stronger shake is running. The slow pulse has the given share of the strength.
    void ShakeStart(float strength, float ratio, float decay);
    void ShakeStep();

    float GetQuick() const { return m_aPulse[0].fOutput; }
    float GetSlow() const { return m_aPulse[1].fOutput; }

private:
    struct SPulse {
        Angle nIncrement = 0;
        Angle nPhase = 0;
        float fAmplitude = 0.0f;
        float fOutput = 0.0f;
    };

    std::array<SPulse, 2> m_aPulse;
    float m_fDecay = 0.0f;
};

struct SVibrationParam {
    struct SLevel {
        float fSpeed = 0.0f;  ///< mm/s above which the level holds.
        float fAmplitude = 0.0f;
    };
    std::array<SLevel, 3> aLevel;  ///< Fastest first.
    float fRate = 0.0f;            ///< Periods of the noise for each unit of the phase.
};

/// Two unrelated noise signals as strong as the speed calls for.
std::array<float, 2> Vibration(const SVibrationParam& param, float phase, float speed);

/// A replayed car's loss of pace after a hit, which it makes good over a few seconds.
class CRecovery {
public:
    void Init(float minFactor, float duration);
    void RecoveryReset();
    void RecoveryHit(float factor);
    void RecoveryStep();

    float GetFactor() const { return m_fFactor; }

private:
    float m_fMinFactor = 0.86f;
    float m_fDuration = 7.5f;  ///< Seconds.
    float m_fStartFactor = 1.0f;
    float m_fFactor = 1.0f;
    float m_fTimer = 7.5f;
};

/// Three quick flashes of the headlights.
class CFlashBlink {
public:
    explicit CFlashBlink(float duration) : m_fDuration(duration) {}

    void Step(bool isPressed);  ///< Presses within the duration are ignored.
    bool IsLit() const;
    int GetCount() const { return m_nCount; }

private:
    float m_fDuration;
    float m_fTime = 0.0f;
    bool m_bActive = false;
    int m_nCount = 0;
};

}  // namespace rk
