/*
 * Picks a player's first team page from what the login loaded about the team, then routes through
 * founding, searching, joining and the two team menus by one table. Pages that need the server go
 * to the shared communication page, and its result event selects the next page. Founding, for
 * example, runs from the name entry through communication to the confirmation, and through
 * communication again to kPageTeamFounded. The start choice reads the responses and flags in
 * CLocalShared, so these must be up to date before the module starts.
 */
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Modules/TeamModules.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

// The TERMINAL_EVENT_T1xxWait_f events hand a request to the communication page, whose results lead on; the first
// match wins. kPageTeamSearchDetail has no row at all, and kPageTeamStickersThird none for kTableFinish.
constexpr TransRow<TableEvent> kRows[] = {
    {kFreshState, kTableStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, CC121::kLeader, kPageTeamLeaderMenu},
    {kStartingState, CC121::kMember, kPageTeamMemberMenu},
    {kStartingState, CC121::kApplying, kPageTeamApplicationPending},
    {kStartingState, CC121::kNoTeam, kPageTeamFirst},
    {kPageTeamFirst, TERMINAL_EVENT_Ok, kPageTeamFoundOrJoin},
    {kPageTeamFirst, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFoundOrJoin, TERMINAL_EVENT_Ok, kPageTeamFoundGuide},
    {kPageTeamFoundOrJoin, kTableSecondChoice, kPageTeamSearchGuide},
    {kPageTeamFoundOrJoin, kTableBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFoundOrJoin, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApplicationPending, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApplicationPending, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamLeaderMenu, TERMINAL_EVENT_Ok, kPageTeamSettings},
    {kPageTeamLeaderMenu, kTableSecondChoice, kPageTeamDissolve},
    {kPageTeamLeaderMenu, kTableThirdChoice, kPageTeamApplicants},
    {kPageTeamLeaderMenu, TERMINAL_EVENT_T128Wait_f, kPageCommunication},
    {kPageTeamLeaderMenu, TERMINAL_EVENT_T129Wait_f, kPageCommunication},
    {kPageTeamLeaderMenu, TERMINAL_EVENT_T131Wait_f, kPageCommunication},
    {kPageTeamLeaderMenu, kTableBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamLeaderMenu, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamMemberMenu, TERMINAL_EVENT_Ok, kPageTeamMemberInfo},
    {kPageTeamMemberMenu, TERMINAL_EVENT_T129Wait_f, kPageCommunication},
    {kPageTeamMemberMenu, kTableSecondChoice, kPageTeamLeave},
    {kPageTeamMemberMenu, TERMINAL_EVENT_T128Wait_f, kPageCommunication},
    {kPageTeamMemberMenu, kTableBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamMemberMenu, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFoundGuide, TERMINAL_EVENT_Ok, kPageTeamNameEntry},
    {kPageTeamFoundGuide, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamNameEntry, TERMINAL_EVENT_T120Wait_f, kPageCommunication},
    {kPageTeamNameEntry, TERMINAL_EVENT_T122Wait_f, kPageCommunication},
    {kPageTeamNameEntry, kTableBack, kPageTeamFoundOrJoin},
    {kPageTeamNameEntry, kTableBackSecond, kPageTeamSearch},
    {kPageTeamNameEntry, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamNameUsed, TERMINAL_EVENT_Ok, kPageTeamNameEntry},
    {kPageTeamNameUsed, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFoundConfirm, TERMINAL_EVENT_T121Wait_f, kPageCommunication},
    {kPageTeamFoundConfirm, kTableCancel, kPageTeamNameEntry},
    {kPageTeamFoundConfirm, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFounded, TERMINAL_EVENT_Ok, kPageTeamFoundEnd},
    {kPageTeamFounded, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamNameTaken, kTableReturn, kPageTeamNameEntry},
    {kPageTeamNameTaken, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFoundEnd, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSearchGuide, TERMINAL_EVENT_Ok, kPageTeamSearch},
    {kPageTeamSearchGuide, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSearch, TERMINAL_EVENT_Ok, kPageTeamNameEntry},
    {kPageTeamSearch, TERMINAL_EVENT_T122Wait_f, kPageCommunication},
    {kPageTeamSearch, kTableBack, kPageTeamFoundOrJoin},
    {kPageTeamSearch, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSearchNone, TERMINAL_EVENT_Ok, kPageTeamSearch},
    {kPageTeamSearchNone, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSearchTooMany, kTableContinue, kPageTeamList},
    {kPageTeamSearchTooMany, kTableBack, kPageTeamSearch},
    {kPageTeamSearchTooMany, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSearchHit, TERMINAL_EVENT_Ok, kPageTeamList},
    {kPageTeamSearchHit, TERMINAL_EVENT_T123Wait_f, kPageCommunication},
    {kPageTeamSearchHit, TERMINAL_EVENT_T128Wait_f, kPageCommunication},
    {kPageTeamSearchHit, kTableBack, kPageTeamNameEntry},
    {kPageTeamSearchHit, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamList, TERMINAL_EVENT_T128Wait_f, kPageCommunication},
    {kPageTeamList, kTableBack, kPageTeamSearch},
    {kPageTeamList, kTableBackSecond, kPageTeamSearchHit},
    {kPageTeamList, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamMemberCars, TERMINAL_EVENT_Ok, kPageTeamCarSelect},
    {kPageTeamMemberCars, kTableBack, kPageTeamLeaderMenu},
    {kPageTeamMemberCars, kTableBackSecond, kPageTeamSearchHit},
    {kPageTeamMemberCars, kTableBackThird, kPageTeamJoin},
    {kPageTeamMemberCars, kTableBackFourth, kPageTeamMemberMenu},
    {kPageTeamMemberCars, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamJoin, TERMINAL_EVENT_T123Wait_f, kPageCommunication},
    {kPageTeamJoin, TERMINAL_EVENT_T128Wait_f, kPageCommunication},
    {kPageTeamJoin, kTableCancel, kPageTeamList},
    {kPageTeamJoin, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamJoined, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSettings, TERMINAL_EVENT_T130Wait_f, kPageCommunication},
    {kPageTeamSettings, kTableBack, kPageTeamLeaderMenu},
    {kPageTeamSettings, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamSettingsSaved, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApplicants, kTableOpenWindow, kPageTeamApproveConfirm},
    {kPageTeamApplicants, kTableBack, kPageTeamLeaderMenu},
    {kPageTeamApplicants, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApproveConfirm, TERMINAL_EVENT_T124Wait_f, kPageCommunication},
    {kPageTeamApproveConfirm, kTableCancel, kPageTeamApplicants},
    {kPageTeamApproveConfirm, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApproved, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamStickers, kTableBack, kPageTeamLeaderMenu},
    {kPageTeamStickers, kTableBackSecond, kPageTeamMemberMenu},
    {kPageTeamStickers, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamStickersSecond, TERMINAL_EVENT_Ok, kPageTeamStickers},
    {kPageTeamStickersSecond, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamMemberInfo, kTableBack, kPageTeamMemberMenu},
    {kPageTeamMemberInfo, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamDissolve, kTableOpenWindow, kPageTeamDissolveConfirm},
    {kPageTeamDissolve, kTableOpenSecondWindow, kPageTeamDissolveSend},
    {kPageTeamDissolve, kTableBack, kPageTeamLeaderMenu},
    {kPageTeamDissolve, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamDissolveConfirm, TERMINAL_EVENT_T126Wait_f, kPageCommunication},
    {kPageTeamDissolveConfirm, TERMINAL_EVENT_Ok, kPageTeamDissolveSend},
    {kPageTeamDissolveConfirm, kTableReturn, kPageTeamLeaderMenu},
    {kPageTeamDissolveConfirm, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamDissolveSend, TERMINAL_EVENT_T126Wait_f, kPageCommunication},
    {kPageTeamDissolveSend, kTableReturn, kPageTeamLeaderMenu},
    {kPageTeamDissolveSend, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamDissolved, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamLeave, kTableOpenWindow, kPageTeamLeaveConfirm},
    {kPageTeamLeave, kTableCancel, kPageTeamMemberMenu},
    {kPageTeamLeave, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamLeaveConfirm, TERMINAL_EVENT_T125Wait_f, kPageCommunication},
    {kPageTeamLeaveConfirm, kTableReturn, kPageTeamMemberMenu},
    {kPageTeamLeaveConfirm, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamLeft, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCarSelect, kTableOpenWindow, kPageTeamCarPopup},
    {kPageTeamCarSelect, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCarSelect, kTablePrevCars, kPageTeamCarSelect},
    {kPageTeamCarSelect, kTableNextCars, kPageTeamCarSelect},
    {kPageTeamCarSelect, kTableBack, kPageTeamMemberCars},
    {kPageTeamCarPopup, TERMINAL_EVENT_Ok, kPageTeamCarChosen},
    {kPageTeamCarPopup, kTableCancel, kPageTeamCarSelect},
    {kPageTeamCarPopup, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCarChosen, kTableReturn, kPageTeamMemberCars},
    {kPageTeamCarChosen, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCarChosen, kTableBack, kPageTeamMemberCars},
    {kPageTeamRefused, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamGone, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kTableNameInUse, kPageTeamNameUsed},
    {kPageCommunication, kTableSecondChoice, kPageTeamFoundConfirm},
    {kPageCommunication, kTableFinish, kPageTeamFounded},
    {kPageCommunication, kTableThirdChoice, kPageTeamNameTaken},
    {kPageCommunication, kTableFourthChoice, kPageTeamSearchTooMany},
    {kPageCommunication, kTableCancel, kPageTeamSearchHit},
    {kPageCommunication, kTableBackFourth, kPageTeamMemberCars},
    {kPageCommunication, kTableNoneFound, kPageTeamSearchNone},
    {kPageCommunication, kTableListFound, kPageTeamList},
    {kPageCommunication, kTableLoaded, kPageTeamJoin},
    {kPageCommunication, kTableContinue, kPageTeamJoined},
    {kPageCommunication, TERMINAL_EVENT_Ok, kPageTeamApproved},
    {kPageCommunication, kTableStickersUpdated, kPageTeamStickers},
    {kPageCommunication, kTableStickersSecond, kPageTeamStickersSecond},
    {kPageCommunication, kTableStickersThird, kPageTeamStickersThird},
    {kPageCommunication, kTableReturn, kPageTeamDissolved},
    {kPageCommunication, kTableContinueSecond, kPageTeamLeft},
    {kPageCommunication, kTableContinueThird, kPageTeamLeft},
    {kPageCommunication, kTableRefused, kPageTeamRefused},
    {kPageCommunication, kTableTeamGone, kPageTeamGone},
    {kPageCommunication, kTableApplicantsLoaded, kPageTeamApplicants},
    {kPageCommunication, kTableSaved, kPageTeamSettingsSaved},
    {kPageCommunication, kTableError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
// An event means something only together with its state. kTableBackFourth goes from
// kPageCommunication on to kPageTeamMemberCars, but from there back to kPageTeamMemberMenu. The
// four back events of kPageTeamMemberCars exist because it has several callers: they lead to the
// leader's menu, the search hit, the join page and the member's menu, and the page has to report
// the one that fits. Since the first match wins, a row added with the state and event of an
// earlier one would never apply. kTableFinish leaves to kStateC021 except from kPageCommunication,
// where it opens kPageTeamFounded.
static_assert(EveryRowCanApply(kRows));

}  // namespace

// The module keeps a reference to the shared data and does not own it, so that object must outlive
// the module. The page set is moved into the base and is not to be used here afterwards. The base
// is built before m_rShared is bound, so nothing that reads the shared data may run during the
// base's construction.
CC121::CC121(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kRows), m_rShared(shared) {}

// Gives the same static table that the constructor hands to the base, so the span stays valid for
// the whole run and can be read without a module object.
std::span<const TransRow<TableEvent>> CC121::Rows() {
    return kRows;
}

// Sorts the player into one of four start events, and the order of the tests is the rule: a
// dissolution seen since the login beats the loaded team, and a loaded team beats a pending
// application. Each branch sets m_usStartEvent, so no value is left over from an earlier start.
// The four events must differ from each other and keep their rows from kStartingState, since the
// row alone turns the choice into a page.
void CC121::selectStartEvent() {
    Sys::Printf(kLogInfoT, "CC121 selectStartEvent()\n");
    // Cleared ahead of the tests, so that all four outcomes clear it. The flag lies in the shared
    // data and not in this module, so the change is seen by whatever else reads it; moving the
    // line into a branch would leave the old value standing for the other players.
    m_rShared.m_bPrizeNoticeSeen = 0;
    // This is the response held since it was last loaded; no request is made here. Binding it to a
    // const reference is enough because the method only reads it, so a later entry works from the
    // same answer unless the holder has been filled again.
    const pb::LoadTeamInformationResponse& team = m_rShared.m_rHolders.m_loadTeamInformation.response();
    // Has to come before has_team(): the held response can still name the team that has since been
    // dissolved, and the player would get the menu of a team that is gone. The flag is only read
    // here and not cleared, so entering again gives the same result while it stays set.
    if (m_rShared.m_bTeamDissolvedSeen != 0) {
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() team dissolved since the login\n");
        // Skips the applying() test too, so a player whose team was dissolved starts at
        // kPageTeamFirst even if the held response has an application marked.
        m_usStartEvent = ToInt(kNoTeam);
    } else if (team.has_team()) {
        // Read only once has_team() has held, because protobuf's team() returns a default message
        // when the field is unset, and the comparison would then run against a default id. The
        // player's own id comes from another response, m_loadUser, so both must be loaded. With a
        // leader id of 17, user 17 becomes the leader and user 23 a member.
        const bool leader = team.team().leader_user_id() == m_rShared.m_rHolders.m_loadUser.response().user_id();
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() %s\n", leader ? "leader" : "member");
        // kLeader is TERMINAL_EVENT_Ok and leads to kPageTeamLeaderMenu; kMember is
        // kTableSecondChoice and leads to kPageTeamMemberMenu. Both menus offer ways the other
        // lacks, such as dissolving for the leader and leaving for the member, so the comparison
        // decides which requests the player can reach.
        m_usStartEvent = ToInt(leader ? kLeader : kMember);
    } else if (team.applying()) {
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() applying\n");
        // Reached only without a loaded team, so a response with both a team and an application
        // gives a menu and not this page. kPageTeamApplicationPending has no row into the search
        // or the founding: kStateC051 and kStateC021 are its only ways out, which keeps a waiting
        // player from applying again from here.
        m_usStartEvent = ToInt(kApplying);
    } else {
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() in no team\n");
        // The same event as for a dissolved team, so both cases share kPageTeamFirst and from
        // there the choice between founding and searching. It is also the result when the response
        // is empty, as has_team() and applying() are then both false.
        m_usStartEvent = ToInt(kNoTeam);
    }
}

}  // namespace tlayout
