// The driver's controls after the race's input filter.
#pragma once

namespace rk {

struct SMyCarInput {
    float fSteering = 0.0f;  ///< -1..1, positive to the left.
    float fAccel = 0.0f;     ///< 0..1.
    float fBrake = 0.0f;     ///< 0..1.
    int nGear = 0;           ///< 0 is neutral. An automatic gearbox ignores it.
    bool bSlowDown = false;  ///< The car is brought to a stop whatever the driver does.
    bool bFlash = false;     ///< The second button: flashes the headlights.
};

}  // namespace rk
