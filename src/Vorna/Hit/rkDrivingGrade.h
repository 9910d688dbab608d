// Two grades of the player's driving for the play result. Each is fed once a frame and answers -1, 0 or 1.
#pragma once

#include "Vorna/Hit/rkHitBody.h"

namespace rk {

/// Wall contacts: 1 is rough.
class CRoughOrSmooth {
public:
    void Add(const SWallHit& wall);
    int Get() const;

private:
    float m_fTotal = 0.0f;
    int m_nCount = 0;
};

/// Hard knocks against the other racers: 1 is wild.
class CWildOrCool {
public:
    void Add(const SHitBody& body, Vec3 velocity, Vec3 sideAxis);
    int Get() const;

private:
    int m_nFrame = 0;
    int m_nLastImpactFrame = 0;
    float m_fSeries = 0.0f;  ///< The impacts of the contact that is going on.
    int m_nPartner = kNoPartner;
    float m_fTotal = 0.0f;
};

}  // namespace rk
