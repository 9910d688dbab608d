#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

/// Marks the purchase guide's first entry after the check, on which it releases the coin lock.
constexpr int kSetFirst = kFirstOwnAction;

// Start events.
constexpr CompiledEvent kAskAgain = kCompiledStart;
constexpr CompiledEvent kVendorBusy = kCompiledBusy;

constexpr int kCheck = CC061::kVendorCheckState;

constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kCheck, TERMINAL_TRANS_SELECT_START_EVENT},
    {kCheck, kAskAgain, kCheck, TERMINAL_TRANS_SELECT_START_EVENT1},
    {kCheck, kCardsLeft, kPagePurchaseGuide, kSetFirst},
    {kCheck, kRefuseSale, kPagePurchaseRefused, TERMINAL_TRANS_AFTERINIT},
    {kPagePurchaseGuide, kCompiledOk, kPagePurchaseChoice},
    {kPagePurchaseGuide, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPagePurchaseGuide, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPagePurchaseChoice, kBought, kPageDispenseNotice},
    {kPagePurchaseChoice, kCompiledBack, kPagePurchaseGuide},
    {kPagePurchaseChoice, kCompiledNo, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPagePurchaseChoice, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPagePurchaseRefused, kCompiledOk, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageDispenseNotice, kCompiledOk, kPageDispense},
    {kPageDispense, kCompiledOk, kPagePurchaseClosing},
    {kPagePurchaseClosing, kCompiledOk, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kRows));

}  // namespace

CC061::CC061(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kRows), m_rShared(shared) {}

std::span<const TransRow<CompiledEvent>> CC061::Rows() {
    return kRows;
}

void CC061::selectStartEvent() {
    Sys::Printf(kLogInfoT, "C061_cpp(1)\n");
    m_niBusyFrames = 0;
    m_usStartEvent = m_rShared.m_cardVender.requestStatus() == kVenderOk ? ToInt(kAskAgain) : ToInt(kRefuseSale);
}

void CC061::selectStartEvent1() {
    bool busy = false;
    const int query = m_rShared.m_cardVender.isBusy(busy);
    if (query == kVenderDeviceError) {
        // A unit in error does not come back by itself: waiting for it would leave the screen blank for good.
        Sys::Printf(kLogErrorT, "C061_cpp(2) %d\n", query);
        m_usStartEvent = ToInt(kRefuseSale);
    } else if (query == kVenderOk && busy && ++m_niBusyFrames >= kBusyLimitFrames) {
        Sys::Printf(kLogErrorT, "C061_cpp(6) busy for %d frames\n", m_niBusyFrames);
        m_usStartEvent = ToInt(kRefuseSale);
    } else if (query == kVenderOk && busy) {
        Sys::Printf(kLogInfoT, "C061_cpp(2) %d\n", query);
        m_usStartEvent = ToInt(kVendorBusy);
    } else if (query == kVenderNotDone) {
        Sys::Printf(kLogInfoT, "C061_cpp(5)\n");
        m_usStartEvent = ToInt(kRefuseSale);
    } else if (m_rShared.m_cardVender.getStatus() == kVenderOk) {
        Sys::Printf(kLogInfoT, "C061_cpp(3)\n");
        m_usStartEvent = ToInt(kCardsLeft);
    } else {
        Sys::Printf(kLogInfoT, "C061_cpp(4)\n");
        m_usStartEvent = ToInt(kRefuseSale);
    }
}

void CC061::onAction(int action) {
    if (action == kSetFirst) {
        m_rShared.m_valueStore.setInt(kKeyFirstVisit, 1);
    }
}

IPage* CC061::start(int& reported) {
    if (m_niState == kFreshState || m_niState == kCheck) {
        apply(kCompiledStart);
    } else {
        // Entered while a page is shown: the page again.
        return result(reported);
    }
    switch (m_usStartEvent) {
    case ToInt(kAskAgain):
        Sys::Printf(kLogInfoT, "C061_h(1)\n");
        reported = kStateNoChange;
        return nullptr;
    case ToInt(kVendorBusy):
        Sys::Printf(kLogInfoT, "C061_h(2)\n");
        return nullptr;
    case ToInt(kCardsLeft):
        Sys::Printf(kLogInfoT, "C061_h(3)\n");
        apply(kCardsLeft);
        break;
    default:
        Sys::Printf(kLogInfoT, "C061_h(4)\n");
        apply(kRefuseSale);
        break;
    }
    return result(reported);
}

}  // namespace tlayout
