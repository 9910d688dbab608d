/*
 * The window takes everything it shows from its settings and the shared decision table. It fills
 * the texts and counts once on opening, then waits for a button or the countdown. Yes sends the
 * request and moves to the waiting event, while No only raises the cancel event. Neither press
 * changes the decision table.
 */
#include "APP/Terminal/Teams/ApprovalRequestPage.h"

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Teams/ApplicantListPage.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kCountFormat = 80659;  ///< "%d": applicants of one decision.

// Whatever is neither approve nor reject reads as held.
int CountOf(const DecisionCounts& counts, std::int32_t decision) {
    switch (decision) {
    case DECISION_APPROVE:
        return counts.approved;
    case DECISION_REJECT:
        return counts.rejected;
    default:
        return counts.held;
    }
}

}  // namespace

void CApprovalRequestPage::onInitImpl() {
    setBackground(1);
    for (const ApprovalRequestSettings::MessageText& text : m_settings.texts) {
        // An entry without a key is skipped, so a twin with fewer lines can leave the rest of the
        // fixed array empty.
        if (text.key != nullptr) {
            setPageText(text.key, teamMessage(text.message));
        }
    }
    const DecisionCounts counts = countDecisions(applicantDecisions());
    const std::string format = teamMessage(kCountFormat);
    for (const ApprovalRequestSettings::CountText& count : m_settings.counts) {
        if (count.key != nullptr) {
            setPageText(count.key, common::FormatMessageText(format, {CountOf(counts, count.decision)}));
        }
    }
}

bool CApprovalRequestPage::onWaitImpl() {
    startCountdown();
    return true;
}

int CApprovalRequestPage::onCtrlImpl(int reason) {
    return endWindowAtCountdown(reason);
}

void CApprovalRequestPage::onPressImpl() {
    const int id = takeWindowPress(m_window);
    if (id == kYesButton) {
        m_rShared.m_rHolders.m_approveTeamApplicants.send(
            &pb::Rpc::approve_team_applicants, [&](pb::ApproveTeamApplicantsRequest& request) {
                // The leader's settings pass true here and the member's false.
                makeApproveTeamApplicantsRequest(request, {player().user_id(), m_settings.sendRejections});
            });
        setTransEventIdx_no_boost(TERMINAL_EVENT_T124Wait_f);
        // Written on Yes alone: 0 from the leader's window, 1 from the member's.
        setSearchContext(m_settings.resultRoute);
    } else if (id == kNoButton) {
        setTransEventIdx_no_boost(kTableCancel);
    }
}

}  // namespace tlayout
