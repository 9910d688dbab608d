// Springs, dampers and suspension arms. Lengths are measured from the body down to the road, in millimetres.
#pragma once

#include "Vorna/Base/rkCurves.h"

namespace rk {

/// The lengths are relative to the ride height.
struct SSuspensionParam {
    float fSpringRate = 0.0f;
    float fProgressiveRate = 0.0f;
    float fRestLength = 0.0f;   ///< Where the spring carries nothing.
    float fMinLength = 0.0f;    ///< The bump stop.
    float fMaxLength = 0.0f;    ///< Beyond it the wheels hang in the air.
    SUniformTable compression;  ///< Damper force by speed.
    SUniformTable extension;
    float fBottomingSpeed = 0.0f;  ///< The fastest that a bottomed-out body may go on sinking, mm/s.
};

class CSuspension {
public:
    void Init(const SSuspensionParam& param);  ///< The parameters must outlive the suspension.

    /// Spring and damper together; never pulls. Once a frame.
    float SuspensionForce(float length, float speed);

    const SSuspensionParam& GetParam() const { return *m_pParam; }
    bool IsInAir() const { return m_bInAir; }
    bool IsBottomedOut() const { return m_bBottomedOut; }
    /// The wheels came down, or the body met its bump stops, in this frame.
    bool HasLanded() const { return (m_bWasInAir && !m_bInAir) || (m_bBottomedOut && !m_bWasBottomedOut); }

private:
    float SuspensionSpring(float length);

    const SSuspensionParam* m_pParam = nullptr;
    bool m_bInAir = false;
    bool m_bWasInAir = false;
    bool m_bBottomedOut = false;
    bool m_bWasBottomedOut = false;
};

/// Where its arm holds a wheel.
struct SArmPose {
    float fInset = 0.0f;  ///< Towards the car's middle, mm.
    Angle nCamber = 0;
};
SArmPose SuspensionArm(float travel);

/// The same for a parked car on show: the ride height's change and the inset in display units, the camber in degrees.
struct SArmDisplay {
    float fInset = 0.0f;
    float fCamber = 0.0f;
};
SArmDisplay SuspensionArmDisplay(float lowering);

}  // namespace rk
