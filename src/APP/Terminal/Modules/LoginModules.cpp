/*
 * Holds the transition tables of CC021 and CC051 and the code that picks the event each of them
 * starts with. A choice is stored in m_usStartEvent, and the table turns that event into the first
 * page or the way out. CC051 picks in a single step. CC021 needs at least two calls of start()
 * when the unit reports no error: the first asks the magnetic unit for its state, and a later one,
 * once the unit is no longer busy, looks for a card. Both calls share m_niState and
 * m_usStartEvent, so neither may be reset in between.
 */
#include "APP/Terminal/Modules/LoginModules.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

// Start events of the card exit.
constexpr CompiledEvent kCloseOnly = kCompiledOk;
// kSave has the value of kCompiledSecondChoice, which kPageCardTakeOut and kPageResultSave also
// take, with another target. The state in a row keeps the meanings apart, so these names hold only
// at kCheck.
constexpr CompiledEvent kSave = kCompiledSecondChoice;
constexpr CompiledEvent kEject = kCompiledThirdChoice;
constexpr CompiledEvent kFailureNotice = kCompiledError;
// kUnitReady and kUnitBusy have no row in kC021Rows. CC021::start() answers both itself and
// returns before it would apply them.
constexpr CompiledEvent kUnitReady = kCompiledStart;
constexpr CompiledEvent kUnitBusy = kCompiledBusy;

// This state has the same number as the answer "no change", kStateNoChange.
constexpr int kCheck = CC021::kCheckingState;

// A row is a state, an event, the next state and an optional flag. A failed visit can still give
// the card back: kFailureNotice leads to kPageFailureNotice, kCompiledOk from there to
// kPageCardEject, the next kCompiledOk to kPageCardTakeOut and another to kPageResultSave.
// kPageClosing is the one state here with a row to kStateEnd, so a new page needs a path that
// reaches it.
constexpr TransRow<CompiledEvent> kC021Rows[] = {
    {kCheck, kCloseOnly, kPageClosing},
    {kCheck, kSave, kPageResultSave},
    {kCheck, kEject, kPageCardEject},
    {kCheck, kFailureNotice, kPageFailureNotice},
    {kCheck, kCompiledNo, kPageClosing, TERMINAL_TRANS_AFTERINIT},
    {kCheck, kCompiledLocked, kPageClosing, TERMINAL_TRANS_AFTERINIT},
    {kCheck, kCompiledInvalid, kPageClosing, TERMINAL_TRANS_AFTERINIT},
    {kPageCardEject, kCompiledOk, kPageCardTakeOut},
    {kPageCardTakeOut, kCompiledOk, kPageResultSave},
    {kPageCardTakeOut, kCompiledSecondChoice, kPageClosing},
    {kPageCardTakeOut, kCompiledFinish, kPageResultSave},
    {kPageResultSave, kCompiledOk, kPageExitConfirm},
    {kPageResultSave, kCompiledSecondChoice, kPageClosing},
    {kPageResultSave, kCompiledNo, kPageFailureNotice},
    {kPageResultSave, kCompiledError, kPageFailureNotice},
    {kPageExitConfirm, kCompiledOk, kPageClosing},
    {kPageFailureNotice, kCompiledOk, kPageCardEject},
    {kPageFailureNotice, kCompiledNo, kPageClosing},
    {kPageClosing, kCompiledOk, kStateEnd, TERMINAL_TRANS_AFTERINIT},
};
// The table is checked while compiling, so a row that fails the check stops the build instead of a
// visit.
static_assert(EveryRowCanApply(kC021Rows));

// Start events of the login.
constexpr CompiledEvent kTouch = kCompiledOk;
// On kPageLogin the same value means a card that is not accepted; at kStartingState it means that
// the terminal cannot be used.
constexpr CompiledEvent kUnavailable = kCompiledNo;

