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

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;

// Start events of the card exit.
constexpr std::uint16_t kCloseOnly = ToInt(kCompiledOk);
constexpr std::uint16_t kSave = ToInt(kCompiledSecondChoice);
constexpr std::uint16_t kEject = ToInt(kCompiledThirdChoice);
constexpr std::uint16_t kFailureNotice = ToInt(kCompiledError);
constexpr std::uint16_t kUnitReady = ToInt(kCompiledStart);
constexpr std::uint16_t kUnitBusy = ToInt(kCompiledBusy);

constexpr int kCheck = CC021::kCheckingState;

constexpr TransRow<CompiledEvent> kC021Rows[] = {
    {kCheck, kCompiledOk, 8},
    {kCheck, kCompiledSecondChoice, 4},
    {kCheck, kCompiledThirdChoice, 2},
    {kCheck, kCompiledError, 6},
    {kCheck, kCompiledNo, 8, kReset},
    {kCheck, kCompiledLocked, 8, kReset},
    {kCheck, kCompiledInvalid, 8, kReset},
    {2, kCompiledOk, 3},
    {3, kCompiledOk, 4},
    {3, kCompiledSecondChoice, 8},
    {3, kCompiledFinish, 4},
    {4, kCompiledOk, 5},
    {4, kCompiledSecondChoice, 8},
    {4, kCompiledNo, 6},
    {4, kCompiledError, 6},
    {5, kCompiledOk, 8},
    {6, kCompiledOk, 2},
    {6, kCompiledNo, 8},
    {8, kCompiledOk, kStateEnd, kReset},
};

// Start events of the login.
constexpr std::uint16_t kTouch = ToInt(kCompiledOk);
constexpr std::uint16_t kUnavailable = ToInt(kCompiledNo);

constexpr TransRow<CompiledEvent> kC051Rows[] = {
    // The start: the choice, then the module that the player comes back from.
    {kFreshState, kCompiledStart, kStartingState, kSelect},
    {kStartingState, kCompiledOk, 11},
    {kStartingState, kCompiledNo, 12},
    {kStateC051a, kCompiledStart, 19},
    {kStateC051b, kCompiledStart, 23},
    {kStateC051_10, kCompiledStart, 19},
    {kStateC071, kCompiledStart, 19},
    {kStateC081, kCompiledStart, 21},
    {kStateC091, kCompiledStart, 21},
    {kStateC121, kCompiledStart, 19},
    {kStateC122, kCompiledStart, 19},
    {kStateC141, kCompiledStart, 19},
    {kStateC171, kCompiledStart, 19},
    {kStateC181, kCompiledStart, 19},
    {kStateC110, kCompiledStart, 21},
    // The pages.
    {23, kCreateUserSent, 7},
    {20, kLoadCarSent, 7},
    {23, kAskAccessCodeSent, 7},
    {19, kToTeamCampaign, kStateC171},
    {19, kToCarCampaign, kStateC181},
    {11, kOpenWindow, 16},
    {20, kOpenWindow, 22},
    {11, kCardTouched, 13},
    {11, kTouchRetry, 17},
    {20, kNextPage, 20},
    {20, kPrevPage, 20},
    {20, kCompiledBack, 19},
    {21, kCompiledBack, 20},
    {21, kCompiledExtraChoice, kStateC110},
    {7, kCompiledOk, 21},
    {11, kCompiledOk, kStateC061, kReset},
    {12, kCompiledOk, kStateEnd, kReset},
    {13, kCompiledOk, 15},
    {14, kCompiledOk, 11},
    {15, kCompiledOk, 11},
    {16, kCompiledOk, 11},
    {17, kCompiledOk, 11},
    {19, kCompiledOk, 20},
    {21, kCompiledOk, kStateC091},
    {22, kCompiledOk, 20},
    {23, kCompiledOk, kStateC051b},
    {24, kCompiledOk, 19},
    {7, kCompiledSecondChoice, 18},
    {19, kCompiledSecondChoice, kStateC071},
    {21, kCompiledSecondChoice, kStateC081},
    {7, kCompiledThirdChoice, kStateC051b},
    {19, kCompiledThirdChoice, kStateC141},
    {19, kCompiledFourthChoice, kStateC121},
    {13, kCompiledNo, 14},
    {22, kCompiledNo, 20},
    {23, kCompiledNo, kStateC021, kReset},
    {7, kCompiledFinish, 24},
    {13, kCompiledFinish, kStateC051_10},
    {11, kCompiledFinish, kStateC021, kReset},
    {14, kCompiledFinish, kStateC021, kReset},
    {15, kCompiledFinish, kStateC021, kReset},
    {16, kCompiledFinish, kStateC021, kReset},
    {17, kCompiledFinish, kStateC021, kReset},
    {18, kCompiledFinish, kStateC021, kReset},
    {19, kCompiledFinish, kStateC021, kReset},
    {20, kCompiledFinish, kStateC021, kReset},
    {21, kCompiledFinish, kStateC021, kReset},
    {23, kCompiledFinish, kStateC021, kReset},
    {24, kCompiledFinish, kStateC021, kReset},
    {13, kToAccessCode, kStateC051a},
    {13, kNoUser, 23},
    {7, kNoUser, kStateC051_10},
    {7, kCompiledError, kStateC021, kReset},
    {13, kCompiledError, kStateC021, kReset},
};

}  // namespace

