#include "Vorna/Rival/rkLanePlanner.h"

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Course/rkCourseTracker.h"

namespace rk {
namespace {

/// When another car counts, and how much room it gets.
struct SAvoidWindow {
    float fHalfWidth;  ///< From its middle to the middle of a car that passes it, mm.
    float fLength;     ///< Within this of it the two cars are side by side, mm.
};

constexpr SAvoidWindow kRacerWindow{2300.0f, 6000.0f};
constexpr SAvoidWindow kTrafficWindows[] = {
    {2200.0f, 5500.0f}, {2300.0f, 6000.0f}, {2350.0f, 6200.0f}, {2300.0f, 6200.0f}, {2550.0f, 7500.0f}};

/// Seconds to the meeting at which a car begins to count and counts in full, and the cost's slope then.
struct SForesight {
    float fFirstSeconds;
    float fFullSeconds;
    float fStrength;
};
constexpr SForesight kRivalForesight{2.4f, 0.6f, 2.0f};
constexpr SForesight kTrailForesight{2.0f, 0.6f, 2.0f};

const SAvoidWindow& GetWindow(int carType) {
    const bool isTraffic = carType >= kFirstTrafficCarType && carType <= kLastTrafficCarType;
    return isTraffic ? kTrafficWindows[carType - kFirstTrafficCarType] : kRacerWindow;
}

}  // namespace

template <class Cost>
void CLanePlanner::AddCost(Cost cost) {
    for (int cell = 0; cell < kCellNum; ++cell) {
        m_afCost[cell] += cost(m_own.fPx + static_cast<float>(cell - kOwnCell) * kCellWidth);
    }
}

void CLanePlanner::FieldInit(const SCarPosition& own, EForesight foresight) {
    *this = {};
    m_own = own;
    // Centred on where the car would drift to: a car that steered from where it is would overshoot every lane change.
    constexpr float kLeadSeconds = 0.28f;
    m_own.fPx += kLeadSeconds * own.fPxSpeed;
    m_eForesight = foresight;
}

void CLanePlanner::FieldAddEdges(float left, float right) {
    m_fLeft = left;
    m_fRight = right;
    AddCost([&](float px) { return std::max(0.0f, left - px) + std::max(0.0f, px - right); });
}

void CLanePlanner::FieldAddCourseEdges(const CCourseTracker& tracker) {
    FieldAddEdges(tracker.GetLeftEdge() + kEdgeClearance, tracker.GetRightEdge() - kEdgeClearance);
}

void CLanePlanner::FieldAddLanes(const std::array<float, kLaneCount>& lanePx, float strength) {
    AddCost([&](float px) {
        float nearest = kFloatMax;
        for (const float lane : lanePx) {
            nearest = std::min(nearest, std::abs(px - lane));
        }
        return strength * nearest;
    });
}

void CLanePlanner::FieldAddCar(const SCarPosition& other) {
    constexpr float kLeastWeight = 0.005f;
    constexpr float kBesideFade = 3000.0f;
    constexpr float kSqueeze = 400.0f;  // A gap that is this much too narrow still does.

    const SAvoidWindow& window = GetWindow(other.eCarType);
    const SForesight& foresight = m_eForesight == EForesight::Rival ? kRivalForesight : kTrailForesight;
    const float distance = other.fOdo - m_own.fOdo;
    const float closing = m_own.fSpeed - other.fSpeed;
    const float seconds = distance > 0.0f && closing > 0.0f ? (distance - window.fLength) / closing : kFloatMax;
    // Squared, so that the nearest car outweighs those beyond it.
    const float weight = std::max(SquareClamped(seconds, foresight.fFullSeconds, foresight.fFirstSeconds),
                                  Ramp(std::abs(distance), window.fLength, window.fLength + kBesideFade));
    if (weight <= kLeastWeight) {
        return;
    }

    // Towards a side without room the cost goes on rising, unless the car is already alongside there.
    const float width = window.fHalfWidth;
    const bool isAhead = distance > window.fLength;
    const bool isLeftShut = other.fPx - width + kSqueeze < m_fLeft;
    const bool isRightShut = other.fPx + width - kSqueeze > m_fRight;
    const float openSide = isAhead && isLeftShut != isRightShut ? (isLeftShut ? 1.0f : -1.0f) : 0.0f;
    AddCost([&](float px) {
        px = std::max(std::min(px, m_fRight), m_fLeft);  // Giving a car room is no reason to leave the road.
        const float apart = openSide != 0.0f ? openSide * (px - other.fPx) : std::abs(px - other.fPx);
        return weight * foresight.fStrength * std::max(0.0f, width - apart);
    });
}

void CLanePlanner::FieldAddCars(std::span<const SCarPosition> others) {
    for (const SCarPosition& other : others) {
        FieldAddCar(other);
    }
}

void CLanePlanner::FieldSpread() {
    for (const int step : {-1, 1}) {
        float steepest = -kFloatMax;
        float before = m_afCost[kOwnCell];
        for (int cell = kOwnCell + step; cell >= 0 && cell < kCellNum; cell += step) {
            steepest = std::max(steepest, m_afCost[cell] - before);
            before = m_afCost[cell];
            if (steepest > 0.0f) {
                m_afCost[cell] = m_afCost[cell - step] + steepest;
            }
        }
    }
}

void CLanePlanner::FieldAddPreference(float target, float weight) {
    constexpr float kBowlRadius = 1000.0f;
    AddCost([&](float px) {
        return weight * 0.5f * kBowlRadius * SquareThenLinear(std::abs(px - target), kBowlRadius, 0.0f);
    });
}

float CLanePlanner::FieldSideMax(float px) const {
    const float cells = ClampSigned((px - m_own.fPx) / kCellWidth, kOwnCell);
    const int reach = std::max(static_cast<int>(std::abs(cells)), 1);
    const int first = cells > 0.0f ? kOwnCell + 1 : kOwnCell - reach;
    return std::ranges::max(std::span(m_afCost).subspan(first, reach));
}

float CLanePlanner::FieldSteer() const {
    // In a tight spot the car looks further for a way out.
    constexpr float kTightCost = 1300.0f;
    constexpr int kNearCells = 2;
    constexpr int kFarCells = 6;

    const float own = GetOwnCost();
    const int cells = own <= kTightCost ? kNearCells : kFarCells;
    const float left = (own - m_afCost[kOwnCell - cells]) / (cells * kCellWidth);
    const float right = (m_afCost[kOwnCell + cells] - own) / (cells * kCellWidth);
    const bool isOnPeak = left > 0.0f && right < 0.0f;
    const float slope = isOnPeak ? (left > -right ? left : right) : 0.5f * (left + right);
    return ClampSigned(-slope, 1.0f);
}

}  // namespace rk
