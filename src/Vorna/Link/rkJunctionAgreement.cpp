/*
 * Carries each fork through a handshake over the packets of CLinx. Step waits in Not until this
 * cabinet sees a car beyond the branch point, then stores its vote in the outgoing packet and
 * reports SelfCrs. Once the peers have voted too, Decide merges the votes and sets the branch on
 * the route object, and WaitAll holds until the peers have decided as well. The vote must stay
 * unchanged from SelfCrs until then, because the peers read it in different frames.
 */
#include "Vorna/Link/rkJunctionAgreement.h"

#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

constexpr float kGoalClearance = 500.0f * kMetre;
constexpr int kDebugColumn = 4;
constexpr int kDebugRow = 19;

// Fills in only this cabinet's own lateral place; the peers' entries stay 0. With edges at -4000
// and 4000 and a px of 2000, `across` is 0.75 and the vote 0.5.
SBranchVote Gather(const CLinx& link, const CCourseTracker& player) {
    SBranchVote vote;
    const float across = (player.GetPx() - player.GetLeftEdge()) / (player.GetRightEdge() - player.GetLeftEdge());
    vote.odo[link.GetSelfPcbId()] = player.GetOdo();
    vote.lateral[link.GetSelfPcbId()] = across * 2.0f - 1.0f;
    for (const SLxPeer& peer : link.GetPeers()) {
        vote.odo[peer.LxPcbId] = peer.GetData().car.odo;
    }
    return vote;
}

bool AllReport(const CLinx& link, EBranchState one, EBranchState other) {
    return link.AllPeers([&](const LxData& data) { return data.branchState == one || data.branchState == other; });
}

/// For printing; an open end is -1.
int WholeMetres(float odo) {
    return odo < kFloatMax ? static_cast<int>(odo * kToMetres) : -1;
}

}  // namespace

void Add4(SBranchVote& sum, const SBranchVote& vote) {
    for (int id = 0; id < kMaxCabinets; ++id) {
        sum.odo[id] += vote.odo[id];
        sum.lateral[id] += vote.lateral[id];
    }
}

void Average4(SBranchVote& sum, int count) {
    for (int id = 0; id < kMaxCabinets && count > 0; ++id) {
        sum.odo[id] /= static_cast<float>(count);
        sum.lateral[id] /= static_cast<float>(count);
    }
}

int ArgMax4(const std::array<float, kMaxCabinets>& values) {
    return static_cast<int>(std::ranges::max_element(values) - values.begin());
}

void CJunctionAgreement::Step(CLinx& link, const CCourseTracker& player, float goalOdo) {
    if (std::abs(goalOdo - GetBranchOdo(player)) < kGoalClearance) {
        // Runs again in each frame near the goal, so value_or keeps the index found first.
        m_fixedFork = m_fixedFork.value_or(static_cast<int>(m_route.GetRoute().size()) - 1);
        // The lowest bit of the seed decides: 7 gives the right branch, 6 the left.
        m_route.ChooseBranch((m_lineSeed & 1u) != 0 ? kRightBranch : kLeftBranch);
    }

    using enum EBranchState;
    if (m_state == Not) {
        const SBranchVote vote = Gather(link, player);
        if (vote.odo[ArgMax4(vote.odo)] > GetBranchOdo(player)) {
            link.GetSelfData().vote = vote;
            m_state = SelfCrs;
        }
    } else if (m_state == SelfCrs) {
        // A quicker peer may already be in WaitAll, with its vote still in its packet. Without
        // peers the test holds at once.
        if (AllReport(link, SelfCrs, WaitAll)) {
            Decide(link);
            m_state = WaitAll;
        }
    } else if (AllReport(link, WaitAll, Not)) {
        // Leaving while a peer is still in SelfCrs would show it Not, which it does not accept,
        // and it could not decide.
        m_state = Not;
    }

    // Written in the same call as the vote, so a peer that reads SelfCrs finds the vote in the
    // same packet.
    link.GetSelfData().branchState = m_state;
    PagePrint(kDebugColumn, kDebugRow, "Line=%d  state=%s   ", WholeMetres(GetBranchOdo(player)),
              BranchStateName(m_state));
}

void CJunctionAgreement::Decide(const CLinx& link) {
    // Summed in the order of the link ids, so that every cabinet rounds alike.
    SBranchVote sum;
    for (const LxData* packet : link.GetPacketsById()) {
        if (packet != nullptr) {
            Add4(sum, packet->vote);
        }
    }
    Average4(sum, static_cast<int>(link.GetPeers().size()) + 1);
    // The leader is the id with the highest mean odometer. Only its own cabinet filled in that
    // lateral entry, so among two cabinets 0.5 becomes 0.25, with the sign kept.
    m_route.ChooseBranchBySide(sum.lateral[ArgMax4(sum.odo)]);
}

float CJunctionAgreement::GetBranchOdo(const CCourseTracker& player) const {
    return m_route.GetBranchPointOdo(player.GetCursor(), player.GetOdoBase());
}

void CJunctionAgreement::Print(const CLinx& link, const CCourseTracker& player) const {
    rk::Print("%d / [%s, %d] :", link.GetCount(), BranchStateName(m_state), WholeMetres(GetBranchOdo(player)));
    for (const SLxPeer& peer : link.GetPeers()) {
        const LxData& data = peer.GetData();
        rk::Print("%d(%s, %d),", peer.LxPcbId, BranchStateName(data.branchState), WholeMetres(data.car.odo));
    }
    rk::Print("\n");
}

}  // namespace rk
