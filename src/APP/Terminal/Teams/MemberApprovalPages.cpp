/*
 * These pages reuse the leader's list, confirmation and result, and differ through settings and a
 * few overrides. The list works on the applicants of the login's answer, and the confirmation
 * counts the decision table and sends. The result counts that same table again to choose its
 * lines, so the decisions must stay in place until it has opened.
 */
#include "APP/Terminal/Teams/MemberApprovalPages.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kMostMembers = 50;
constexpr int kNoPlacesLeft = 59002;
constexpr int kMembersAndCars = 80632;  ///< Members and their cars.
constexpr int kApplicantsLeft = 80633;  ///< Applicants still waiting.
constexpr int kOkButton = 1;

// Places in the builder's fixed text table (its notice mode).
constexpr std::size_t kMakeMemberFormat = 9;
// These places, like the captions' indexes, fit the table of the notice mode only; a change to
// that table must be followed here.
constexpr std::size_t kPlacesFormat = 12;
constexpr std::size_t kLeaveToLeaderFormat = 15;
/// The captions that the member's list shows, in their order: the leader's nine less the decisions' counts, with the
/// fourth pair of buttons between.
constexpr std::size_t kMemberCaptions[] = {0, 1, 2, 3, 4, 5, 13, 14, 6, 7, 8};

ApplicantListSettings MemberListSettings() {
    ApplicantListSettings settings;
    settings.builderMode = TerminalTeamCarInfo::kNoticeApplicants;
    // By offset from the row's first button, 0 approves and 1 holds. In row 1, whose buttons start
    // at 200, button 201 holds. No entry rejects, so a member's list gives no rejection.
    settings.rowDecisions = {DECISION_APPROVE, DECISION_HOLD, DECISION_HOLD};
    settings.rowButtons = 2;
    settings.listReady = &TeamInfoCache::memberApprovalListReady;
    settings.barFollowsNotices = false;
    settings.plateShowsRejection = false;
    settings.platesOnEveryRedraw = false;
    settings.rowsKeepPictures = false;
    // One field shorter than the leader's plate, in step with plateShowsRejection being false;
    // change the two together.
    settings.emptyPlate = ":1:0:0:0:0";
    return settings;
}

ApprovalRequestSettings MemberRequestSettings() {
    ApprovalRequestSettings settings;
    // The middle text is left out, and the empty last entry has a null key, which the window
    // skips. The counts below leave out the rejections in the same way.
    settings.texts = {{{"text_mes00", 58033}, {"text_mes02", 59003}, {}}};
    settings.counts = {{{"text_num_member00", DECISION_APPROVE}, {"text_num_member02", DECISION_HOLD}, {}}};
    settings.sendRejections = false;
    settings.resultRoute = 1;
    return settings;
}

}  // namespace

// ---- kPageNoticeApplicantList ---------------------------------------------------------------------------------------

CC122_6_2::CC122_6_2(const PageClassRow& row, CLocalShared& shared)
    : CApplicantListPage(row, shared, MemberListSettings()) {}

const google::protobuf::RepeatedPtrField<pb::TeamApplicant>& CC122_6_2::applicants() const {
    return m_rShared.m_rHolders.m_loadTeamInformation.response().applicants();
}

// The number as of the login, so members who joined since then are not in it and the places shown
// can be too many.
int CC122_6_2::memberCount() const {
    return static_cast<int>(loginTeam().num_of_members());
}

void CC122_6_2::SetTeamCarInfoItem() {
    const TeamListText* captions = m_pTerminalTeamCarInfo->GetFixedTextTable();
    for (const std::size_t index : kMemberCaptions) {
        setPageText(captions[index].key, captions[index].text);
    }
}

void CC122_6_2::writeCounts(const DecisionCounts& counts) {
    const TeamListText* formats = m_pTerminalTeamCarInfo->GetFixedTextTable();
    // Key and format come from the same entry of the table, so a count cannot land under another
    // count's text.
    const auto put = [&](std::size_t place, int value) {
        setPageText(formats[place].key, common::FormatMessageText(formats[place].text, {value}));
    };
    put(kMakeMemberFormat, counts.approved);
    put(kLeaveToLeaderFormat, counts.held);
    // True once the approvals fill or exceed the limit. With 40 members, 10 approvals give 50 and
    // the text for a full team, while 9 give 49 and one place left. The number below therefore
    // never falls under 1.
    if (memberCount() + counts.approved > kMostMembers - 1) {
        setPageText(formats[kPlacesFormat].key, teamMessage(kNoPlacesLeft));
    } else {
        put(kPlacesFormat, kMostMembers - memberCount() - counts.approved);
    }
}

// ---- kPageNoticeApproveConfirm --------------------------------------------------------------------------------------

CC122_6_3::CC122_6_3(const PageClassRow& row, CLocalShared& shared)
    : CApprovalRequestPage(row, shared, MemberRequestSettings()) {}

// ---- kPageNoticeApproved --------------------------------------------------------------------------------------------

bool CC122_6_4::onWaitImpl() {
    // The answer holds only totals for the team, so what this member did is read from his
    // decisions.
    const DecisionCounts counts = countDecisions(applicantDecisions());
    m_window.setInt("flg_leader", 0);
    const std::string members = common::FormatMessageText(
        teamMessage(kMembersAndCars), {approval().num_of_members(), approval().num_of_member_cars()});
    const std::string waiting =
        common::FormatMessageText(teamMessage(kApplicantsLeft), {approval().num_of_applicants()});
    // What was done shows on the last line; with both done, the members first and the applicants left below.
    std::string lines[3];
    // With 2 approved and none held, only the last line is filled, with the members. With nothing
    // approved or held, all three stay empty.
    if (counts.approved > 0 && counts.held > 0) {
        lines[0] = members;
        lines[1] = waiting;
    } else if (counts.approved > 0) {
        lines[2] = members;
    } else if (counts.held > 0) {
        lines[2] = waiting;
    }
    // All three are written, empty or not, so that no text set earlier under these keys remains.
    setPageText("text_mes00", lines[0]);
    setPageText("text_mes01", lines[1]);
    setPageText("text_mes02", lines[2]);
    return true;
}

// Unlike the leader's page, this does not ask about team management: OK confirms the notices in
// every case.
void CC122_6_4::onPressImpl() {
    if (takeWindowPress(m_window) != kOkButton) {
        return;
    }
    setTransEventIdx_no_boost(Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced() ? kTableSecondChoice
                                                                                        : TERMINAL_EVENT_Ok);
    m_rShared.m_bTeamNoticesConfirmed = 1;
}

}  // namespace tlayout
