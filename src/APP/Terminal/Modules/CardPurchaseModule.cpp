#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr int kSelect1 = TERMINAL_TRANS_SELECT_START_EVENT1;
/// Marks the purchase guide's first entry after the check, on which it releases the coin lock.
constexpr int kSetFirst = kFirstOwnAction;

// Start events.
constexpr std::uint16_t kAskAgain = 56;
constexpr std::uint16_t kVendorBusy = 57;
constexpr std::uint16_t kCardsLeft = 39;
constexpr std::uint16_t kRefuseSale = 40;

constexpr int kCheck = CC061::kVendorCheckState;

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, E(56), kCheck, kSelect},
    {kCheck, E(56), kCheck, kSelect1},
    {kCheck, E(39), 33, kSetFirst},
    {kCheck, E(40), 35, kReset},
    {33, E(44), 34},
    {33, E(42), kStateC051, kReset},
    {33, E(51), kStateC021, kReset},
    {34, E(41), 36},
    {34, E(42), 33},
    {34, E(48), kStateC021, kReset},
    {34, E(51), kStateC021, kReset},
    {35, E(44), kStateC021, kReset},
    {36, E(44), 37},
    {37, E(44), 38},
    {38, E(44), kStateC021, kReset},
};

}  // namespace

CC061::CC061(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kRows), m_rShared(shared) {}

std::span<const TransRow<CompiledEvent>> CC061::Rows() {
    return kRows;
}

void CC061::selectStartEvent() {
    Sys::Printf(kLogInfoT, "C061_cpp(1)\n");
    m_niBusyFrames = 0;
    m_usStartEvent = m_rShared.m_cardVender.requestStatus() == kVenderOk ? kAskAgain : kRefuseSale;
}

void CC061::selectStartEvent1() {
    bool busy = false;
    const int query = m_rShared.m_cardVender.isBusy(busy);
    if (query == kVenderDeviceError) {
        // A unit in error does not come back by itself: waiting for it would leave the screen blank for good.
        Sys::Printf(kLogErrorT, "C061_cpp(2) %d\n", query);
        m_usStartEvent = kRefuseSale;
    } else if (query == kVenderOk && busy && ++m_niBusyFrames >= kBusyLimitFrames) {
        Sys::Printf(kLogErrorT, "C061_cpp(6) busy for %d frames\n", m_niBusyFrames);
        m_usStartEvent = kRefuseSale;
    } else if (query == kVenderOk && busy) {
        Sys::Printf(kLogInfoT, "C061_cpp(2) %d\n", query);
        m_usStartEvent = kVendorBusy;
    } else if (query == kVenderNotDone) {
        Sys::Printf(kLogInfoT, "C061_cpp(5)\n");
        m_usStartEvent = kRefuseSale;
    } else if (m_rShared.m_cardVender.getStatus() == kVenderOk) {
        Sys::Printf(kLogInfoT, "C061_cpp(3)\n");
        m_usStartEvent = kCardsLeft;
    } else {
        Sys::Printf(kLogInfoT, "C061_cpp(4)\n");
        m_usStartEvent = kRefuseSale;
    }
}

void CC061::onAction(int action) {
    if (action == kSetFirst) {
        m_rShared.m_valueStore.setInt("first", 1);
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
    case kAskAgain:
        Sys::Printf(kLogInfoT, "C061_h(1)\n");
        reported = kStateNoChange;
        return nullptr;
    case kVendorBusy:
        Sys::Printf(kLogInfoT, "C061_h(2)\n");
        return nullptr;
    case kCardsLeft:
        Sys::Printf(kLogInfoT, "C061_h(3)\n");
        apply(E(kCardsLeft));
        break;
    default:
        Sys::Printf(kLogInfoT, "C061_h(4)\n");
        apply(E(kRefuseSale));
        break;
    }
    return result(reported);
}

}  // namespace tlayout
