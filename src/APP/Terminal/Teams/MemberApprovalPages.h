// A member's answers to his team's applicants after the login's notices: he makes each a member or leaves him to the
// leader, the window sends the new members alone, and the result shows the team's new counts and closes the notices.
// They are the twins of the leader's three pages. Main thread only.
#pragma once

#include "APP/Terminal/Teams/ApplicantListPage.h"
#include "APP/Terminal/Teams/ApprovalRequestPage.h"
#include "APP/Terminal/Teams/ApprovalResultPage.h"

namespace tlayout {

/// kPageNoticeApplicantList: the applicants of the login's answer, two buttons a row.
class CC122_6_2 final : public CApplicantListPage {
public:
    CC122_6_2(const PageClassRow& row, CLocalShared& shared);

private:
    const google::protobuf::RepeatedPtrField<pb::TeamApplicant>& applicants() const override;
    int memberCount() const override;
    void SetTeamCarInfoItem() override;
    void writeCounts(const DecisionCounts& counts) override;
};

/// kPageNoticeApproveConfirm: sends the member's new members; those left to the leader wait for him.
class CC122_6_3 final : public CApprovalRequestPage {
public:
    CC122_6_3(const PageClassRow& row, CLocalShared& shared);
};

/// kPageNoticeApproved: the new members are in; the counts tell what was done, and OK closes the notices.
class CC122_6_4 final : public CC121_5_3 {
public:
    using CC121_5_3::CC121_5_3;

private:
    bool onWaitImpl() override;
    void onPressImpl() override;
};

}  // namespace tlayout
