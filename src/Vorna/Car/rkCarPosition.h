// What the CPU drivers know of a car.
#pragma once

namespace rk {

struct SCarPosition {
    int nIndex = 0;
    int eCarType = 0;
    float fOdo = 0.0f;      ///< mm.
    float fSpeed = 0.0f;    ///< Along the course, mm/s.
    float fPx = 0.0f;       ///< mm, positive to the right.
    float fPxSpeed = 0.0f;  ///< mm/s.
};

}  // namespace rk
