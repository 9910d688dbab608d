/*
 * Follows the states that the cabinets report through the shop and moves the own state along with
 * them, so that a match is entered, chosen, loaded, raced and continued together. Scan has to run
 * before Step in a frame: it brings the sets and the versus order up to date, and Step then judges
 * from them whether the own wait is over. Both work on the shared LinkState, above all modeState,
 * waiting and the own message. When a choice is settled, the leader writes it into its own message
 * and moves on, and that higher state tells the followers to copy it.
 */
#include "APP/Game/Link/Protocol/VersusMatch.h"

#include <climits>

#include "APP/Game/Link/Protocol/CourseDecision.h"
#include "APP/System/Log/Log.h"

namespace Mode::Link {

VersusMatch::VersusMatch(LinkState& link, std::uint32_t seed)
    : m_link(link), m_random(Sys::Utility::Random::CreateSeeded(INT_MIN, INT_MAX, seed)) {}

int VersusMatch::GetRankIndex() const {
    const auto place = std::ranges::find(m_rankList, m_link.pcbId);
    return place != m_rankList.end() ? static_cast<int>(place - m_rankList.begin()) : kAbsent;
}

// The joined are compared with the count that StepEntry took: 3 at the entry and 2 now means that
// one is lost. A match with one cabinet left is lost in any case.
bool VersusMatch::IsMemberLost() const {
    return IsWithin(m_link.modeState, pb::ModeState_Vs_SelectRunArea, pb::ModeState_Vs_RaceEnd) &&
           (m_joined.size() < m_uiEntryCount || m_joined.size() <= 1);
}

void VersusMatch::ResetCourse() {
    pb::Course& course = *m_link.own.mutable_course();
    course.set_run_area_id(kAbsent);
    course.set_start_ramp_id(0);
    course.set_innner_mode(0);
    course.set_assist(0);
    course.set_player_no(0);
    course.set_player_max(0);
    course.set_auto_select(0);
    course.set_lamp_decision(0);
    course.set_dist_decision(0);
    course.set_dist_base(0.0f);
    course.set_dist_num(0.0f);
    course.set_dist_rnd(0.0f);
    course.set_random_seed(0);
}

// ---- Following the cabinets -----------------------------------------------------------------------------------------

void VersusMatch::Scan() {
    m_selecting.clear();
    bool hasNewcomer = false;
    for (int pcbId = 0; pcbId < kDriveCabinetCount; ++pcbId) {
        hasNewcomer |= ScanCabinet(pcbId);
    }
    // Step then takes Vs_Join on to Vs_NewChallenger, so a match under way goes back to the entry
    // with the newcomer in it.
    if (hasNewcomer && IsWithin(m_link.modeState, pb::ModeState_Vs_Allow, pb::ModeState_Vs_RaceEnd)) {
        m_link.modeState = pb::ModeState_Vs_Join;
        m_link.menuTimeCount = kNoMenuTime;
    }
    // The first order is made after the loop, because first_rank needs both sets as they are once
    // the whole shop has been read.
    if (m_bFirst) {
        Sys::Printf(Sys::kLogInfo, " %s: is first!\n", kLogName);
        m_bFirst = false;
        first_rank();
    }
    if (!IsWithin(m_link.modeState, pb::ModeState_Vs_NewChallenger, pb::ModeState_Vs_RaceEnd)) {
        m_uiEntryCount = 0;
    }
    m_link.own.mutable_course()->set_player_no(GetRankIndex());
    m_link.own.mutable_course()->set_player_max(static_cast<int>(m_joined.size()));
}

bool VersusMatch::ScanCabinet(int pcbId) {
    const int state = m_link.shop.GetModeState(pcbId);
    if (IsWithin(state, pb::ModeState_Vs_NewChallengerEnd, pb::ModeState_Vs_RaceEnd)) {
        const bool isNew = !m_joined.contains(pcbId);
        if (isNew) {
            Admit(pcbId);
        }
        if (state == pb::ModeState_Vs_SyncEntry) {
            join_id_list_.erase(pcbId);
        }
        return isNew && pcbId != m_link.pcbId;
    }
    switch (state) {
    case pb::ModeState_Vs_SelectBattle:
        m_selecting.insert(pcbId);
        Leave(pcbId);
        break;
    // Open to a match, but not in one. The id stays in m_allowing when the cabinet goes on to
    // join, which is how first_rank tells the challenged from the challengers.
    case pb::ModeState_Vs_Allow:
        m_joined.erase(pcbId);
        m_allowing.insert(pcbId);
        break;
    // Cabinets that answer a challenge are admitted here without counting as newcomers, so a
    // challenger that already waits at the entry is not sent back to Vs_Join.
    case pb::ModeState_Vs_NewChallenger:
        Admit(pcbId);
        break;
    case pb::ModeState_Vs_ContinueYes:
        // Expected again, since the next entry needs a fresh sign: the cabinet's Vs_SyncEntry
        // takes it off the list.
        join_id_list_.insert(pcbId);
        Promote(pcbId);
        break;
    case pb::ModeState_Vs_Join:
    case pb::ModeState_Vs_Continue:
        break;
    default:
        Leave(pcbId);
        break;
    }
    return false;
}

void VersusMatch::Admit(int pcbId) {
    // Into an empty match the id is not ranked here, as first_rank makes the whole list at the end
    // of the scan.
    if (m_joined.empty()) {
        m_bFirst = true;
    } else if (!m_bFirst) {
        AppendRank(pcbId);
    }
    m_joined.insert(pcbId);
}

void VersusMatch::Leave(int pcbId) {
    m_joined.erase(pcbId);
    m_allowing.erase(pcbId);
    join_id_list_.erase(pcbId);
    std::erase(m_rankList, pcbId);
}

void VersusMatch::Promote(int pcbId) {
    const pb::Information& information = m_link.shop[pcbId].information();
    const bool hasWon = information.has_vs_rank() && information.vs_rank() == 0;
    if (const auto place = std::ranges::find(m_rankList, pcbId); hasWon && place != m_rankList.end()) {
        // Moves the winner to the front and keeps the others in order: 2, 0, 3 with winner 3
        // becomes 3, 2, 0. Repeating it in later frames changes nothing.
        std::rotate(m_rankList.begin(), place, place + 1);
    }
}

void VersusMatch::AppendRank(int pcbId) {
    if (std::ranges::count(m_rankList, pcbId) == 0) {
        m_rankList.push_back(pcbId);
    }
}

/// The challenged come before their challengers.
void VersusMatch::first_rank() {
    // With 1 allowing and both 0 and 1 joined, the order is 1, 0, although 0 is the leader.
    m_rankList.clear();
    for (const int pcbId : m_allowing) {
        Sys::Printf(Sys::kLogInfo, " %s: first_rank(): allow_id=%d\n", kLogName, pcbId);
        m_rankList.push_back(pcbId);
    }
    for (const int pcbId : m_joined) {
        if (!m_allowing.contains(pcbId)) {
            Sys::Printf(Sys::kLogInfo, " %s: first_rank(): pcb_id=%d\n", kLogName, pcbId);
            m_rankList.push_back(pcbId);
        }
    }
}

void VersusMatch::join() {
    join_id_list_ = m_joined;
    // The own cabinet is expected too, so the entry also waits until its own Vs_SyncEntry shows in
    // the shop.
    join_id_list_.insert(m_link.pcbId);
    join_id_list_.insert(m_allowing.begin(), m_allowing.end());
    Sys::Printf(Sys::kLogInfo, " %s: join(): join_id_list_.size()=%d\n", kLogName,
                static_cast<int>(join_id_list_.size()));
}

// ---- The own steps --------------------------------------------------------------------------------------------------

void VersusMatch::Step() {
    switch (m_link.modeState) {
    // These states start a wait that a later one ends, such as Vs_SelectRunArea for
    // Vs_DecideRunArea or Vs_Continue for Vs_ContinueYes.
    case pb::ModeState_Vs_SelectBattle:
    case pb::ModeState_Vs_NewChallengerEnd:
    case pb::ModeState_Vs_SelectRunArea:
    case pb::ModeState_Vs_SelectTimezone:
    case pb::ModeState_Vs_Setting:
    case pb::ModeState_Vs_Loading:
    case pb::ModeState_Vs_Introduction:
    case pb::ModeState_Vs_Race:
    case pb::ModeState_Vs_Continue:
        m_link.waiting = true;
        break;
    case pb::ModeState_Vs_Join:
        m_link.waiting = false;
        ResetCourse();
        join();
        m_link.modeState = pb::ModeState_Vs_NewChallenger;
        break;
    case pb::ModeState_Vs_SyncEntry:
        StepEntry();
        break;
    case pb::ModeState_Vs_DecideRunArea:
        StepTogether(&VersusMatch::SettleRunArea);
        break;
    case pb::ModeState_Vs_DecideTimezone:
        StepTogether(&VersusMatch::SettleTimezone);
        break;
    case pb::ModeState_Vs_SettingEnd:
    case pb::ModeState_Vs_LoadingEnd:
    case pb::ModeState_Vs_IntroductionEnd:
        StepTogether();
        break;
    case pb::ModeState_Vs_RaceEnd:
        m_link.waiting = !m_selecting.empty();
        break;
    case pb::ModeState_Vs_ContinueYes:
        StepContinue();
        break;
    default:
        m_link.waiting = false;
        break;
    }
}

// The leader may go when the joined cabinets have reached its state, a follower when the leader
// has passed it. At an equal state the leader may not have settled yet, and its course would be
// copied too early. With nobody joined this cabinet leads, and all_of is true for the empty set.
bool VersusMatch::IsInStep() const {
    if (IsLeader()) {
        return std::ranges::all_of(m_joined,
                                   [this](int pcbId) { return m_link.shop.GetModeState(pcbId) >= m_link.modeState; });
    }
    return m_link.shop.GetModeState(GetLeader()) > m_link.modeState;
}

void VersusMatch::StepEntry() {
    // Coming straight from Vs_SelectBattle skips Vs_Join, where the list is otherwise filled.
    if (m_link.sentModeState == pb::ModeState_Vs_SelectBattle) {
        join();
    }
    m_uiEntryCount = m_joined.size();
    if (m_link.waiting && join_id_list_.empty()) {
        Sys::Printf(Sys::kLogInfo, " %s: join done\n", kLogName);
        m_link.waiting = false;
    }
}

/// Waits for the others, settles what this step decides, and moves on to the next state.
void VersusMatch::StepTogether(void (VersusMatch::*settle)()) {
    if (m_link.waiting && IsInStep()) {
        if (settle != nullptr) {
            (this->*settle)();
        }
        m_link.waiting = false;
    }
    if (!m_link.waiting) {
        // Relies on consecutive enumerators: the state that follows must be the next number.
        ++m_link.modeState;
    }
}

void VersusMatch::StepContinue() {
    join_id_list_.insert(m_link.pcbId);
    // The leader may already be back at the next entry, which lies below Vs_RaceEnd, and IsInStep
    // would not see it as ahead.
    const bool leaderHasRestarted = !IsLeader() && m_link.shop.GetModeState(GetLeader()) < pb::ModeState_Vs_RaceEnd;
    if (leaderHasRestarted || IsInStep()) {
        m_link.waiting = false;
    }
}

void VersusMatch::SettleRunArea() {
    pb::Course& course = *m_link.own.mutable_course();
    if (IsLeader()) {
        DecideRunArea(m_link.shop, m_joined, m_random, course);
        SendRankList();
    } else {
        CopyRunArea(m_link.shop[GetLeader()].course(), course);
        TakeRankList(m_link.shop[GetLeader()].information());
    }
}

void VersusMatch::SettleTimezone() {
    pb::Course& course = *m_link.own.mutable_course();
    if (IsLeader()) {
        DecideConditions(m_link.shop, m_joined, m_random, course);
    } else {
        CopyConditions(m_link.shop[GetLeader()].course(), course);
    }
    // An empty list counts as choosing the music, so front() has an element here.
    if (!ChoosesMusic()) {
        if (const pb::Information& head = m_link.shop[m_rankList.front()].information(); head.has_bgm()) {
            m_link.own.mutable_information()->set_bgm(head.bgm());
        }
    }
}

void VersusMatch::SendRankList() {
    std::erase_if(m_rankList, [this](int pcbId) { return !m_joined.contains(pcbId); });
    std::string digits;
    for (const int pcbId : m_rankList) {
        // One digit for an id, so 2, 0, 3 becomes 203. TakeRankList reads digit by digit, hence
        // pcb ids must stay below 10.
        digits += std::to_string(pcbId);
    }
    m_link.own.mutable_information()->set_vs_rank_list(digits);
}

void VersusMatch::TakeRankList(const pb::Information& leader) {
    if (!leader.has_vs_rank_list()) {
        return;
    }
    // Only what was understood is sent on: a long text would make the own message too large for the link.
    std::string digits;
    m_rankList.clear();
    for (const char digit : leader.vs_rank_list()) {
        // Skips what is no drive cabinet's digit and what has come before: 1x01 gives 10.
        if (IsWithin(digit - '0', 0, kDriveCabinetCount - 1) && digits.find(digit) == std::string::npos) {
            digits += digit;
            m_rankList.push_back(digit - '0');
        }
    }
    m_link.own.mutable_information()->set_vs_rank_list(digits);
}

}  // namespace Mode::Link
