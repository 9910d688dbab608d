/*
 * Takes a player from the new car entry through the old card's reading and check, the car's name
 * and the confirmation to the communication page, then over two information pages to the card
 * eject. The routing lies in one table of state, event and next state; the class adds the event
 * that picks the first page. The old card's check can go to the notice or to the maker choice, and
 * both lead on to the name entry. Back from the entry page is the way to kStateC051; the other
 * exits go to kStateC021.
 */
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

// An ordinary kCompiledOk that gets its meaning from the state: from kStartingState it opens
// kPageNewCarEntry, from that page it leads to kPageOldCardRead.
constexpr CompiledEvent kEntryPage = kCompiledOk;

// The pages route among these rows through the store's "next_idx" (the help's way back), "prev_idx" (the name entry's
// back) and "page", "retry" and "select" (what the eject's check does next).
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kEntryPage, kPageNewCarEntry},
    {kPageCardEject, kCompiledOk, kPageCardTakeOut},
    {kPageCardTakeOut, kTakeOverRetry, kPageNewCarEnd},
    {kPageCardTakeOut, kCompiledOk, kPageOldCardRead},
    {kPageCardTakeOut, kCompiledSecondChoice, kPageNewCarCampaignInfo},
    {kPageCardTakeOut, kCompiledThirdChoice, kPageNewCarEntry},
    {kPageCardTakeOut, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledNo, kPageOldCardUnusable},
    {kPageCommunication, kCompiledFinish, kPageSuccessionPlayerInfo},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNewCarEntry, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageNewCarEntry, kCompiledOk, kPageOldCardRead},
    {kPageNewCarEntry, kCompiledNo, kPageNewCarHelp},
    {kPageNewCarEntry, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNewCarHelp, kCompiledOk, kPageNewCarHelpMore},
    {kPageNewCarHelp, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNewCarHelpMore, kCompiledOk, kPageNewCarEntry},
    {kPageNewCarHelpMore, kCompiledThirdChoice, kPageSuccessionNotice},
    {kPageNewCarHelpMore, kCompiledFourthChoice, kPageMakerChoice},
    {kPageNewCarHelpMore, kCompiledNo, kPageCarNameEntry},
    {kPageNewCarHelpMore, kCompiledLocked, kPageSuccessionConfirm},
    {kPageNewCarHelpMore, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageOldCardRead, kOpenWindow, kPageOldCardCheck},
    {kPageOldCardRead, kCompiledBack, kPageNewCarEntry},
    {kPageOldCardRead, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageOldCardRead, kCompiledDone, kPageCardEject},
    {kPageOldCardCheck, kCompiledNo, kPageOldCardUnusable},
    {kPageOldCardCheck, kCompiledFinish, kPageSuccessionNotice},
    {kPageOldCardCheck, kToAccessCode, kPageMakerChoice},
    {kPageOldCardUnusable, kCompiledNo, kPageNewCarEnd},
    {kPageOldCardUnusable, kCompiledFinish, kPageCardEject},
    {kPageNewCarEnd, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageSuccessionNotice, kCompiledOk, kPageCarNameEntry},
    {kPageSuccessionNotice, kCompiledNo, kPageNewCarHelp},
    {kPageSuccessionNotice, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageSuccessionConfirm, kPrepareSuccessionSent, kPageCommunication},
    {kPageSuccessionConfirm, kCompiledBack, kPageCarNameEntry},
    {kPageSuccessionConfirm, kCompiledNo, kPageCardEject},
    {kPageSuccessionConfirm, kCompiledLocked, kPageNewCarHelp},
    {kPageSuccessionConfirm, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageMakerChoice, kCompiledOk, kPageCarNameEntry},
    {kPageMakerChoice, kCompiledNo, kPageNewCarHelp},
    {kPageMakerChoice, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarNameEntry, kCompiledBack, kPageSuccessionNotice},
    {kPageCarNameEntry, kCompiledExtraChoice, kPageMakerChoice},
    {kPageCarNameEntry, kCompiledOk, kPageSuccessionConfirm},
    {kPageCarNameEntry, kCompiledNo, kPageNewCarHelp},
    {kPageCarNameEntry, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageSuccessionPlayerInfo, kCompiledOk, kPageSuccessionCarInfo},
    {kPageSuccessionCarInfo, kCompiledOk, kPageCardEject},
    {kPageNewCarCampaignInfo, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
// Five pages open kPageNewCarHelp, and kPageNewCarHelpMore has a row back to each: kCompiledNo,
// for instance, returns to kPageCarNameEntry. A further page with a way into the help needs its
// own return row as well. kCompiledFinish is no general exit: from kPageCommunication,
// kPageOldCardCheck and kPageOldCardUnusable it leads on within the module.
static_assert(EveryRowCanApply(kRows));

}  // namespace

CC071::CC071(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC071::Rows() {
    return kRows;
}

// The choice looks at no player data, so a fresh start opens the same page every time. The event
// set here must have a row from kStartingState, or the start has no page to go to.
void CC071::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = ToInt(kEntryPage);
}

}  // namespace tlayout
