/*
 * Drives a point along a walk one frame at a time, steering towards points ahead rather than
 * snapping to the path, and picks the way on near the path's end. Start has to come first, since
 * Advance moves along the heading that it leaves. Reverse and Jump also go through Start, so both
 * bring the speed back to zero.
 */
#include "APP/Game/Course/Path/PathFollower.h"

#include <algorithm>

#include "APP/Game/Math/Vectors.h"

namespace Game {
namespace {

using namespace CoursePathManager;

constexpr float kEasing = 0.1f;  ///< The share of the way to a new speed or heading that one frame goes.
constexpr int kLookAhead = 2;    ///< Points.

/// Far enough along for the branches of a fork to have parted.
qoVector3 GetDeparture(PathEnd walk) {
    constexpr int kTellingStep = 19;
    const int step = std::min(kTellingStep, GetPointNum(walk.path) - 1);
    return Normalized(*GetPoint(walk, step) - *GetPoint(walk, 0));
}

}  // namespace

void PathFollower::Start(PathEnd walk, int step, Branch branch) {
    m_walk = walk;
    m_niStep = step;
    m_eBranch = branch;
    m_fSpeed = 0.0f;
    m_position = GetPoint(walk, step).value_or(m_position);
    if (const std::vector<qoVector3> next = GetNextPoint(walk, step); !next.empty()) {
        m_heading = Normalized(next.front() - m_position);
    }
}

void PathFollower::Advance(float targetSpeed) {
    m_fSpeed += (targetSpeed - m_fSpeed) * kEasing;
    m_position = m_position + m_heading * m_fSpeed;

    const std::optional<qoVector3> last = GetPoint(m_walk, m_niStep);
    const std::optional<qoVector3> next = GetPoint(m_walk, m_niStep + 1);
    // A point counts as passed once the next one is nearer, so it need not be hit exactly; at most
    // one is passed a frame.
    if (last && next && Length(*next - m_position) < Length(*last - m_position)) {
        ++m_niStep;
        // The points that it would aim at are those of the next path by now.
        const bool nearEnd = GetPointNum(m_walk.path) - 1 - m_niStep <= kLookAhead;
        if (const std::optional<PathEnd> onward = nearEnd ? ChooseNextPath() : std::nullopt) {
            m_walk = *onward;
            m_niStep = 1;
        }
    }

    // Where no point lies two ahead, the nearer ones are tried, so a path without a way on is
    // aimed at up to its last point.
    for (int ahead = kLookAhead; ahead >= 0; --ahead) {
        if (const std::optional<qoVector3> aim = GetPoint(m_walk, m_niStep + ahead)) {
            m_heading = Normalized(m_heading * (1.0f - kEasing) + Normalized(*aim - m_position) * kEasing);
            break;
        }
    }
}

void PathFollower::Reverse() {
    // The same point counted from the other end: step 3 of 10 points becomes 10 - 3 - 1 = 6.
    Start(m_walk.Opposite(), GetPointNum(m_walk.path) - m_niStep - 1, m_eBranch);
}

void PathFollower::Jump() {
    if (GetPoint(m_walk, m_niStep + kLookAhead)) {
        Start(m_walk, m_niStep + 1, m_eBranch);
    } else if (const std::optional<PathEnd> onward = ChooseNextPath()) {
        Start(*onward, 1, m_eBranch);
    }
}

std::optional<PathEnd> PathFollower::ChooseNextPath() const {
    const std::vector<PathEnd> ways = GetConnection(m_walk.Opposite());
    if (ways.size() < 2) {
        return ways.empty() ? std::nullopt : std::optional(ways.front());
    }
    const qoVector3 first = GetDeparture(ways[0]);
    const qoVector3 second = GetDeparture(ways[1]);
    // A way that leads back against the heading is ruled out, whatever the branch says.
    if (Dot(first, m_heading) < 0.0f) {
        return ways[1];
    }
    if (Dot(second, m_heading) < 0.0f) {
        return ways[0];
    }
    const qoVector3 right = Cross(m_heading, {0.0f, 1.0f, 0.0f});
    const bool firstIsLeft = Dot(first, right) <= Dot(second, right);
    // The branch serves as an index, so kLeft has to stay 0 and kRight 1.
    return ways[firstIsLeft ? m_eBranch : 1 - m_eBranch];
}

}  // namespace Game
