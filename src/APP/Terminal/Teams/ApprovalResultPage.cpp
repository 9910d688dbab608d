/*
 * The page joins two answers: the team's name and card come from the login, the counts from the
 * answer to ApproveTeamApplicants, which must therefore have arrived before the page opens. The
 * member's result page derives from this one; it keeps the opening and the countdown but replaces
 * the message lines and what OK does.
 */
#include "APP/Terminal/Teams/ApprovalResultPage.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Teams/TeamDataCard.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kOkText = 18026;
constexpr int kMembersAndCars = 80632;  ///< "%d %d": members and their cars.
constexpr int kApplicantsLeft = 80633;  ///< "%d": applicants still waiting.
constexpr int kOkButton = 1;
constexpr int kLeaderOnly = 0;

}  // namespace

const pb::ApproveTeamApplicantsResponse& CC121_5_3::approval() const {
    return m_rShared.m_rHolders.m_approveTeamApplicants.response();
}

void CC121_5_3::onInitImpl() {
    setBackground(1);
    setPageText("but_text00", teamMessage(kOkText));
    const pb::Team& team = loginTeam();
    // The card is a local value, so the new counts below show on this page without changing the
    // login's team.
    TeamDataDisp card = makeTeamDataDisp(team);
    // The counts are those after the decisions, not those of the login.
    card.members = static_cast<int>(approval().num_of_members());
    card.memberCars = static_cast<int>(approval().num_of_member_cars());
    setTeamDataTexts(m_rShared.m_pageTexts, team.name(), card, kLeaderOnly);
}

bool CC121_5_3::onWaitImpl() {
    m_window.setInt("flg_leader", 1);
    setPageText("text_mes01",
                common::FormatMessageText(teamMessage(kMembersAndCars),
                                          {approval().num_of_members(), approval().num_of_member_cars()}));
    setPageText("text_mes02",
                common::FormatMessageText(teamMessage(kApplicantsLeft), {approval().num_of_applicants()}));
    // The leader's result needs two of the three lines. The first is written empty because the
    // confirmation window puts its own text under the same key.
    setPageText("text_mes00", "");
    return true;
}

int CC121_5_3::onCtrlImpl(int reason) {
    return pressAtCountdown(reason, m_bar);
}

void CC121_5_3::onPressImpl() {
    if (takeWindowPress(m_window) != kOkButton) {
        return;
    }
    // Leaves before the flag below is set, so OK in team management does not mark the login's
    // notices as confirmed.
    if (m_rValueStore.getInt(kKeyTeamManagement) != 0) {
        setTransEventIdx_no_boost(kTableFinish);
        return;
    }
    setTransEventIdx_no_boost(Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced() ? kTableSecondChoice
                                                                                        : TERMINAL_EVENT_Ok);
    m_rShared.m_bTeamNoticesConfirmed = 1;
}

}  // namespace tlayout