// An exit to another module without TERMINAL_TRANS_AFTERINIT has a kCompiledStart row that says
// where the player comes back: kPageCarMenu with kCompiledOk goes to kStateC091, and
// kCompiledStart at kStateC091 opens kPageCarMenu again. Add the two rows together. An event has
// no fixed meaning across pages: kCompiledFinish leads many of them to kStateC021, but kPageLogin
// to kStateC051_10 and kPageCommunication to kPageNewPlayerCreated.
constexpr TransRow<CompiledEvent> kC051Rows[] = {
    // The start: the choice, then the module that the player comes back from.
    {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kTouch, kPageCardTouch},
    {kStartingState, kUnavailable, kPageUnavailable},
    {kStateC051a, kCompiledStart, kPageTopMenu},
    {kStateC051b, kCompiledStart, kPageNewPlayer},
    {kStateC051_10, kCompiledStart, kPageTopMenu},
    {kStateC071, kCompiledStart, kPageTopMenu},
    {kStateC081, kCompiledStart, kPageCarMenu},
    {kStateC091, kCompiledStart, kPageCarMenu},
    {kStateC121, kCompiledStart, kPageTopMenu},
    {kStateC122, kCompiledStart, kPageTopMenu},
    {kStateC141, kCompiledStart, kPageTopMenu},
    {kStateC171, kCompiledStart, kPageTopMenu},
    {kStateC181, kCompiledStart, kPageTopMenu},
    {kStateC110, kCompiledStart, kPageCarMenu},
    // The pages.
    {kPageNewPlayer, kCreateUserSent, kPageCommunication},
    {kPageCarSelect, kLoadCarSent, kPageCommunication},
    {kPageNewPlayer, kAskAccessCodeSent, kPageCommunication},
    {kPageTopMenu, kToTeamCampaign, kStateC171},
    {kPageTopMenu, kToCarCampaign, kStateC181},
    {kPageCardTouch, kOpenWindow, kPageTouchFailed},
    {kPageCarSelect, kOpenWindow, kPageCarDetail},
    {kPageCardTouch, kCardTouched, kPageLogin},
    {kPageCardTouch, kTouchRetry, kPageTouchRetry},
    {kPageCarSelect, kNextPage, kPageCarSelect},
    {kPageCarSelect, kPrevPage, kPageCarSelect},
    {kPageCarSelect, kCompiledBack, kPageTopMenu},
    {kPageCarMenu, kCompiledBack, kPageCarSelect},
    {kPageCarMenu, kCompiledExtraChoice, kStateC110},
    {kPageCommunication, kCompiledOk, kPageCarMenu},
    {kPageCardTouch, kCompiledOk, kStateC061, TERMINAL_TRANS_AFTERINIT},
    {kPageUnavailable, kCompiledOk, kStateEnd, TERMINAL_TRANS_AFTERINIT},
    {kPageLogin, kCompiledOk, kPageLockedUser},
    {kPageInvalidCard, kCompiledOk, kPageCardTouch},
    {kPageLockedUser, kCompiledOk, kPageCardTouch},
    {kPageTouchFailed, kCompiledOk, kPageCardTouch},
    {kPageTouchRetry, kCompiledOk, kPageCardTouch},
    {kPageTopMenu, kCompiledOk, kPageCarSelect},
    {kPageCarMenu, kCompiledOk, kStateC091},
    {kPageCarDetail, kCompiledOk, kPageCarSelect},
    {kPageNewPlayer, kCompiledOk, kStateC051b},
    {kPageNewPlayerCreated, kCompiledOk, kPageTopMenu},
    {kPageCommunication, kCompiledSecondChoice, kPageCreateUserRefused},
    {kPageTopMenu, kCompiledSecondChoice, kStateC071},
    {kPageCarMenu, kCompiledSecondChoice, kStateC081},
    {kPageCommunication, kCompiledThirdChoice, kStateC051b},
    {kPageTopMenu, kCompiledThirdChoice, kStateC141},
    {kPageTopMenu, kCompiledFourthChoice, kStateC121},
    {kPageLogin, kCompiledNo, kPageInvalidCard},
    {kPageCarDetail, kCompiledNo, kPageCarSelect},
    {kPageNewPlayer, kCompiledNo, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledFinish, kPageNewPlayerCreated},
    {kPageLogin, kCompiledFinish, kStateC051_10},
    {kPageCardTouch, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageInvalidCard, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageLockedUser, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTouchFailed, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTouchRetry, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCreateUserRefused, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTopMenu, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarSelect, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarMenu, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNewPlayer, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNewPlayerCreated, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageLogin, kToAccessCode, kStateC051a},
    {kPageLogin, kNoUser, kPageNewPlayer},
    {kPageCommunication, kNoUser, kStateC051_10},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageLogin, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kC051Rows));

}  // namespace

// The module keeps a reference to the shared data, which therefore has to outlive it.
CC021::CC021(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kC021Rows), m_rShared(shared) {}

std::span<const TransRow<CompiledEvent>> CC021::Rows() {
    return kC021Rows;
}

// A failed request comes before the login, so a logged-in player whose request failed sees the
// failure notice first and not the save page.
void CC021::selectWithoutCard() {
    if (m_rShared.m_tranData.m_usNetNum == kErrorRequest) {
        m_usStartEvent = ToInt(kFailureNotice);
    } else {
        m_usStartEvent = isLoggedIn() != 0 ? ToInt(kSave) : ToInt(kCloseOnly);
    }
}

void CC021::updateMCardRWSt() {
    Sys::Printf(kLogInfoT, "exec CC021::updateMCardRWSt()\n");
    // The enabled test comes first, so a terminal that runs without the unit never asks it for its
    // state here.
    if (isMgCardRwEnabled() && CMCard::updateRWState() == kMgDeviceError) {
        Sys::Printf(kLogErrorT, "CC021::updateMCardRWSt() mcard hardware error\n");
        // A unit in error cannot say whether a card is in it; the visit still ends as it must, saved if need be.
        selectWithoutCard();
        // Falling through would overwrite the choice with kUnitReady, and the next call would turn
        // to the failed unit again.
        return;
    }
    // This is also the result when the unit is disabled. The real choice then falls in the next
    // call, through doMCardProcChgSt().
    m_usStartEvent = ToInt(kUnitReady);
}

