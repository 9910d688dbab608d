/*
 * Leads a player through the team campaign by a table built around one communication page, which
 * is passed for the status, for the pre-application and for the application. The first pass comes
 * straight after the start, and its result sorts the player onto the first visit, the met or unmet
 * conditions, or a page that ends the matter. A full application runs from the explanation and the
 * conditions over the team name entry to the second pass, then over the confirmation to the third,
 * and ends on kPageTeamCampaignApplied.
 */
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/TeamModules.h"

namespace tlayout {
namespace {

// By event. 8, 9 and 10 hand the status, the pre-application and the application to the communication page (7).
// The team name entry (74) is the team module's page, which ends here with 9 rather than with its own module's event.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kTeamCampaignStatusSent, kPageCommunication},
    {kPageTeamNameEntry, kPreApplyTeamCampaignSent, kPageCommunication},
    {kPageTeamCampaignApplyConfirm, kApplyTeamCampaignSent, kPageCommunication},
    {kPageTeamNameEntry, kCompiledBack, kPageTeamCampaignBeforeName},
    {kPageTeamCampaignFirstVisit, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignExplanation, kCompiledBack, kPageTeamCampaignFirstVisit},
    {kPageTeamCampaignConditions, kCompiledBack, kPageTeamCampaignExplanation},
    {kPageTeamCampaignBeforeName, kCompiledBack, kPageTeamCampaignMet},
    {kPageTeamCampaignNotMet, kCompiledBack, kPageTeamCampaignConditions},
    {kPageTeamCampaignMet, kCompiledBack, kPageTeamCampaignConditions},
    {kPageTeamCampaignAlreadyApplied, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignNotMet, kCompiledExtraChoice, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignMet, kCompiledExtraChoice, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledOk, kPageTeamCampaignFirstVisit},
    {kPageTeamCampaignFirstVisit, kCompiledOk, kPageTeamCampaignExplanation},
    {kPageTeamCampaignDates, kCompiledOk, kPageTeamCampaignExplanationBack},
    {kPageTeamCampaignExplanation, kCompiledOk, kPageTeamCampaignConditions},
    {kPageTeamCampaignExplanationBack, kCompiledOk, kPageTeamCampaignNotMet},
    {kPageTeamCampaignConditions, kCompiledOk, kPageTeamCampaignMet},
    {kPageTeamCampaignBeforeName, kCompiledOk, kPageTeamNameEntry},
    {kPageTeamCampaignNotMet, kCompiledOk, kPageTeamCampaignDates},
    {kPageTeamCampaignMet, kCompiledOk, kPageTeamCampaignDates},
    {kPageTeamCampaignNotAllowed, kCompiledOk, kPageTeamNameEntry},
    {kPageTeamCampaignAlreadyApplied, kCompiledOk, kPageTeamCampaignDates},
    {kPageTeamCampaignOver, kCompiledOk, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledSecondChoice, kPageTeamCampaignNotMet},
    {kPageTeamCampaignExplanationBack, kCompiledSecondChoice, kPageTeamCampaignMet},
    {kPageTeamCampaignConditions, kCompiledSecondChoice, kPageTeamCampaignNotMet},
    {kPageTeamCampaignMet, kCompiledSecondChoice, kPageTeamCampaignBeforeName},
    {kPageCommunication, kCompiledThirdChoice, kPageTeamCampaignMet},
    {kPageTeamCampaignExplanationBack, kCompiledThirdChoice, kPageTeamCampaignAlreadyApplied},
    {kPageTeamCampaignApplyConfirm, kCompiledNo, kPageTeamNameEntry},
    {kPageCommunication, kCompiledInvalid, kPageTeamCampaignNotAllowed},
    {kPageCommunication, kCompiledFinish, kPageTeamCampaignAlreadyApplied},
    {kPageTeamNameEntry, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignFirstVisit, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignDates, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignExplanation, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignExplanationBack, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignConditions, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignBeforeName, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignNotMet, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignMet, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignApplyConfirm, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignNotAllowed, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignApplied, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignAlreadyApplied, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCampaignOver, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledDone, kPageTeamCampaignOver},
    {kPageCommunication, kToAccessCode, kPageTeamCampaignApplyConfirm},
    {kPageCommunication, kNoUser, kPageTeamCampaignApplied},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
// The rows from kPageCommunication name the result and not the request before it, so an event has
// one destination whichever request was sent: kToAccessCode opens the confirmation, kNoUser the
// applied page. A new result needs an event that no other row from that page uses. The dates can
// be opened from three pages, and kPageTeamCampaignExplanationBack returns to them by kCompiledOk
// (not met), kCompiledSecondChoice (met) and kCompiledThirdChoice (already applied).
static_assert(EveryRowCanApply(kRows));

}  // namespace

// The table is a constant with static storage, so it exists before a module is built and outlives
// it.
CC171::CC171(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC171::Rows() {
    return kRows;
}

// Sets the event only; no request is made here. The matching row from kStartingState leads to
// kPageCommunication, so no campaign page is entered before a result is in: kCompiledSecondChoice,
// for example, then opens kPageTeamCampaignNotMet, and kCompiledError leaves to kStateC021.
void CC171::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "CC171 selectStartEvent()\n");
    // The communication page waits for the status that the top menu asked for.
    m_usStartEvent = ToInt(kTeamCampaignStatusSent);
}

}  // namespace tlayout
