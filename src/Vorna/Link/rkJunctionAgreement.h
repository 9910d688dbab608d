// Makes all cabinets of a race take the same branch at each fork: the one on whose side the leader drives.
//
// Each cabinet publishes where it saw the cars when the leader passed the branch point. All then average the same
// published numbers, and so reach the same choice however late their packets were.
#pragma once

#include <optional>

#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Link/rkLinx.h"

namespace rk {

void Add4(SBranchVote& sum, const SBranchVote& vote);
/// Does nothing for a count of 0 or less.
void Average4(SBranchVote& sum, int count);
/// Of equal values the first.
int ArgMax4(const std::array<float, kMaxCabinets>& values);

class CJunctionAgreement {
public:
    CJunctionAgreement(CAreaProcessorJunction& route, std::uint32_t lineSeed) : m_route(route), m_lineSeed(lineSeed) {}

    /// Once a frame.
    void Step(CLinx& link, const CCourseTracker& player, float goalOdo);
    /// Whether the fork at the end of the cursor's area is so close to the goal that the seed decided it, or beyond
    /// one.
    bool IsFixed(const SAreaCursor& cursor) const { return m_fixedFork && cursor.index >= *m_fixedFork; }
    void Print(const CLinx& link, const CCourseTracker& player) const;

private:
    float GetBranchOdo(const CCourseTracker& player) const;
    void Decide(const CLinx& link);

    CAreaProcessorJunction& m_route;
    std::uint32_t m_lineSeed;
    EBranchState m_state = EBranchState::Not;
    std::optional<int> m_fixedFork;  ///< Route index of the first area whose fork the seed decided.
};

}  // namespace rk
