/*
 * Sums up wall contacts and knocks between racers over a race and compares the sums with fixed
 * limits. Add only gathers, and Get can be called at any time without changing anything. Knocks
 * are first collected into a series, which reaches the total once it has ended.
 */
#include "Vorna/Hit/rkDrivingGrade.h"

#include <algorithm>

#include "Vorna/Interface/rkEnums.h"

namespace rk {
namespace {

constexpr float kRoughTotal = 300000.0f;
constexpr int kRoughCount = 30;
constexpr float kSmoothTotal = 20000.0f;
constexpr int kSmoothCount = 7;

constexpr float kLeastWildSpeed = 10000.0f;
constexpr float kLeastImpact = 0.01f;
constexpr float kSideswipeShare = 0.8f;  // A knock from the side counts five times as much as one from behind.
constexpr float kShuntShare = 0.2f;
constexpr int kSeriesEndFrames = 10;
constexpr float kMostPerSeries = 2500.0f;
constexpr float kCoolTotal = 3500.0f;
constexpr float kWildTotal = 7500.0f;

}  // namespace

void CRoughOrSmooth::Add(const SWallHit& wall) {
    // A car that scrapes along a wall counts once, with the impact of its first frame.
    if (wall.bWall && !wall.bWallPrev) {
        ++m_nCount;
        m_fTotal += wall.fWallImpact;
    }
}

int CRoughOrSmooth::Get() const {
    // One limit is enough for rough, but smooth needs both sums to be low.
    if (m_fTotal > kRoughTotal || m_nCount > kRoughCount) {
        return 1;
    }
    return m_fTotal < kSmoothTotal && m_nCount < kSmoothCount ? -1 : 0;
}

void CWildOrCool::Add(const SHitBody& body, Vec3 velocity, Vec3 sideAxis) {
    ++m_nFrame;
    const SCarContact& hit = body.car;
    const float speed = Length(velocity);
    if (hit.bHit && hit.nPartner < kFirstTrafficIndex && hit.nPartner <= m_nPartner && speed > kLeastWildSpeed) {
        m_nLastImpactFrame = m_nFrame;
        m_nPartner = hit.nPartner;
        const float sideways = hit.fImpact > kLeastImpact ? std::abs(Dot(sideAxis, hit.vImpulse) / hit.fImpact) : 0.0f;
        // Only the part of the impulse against the car's motion counts; a push from behind adds
        // nothing but still prolongs the series.
        m_fSeries += std::max(0.0f, -Dot(hit.vImpulse, velocity) / speed) * (sideways * kSideswipeShare + kShuntShare);
    } else if (m_nFrame == m_nLastImpactFrame + kSeriesEndFrames) {
        // The cap means that at least three series are needed to reach kWildTotal.
        m_fTotal += std::min(m_fSeries, kMostPerSeries);
        m_fSeries = 0.0f;
        m_nPartner = kNoPartner;
    }
}

int CWildOrCool::Get() const {
    if (m_fTotal < kCoolTotal) {
        return -1;
    }
    return m_fTotal < kWildTotal ? 0 : 1;
}

}  // namespace rk
