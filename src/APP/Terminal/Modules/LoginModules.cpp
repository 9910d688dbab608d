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

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// Start events of the card exit.
constexpr std::uint16_t kCloseOnly = 44;
constexpr std::uint16_t kSave = 45;
constexpr std::uint16_t kEject = 46;
constexpr std::uint16_t kFailureNotice = 55;
constexpr std::uint16_t kUnitReady = 56;
constexpr std::uint16_t kUnitBusy = 57;

constexpr int kCheck = CC021::kCheckingState;

constexpr TransRow<CompiledEvent> kC021Rows[] = {
    {kCheck, E(44), 8},
    {kCheck, E(45), 4},
    {kCheck, E(46), 2},
    {kCheck, E(55), 6},
    {kCheck, E(48), 8, kReset},
    {kCheck, E(49), 8, kReset},
    {kCheck, E(50), 8, kReset},
    {2, E(44), 3},
    {3, E(44), 4},
    {3, E(45), 8},
    {3, E(51), 4},
    {4, E(44), 5},
    {4, E(45), 8},
    {4, E(48), 6},
    {4, E(55), 6},
    {5, E(44), 8},
    {6, E(44), 2},
    {6, E(48), 8},
    {8, E(44), kStateEnd, kReset},
};

// Start events of the login.
constexpr std::uint16_t kTouch = 44;
constexpr std::uint16_t kUnavailable = 48;

constexpr TransRow<CompiledEvent> kC051Rows[] = {
    // The start: the choice, then the module that the player comes back from.
    {kFreshState, E(56), kStartingState, kSelect},
    {kStartingState, E(44), 11},
    {kStartingState, E(48), 12},
    {kStateC051a, E(56), 19},
    {kStateC051b, E(56), 23},
    {kStateC051_10, E(56), 19},
    {kStateC071, E(56), 19},
    {kStateC081, E(56), 21},
    {kStateC091, E(56), 21},
    {kStateC121, E(56), 19},
    {kStateC122, E(56), 19},
    {kStateC141, E(56), 19},
    {kStateC171, E(56), 19},
    {kStateC181, E(56), 19},
    {kStateC110, E(56), 21},
    // The pages.
    {23, E(0), 7},
    {20, E(3), 7},
    {23, E(5), 7},
    {19, E(25), kStateC171},
    {19, E(26), kStateC181},
    {11, E(28), 16},
    {20, E(28), 22},
    {11, E(29), 13},
    {11, E(30), 17},
    {20, E(23), 20},
    {20, E(24), 20},
    {20, E(42), 19},
    {21, E(42), 20},
    {21, E(43), kStateC110},
    {7, E(44), 21},
    {11, E(44), kStateC061, kReset},
    {12, E(44), kStateEnd, kReset},
    {13, E(44), 15},
    {14, E(44), 11},
    {15, E(44), 11},
    {16, E(44), 11},
    {17, E(44), 11},
    {19, E(44), 20},
    {21, E(44), kStateC091},
    {22, E(44), 20},
    {23, E(44), kStateC051b},
    {24, E(44), 19},
    {7, E(45), 18},
    {19, E(45), kStateC071},
    {21, E(45), kStateC081},
    {7, E(46), kStateC051b},
    {19, E(46), kStateC141},
    {19, E(47), kStateC121},
    {13, E(48), 14},
    {22, E(48), 20},
    {23, E(48), kStateC021, kReset},
    {7, E(51), 24},
    {13, E(51), kStateC051_10},
    {11, E(51), kStateC021, kReset},
    {14, E(51), kStateC021, kReset},
    {15, E(51), kStateC021, kReset},
    {16, E(51), kStateC021, kReset},
    {17, E(51), kStateC021, kReset},
    {18, E(51), kStateC021, kReset},
    {19, E(51), kStateC021, kReset},
    {20, E(51), kStateC021, kReset},
    {21, E(51), kStateC021, kReset},
    {23, E(51), kStateC021, kReset},
    {24, E(51), kStateC021, kReset},
    {13, E(53), kStateC051a},
    {13, E(54), 23},
    {7, E(54), kStateC051_10},
    {7, E(55), kStateC021, kReset},
    {13, E(55), kStateC021, kReset},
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