CC021::CC021(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kC021Rows), m_rShared(shared) {}

std::span<const TransRow<CompiledEvent>> CC021::Rows() {
    return kC021Rows;
}

void CC021::selectWithoutCard() {
    if (m_rShared.m_tranData.m_usNetNum == kErrorRequest) {
        m_usStartEvent = kFailureNotice;
    } else {
        m_usStartEvent = isLoggedIn() != 0 ? kSave : kCloseOnly;
    }
}

void CC021::updateMCardRWSt() {
    Sys::Printf(kLogInfoT, "exec CC021::updateMCardRWSt()\n");
    if (isMgCardRwEnabled() && CMCard::updateRWState() == kMgDeviceError) {
        Sys::Printf(kLogErrorT, "CC021::updateMCardRWSt() mcard hardware error\n");
        // A unit in error cannot say whether a card is in it; the visit still ends as it must, saved if need be.
        selectWithoutCard();
        return;
    }
    m_usStartEvent = kUnitReady;
}

void CC021::doMCardProcChgSt() {
    Sys::Printf(kLogInfoT, "exec CC021::doMCardProcChgSt()\n");
    if (isMgCardRwEnabled()) {
        switch (CMCard::isBusy()) {
        case kMgYes:
            Sys::Printf(kLogInfoT, "CC021::doMCardProcChgSt() busy\n");
            m_usStartEvent = kUnitBusy;
            return;
        case kMgDeviceError:
            // Such an error does not clear by itself: waiting for it would keep the screen blank for good.
            Sys::Printf(kLogErrorT, "CC021::doMCardProcChgSt() mcard hardware error\n");
            selectWithoutCard();
            return;
        default:
            break;
        }
    }
    Sys::Printf(kLogInfoT, "CC021::doMCardProcChgSt() not busy\n");
    selectStartEvent();
}

void CC021::selectStartEvent() {
    Sys::Printf(kLogInfoT, "CC021::selectStartEvent()\n");
    const int card = isMgCardRwEnabled() ? CMCard::isCardInserted() : kMgNo;
    if (m_rShared.m_tranData.m_usNetNum == kErrorRequest) {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(1)\n");
        m_usStartEvent = kFailureNotice;
    } else if (card != kMgNo) {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(4)\n");
        m_usStartEvent = kEject;
    } else if (isLoggedIn() != 0) {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(2)\n");
        m_usStartEvent = kSave;
    } else {
        Sys::Printf(kLogInfoT, "CC021::selectStartEvent()(3)\n");
        m_usStartEvent = kCloseOnly;
    }
}

IPage* CC021::start(int& reported) {
    if (m_niState == kFreshState) {
        m_niState = kCheckingState;
        updateMCardRWSt();
    } else if (m_niState == kCheckingState) {
        doMCardProcChgSt();
    }
    switch (m_usStartEvent) {
    case kUnitReady:
        Sys::Printf(kLogInfoT, "C021_h(1)\n");
        reported = kStateNoChange;
        return nullptr;
    case kUnitBusy:
        Sys::Printf(kLogInfoT, "C021_h(2)\n");
        reported = kStateNoChange;
        return nullptr;
    case kFailureNotice:
        Sys::Printf(kLogInfoT, "C021_h(3)\n");
        apply(Compiled(m_usStartEvent));
        break;
    case kEject:
        Sys::Printf(kLogInfoT, "C021_h(4)\n");
        apply(Compiled(m_usStartEvent));
        break;
    case kSave:
        Sys::Printf(kLogInfoT, "C021_h(5)\n");
        apply(Compiled(m_usStartEvent));
        break;
    default:
        Sys::Printf(kLogInfoT, "C021_h(6) %d\n", m_usStartEvent);
        apply(Compiled(kCloseOnly));
        break;
    }
    Sys::Printf(kLogInfoT, "C021 run()(2) %d\n", m_niState);
    return result(reported);
}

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

void CC051::selectStartEvent() {
    Sys::Printf(kLogInfoT, "selectStartEvent()\n");
    if (isOfflineMode() || isClosingTime()) {
        m_usStartEvent = kUnavailable;
    } else {
        m_usStartEvent = isIcCardRwEnabled() ? kTouch : kUnavailable;
    }
}

}  // namespace tlayout
