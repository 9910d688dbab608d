// What the engine shows and sounds like: the turbo's pressure and the exhaust's backfire. Neither moves the car.
#pragma once

#include <algorithm>
#include <array>

namespace rk {

/// The values of this frame and of the five before it.
class CRecentValues {
public:
    void Push(float value) {
        std::shift_right(m_aValue.begin(), m_aValue.end(), 1);
        m_aValue.front() = value;
    }
    float GetOldest() const { return m_aValue.back(); }

private:
    std::array<float, 6> m_aValue{};
};

/// The driver's lift of the throttle during an upshift.
class CShiftLift {
public:
    float Step(float throttle, bool isUpshift, float liftedThrottle);

private:
    int m_nFrames = 0;
    float m_fThrottle = 0.0f;
};

class CBoostGauge {
public:
    void BoostInit(int powerClass);  ///< 0 to 3.
    void BoostStep(float revRatio, float throttle, bool isUpshift);

    float GetPressure() const { return m_fPressure; }  ///< bar.
    bool IsReleasing() const { return m_bReleasing; }
    bool HasJustReleased() const { return m_bReleasing && !m_bWasReleasing; }  ///< The blow-off valve's cue.

private:
    int m_nClass = 0;
    CShiftLift m_lift;
    CRecentValues m_history;
    float m_fPressure = 0.0f;
    bool m_bReleasing = false;
    bool m_bWasReleasing = false;
};

/// Fires a moment after the throttle closes, or the revs collapse, at high engine speed.
class CBackfire {
public:
    void BlowOffStep(float revRatio, float throttle, bool isUpshift);
    bool BlowOffFired() const;  ///< For one frame.

private:
    CShiftLift m_lift;
    CRecentValues m_revRatios;
    CRecentValues m_throttles;
    int m_nCountdown = 0;
};

}  // namespace rk