// Runs on each call of start() while the module stands at kCheckingState. It either leaves
// kUnitBusy, which makes start() wait for another call, or settles the start event for good.
void CC021::doMCardProcChgSt() {
    Sys::Printf(kLogInfoT, "exec CC021::doMCardProcChgSt()\n");
    if (isMgCardRwEnabled()) {
        switch (CMCard::isBusy()) {
        case kMgYes:
            Sys::Printf(kLogInfoT, "CC021::doMCardProcChgSt() busy\n");
            m_usStartEvent = ToInt(kUnitBusy);
            return;
        case kMgDeviceError:
            // Such an error does not clear by itself: waiting for it would keep the screen blank for good.
            Sys::Printf(kLogErrorT, "CC021::doMCardProcChgSt() mcard hardware error\n");
            selectWithoutCard();
            return;
        // The unit is idle, so the question whether a card is inserted can be put to it below.
        default:
            break;
        }
    }
    Sys::Printf(kLogInfoT, "CC021::doMCardProcChgSt() not busy\n");
    selectStartEvent();
}

// The order of the tests is the priority: failed request, card in the unit, login, nothing to do.
// With a card inserted and a player logged in, kEject wins, and the save still follows because
// kPageCardTakeOut leads to kPageResultSave.
void CC021::selectStartEvent() {
    Sys::Printf(kLogInfoT, "CC021::selectStartEvent()\n");
    // A disabled unit counts as empty and is not asked.
    const int card = isMgCardRwEnabled() ? CMCard::isCardInserted() : kMgNo;
    if (m_rShared.m_tranData.m_usNetNum == kErrorRequest) {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(1)\n");
        m_usStartEvent = ToInt(kFailureNotice);
    } else if (card != kMgNo) {
        // Whatever the unit answers other than kMgNo is treated as a card to eject.
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(4)\n");
        m_usStartEvent = ToInt(kEject);
    } else if (isLoggedIn() != 0) {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(2)\n");
        m_usStartEvent = ToInt(kSave);
    } else {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(3)\n");
        m_usStartEvent = ToInt(kCloseOnly);
    }
}

// Called again until a start event with a row is found. The first call moves the state from
// kFreshState to kCheckingState and the later ones poll the unit. After an error of the unit the
// first page can come from the very first call, since selectWithoutCard() has already chosen.
IPage* CC021::start(int& reported) {
    if (m_niState == kFreshState) {
        m_niState = kCheckingState;
        updateMCardRWSt();
    } else if (m_niState == kCheckingState) {
        doMCardProcChgSt();
    }
    switch (m_usStartEvent) {
    case ToInt(kUnitReady):
        Sys::Printf(kLogInfoT, "C021_h(1)\n");
        // No page together with kStateNoChange means "still waiting"; the state stays at
        // kCheckingState, so the next call goes on polling.
        reported = kStateNoChange;
        return nullptr;
    case ToInt(kUnitBusy):
        Sys::Printf(kLogInfoT, "C021_h(2)\n");
        reported = kStateNoChange;
        return nullptr;
    case ToInt(kFailureNotice):
        Sys::Printf(kLogInfoT, "C021_h(3)\n");
        apply(Compiled(m_usStartEvent));
        break;
    case ToInt(kEject):
        Sys::Printf(kLogInfoT, "C021_h(4)\n");
        apply(Compiled(m_usStartEvent));
        break;
    case ToInt(kSave):
        Sys::Printf(kLogInfoT, "C021_h(5)\n");
        apply(Compiled(m_usStartEvent));
        break;
    // kCloseOnly arrives here, and an unexpected value is handled as kCloseOnly too, so the visit
    // closes instead of standing still.
    default:
        Sys::Printf(kLogInfoT, "C021_h(6) %d\n", m_usStartEvent);
        apply(kCloseOnly);
        break;
    }
    Sys::Printf(kLogInfoT, "C021 run()(2) %d\n", m_niState);
    return result(reported);
}

// Adds only a log line for the moment when the module reports a new state without a page.
IPage* CC021::run(int event, int& reported) {
    IPage* page = CStateControl::run(event, reported);
    if (page == nullptr && reported != kStateNoChange) {
        Sys::Printf(kLogInfoT, "C021 run()(11) %d\n", reported);
    }
    return page;
}

CC051::CC051(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kC051Rows) {}

std::span<const TransRow<CompiledEvent>> CC051::Rows() {
    return kC051Rows;
}

// Chosen for the kFreshState row, then applied at kStartingState: kTouch opens kPageCardTouch and
// kUnavailable opens kPageUnavailable, whose kCompiledOk goes straight to kStateEnd without the
// card exit.
void CC051::selectStartEvent() {
    Sys::Printf(kLogInfoT, "selectStartEvent()\n");
    if (isOfflineMode() || isClosingTime()) {
        m_usStartEvent = ToInt(kUnavailable);
    } else {
        // Without the IC card unit nobody could touch a card, so the terminal counts as
        // unavailable even while it is online and open.
        m_usStartEvent = isIcCardRwEnabled() ? ToInt(kTouch) : ToInt(kUnavailable);
    }
}

}  // namespace tlayout
