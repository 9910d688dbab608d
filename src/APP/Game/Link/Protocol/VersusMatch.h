// Who takes part in a versus match and in which order, and the steps that the cabinets take together.
// The leader, the lowest pcb id that has joined, goes first; the others follow when they see it ahead of them.
#pragma once

#include <set>
#include <vector>

#include "APP/Game/Link/Protocol/LinkState.h"
#include "APP/System/Data/Random.h"

namespace Mode::Link {

class VersusMatch {
public:
    /// `seed` is for the leader's draws.
    VersusMatch(LinkState& link, std::uint32_t seed);

    /// Once a frame: follows the cabinets' states. A newcomer sends the own state back to Vs_Join.
    void Scan();

    /// Then, outside the attract show: does what the own state asks for.
    void Step();

    void ResetCourse();

    const std::set<int>& GetJoinedSet() const { return m_joined; }
    const std::set<int>& GetAllowSet() const { return m_allowing; }
    const std::set<int>& GetSelectSet() const { return m_selecting; }
    int GetRankIndex() const;
    bool ChoosesMusic() const { return m_rankList.empty() || m_rankList.front() == m_link.pcbId; }
    bool IsMemberLost() const;

private:
    /// True for another cabinet that turns up in the middle of a match.
    bool ScanCabinet(int pcbId);
    void Admit(int pcbId);
    void Leave(int pcbId);
    void Promote(int pcbId);
    void AppendRank(int pcbId);
    void first_rank();
    void join();

    int GetLeader() const { return m_joined.empty() ? m_link.pcbId : *m_joined.begin(); }
    bool IsLeader() const { return GetLeader() == m_link.pcbId; }
    bool IsInStep() const;

    void StepEntry();
    void StepTogether(void (VersusMatch::*settle)() = nullptr);
    void StepContinue();
    void SettleRunArea();
    void SettleTimezone();
    void SendRankList();
    void TakeRankList(const pb::Information& leader);

    LinkState& m_link;
    Sys::Utility::Random m_random;
    std::set<int> m_joined;
    std::set<int> m_selecting;
    std::set<int> m_allowing;
    std::set<int> join_id_list_;  ///< Still expected at the entry.
    std::vector<int> m_rankList;  ///< The versus order.
    bool m_bFirst = false;        ///< In this scan somebody has joined an empty match.
    size_t m_uiEntryCount = 0;    ///< How many had joined at the entry.
};

}  // namespace Mode::Link
