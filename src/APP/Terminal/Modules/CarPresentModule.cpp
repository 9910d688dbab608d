#include "APP/Terminal/Modules/CarPresentModule.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/CarPresentWindows.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
/// Forgets the retry mark and resets the module: on every way out, and back from the guidance to the explanation.
constexpr int kForget = kFirstOwnAction;
constexpr std::uint16_t kFirstPage = 44;
constexpr int kLender = 57;
constexpr int kBorrowers[] = {58, 59, 60, 61, 62, 63, 67};

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// Pages: 7 the registration's request, 13 the lookup (and the grant that follows it), 14 to 18 and 24 the login's
// notices, 56 to 58 the explanation and guidance, 59 the touch, 60 to 63 the refused cards, 64 to 66 the completion,
// 67 the registration.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, E(56), kStartingState, kSelect},
    {kStartingState, E(44), 56},
    {24, E(1), 13},
    {67, E(1), 7},
    {59, E(7), 13},
    {59, E(28), 16},
    {59, E(29), 17},
    {57, E(31), 58},
    {58, E(31), 59},
    {60, E(31), 59},
    {61, E(31), 59},
    {62, E(31), 59},
    {63, E(31), 59},
    {58, E(32), 57, kForget},
    {59, E(32), 58},
    {13, E(33), 67},
    {14, E(33), 59},
    {15, E(33), 59},
    {13, E(34), 63},
    {13, E(35), 61},
    {13, E(36), 62},
    {13, E(37), 60},
    {56, E(42), kStateC051, kForget},
    {57, E(42), 56},
    {13, E(44), 64},
    {16, E(44), 59},
    {17, E(44), 59},
    {56, E(44), 57},
    {64, E(44), 65},
    {7, E(45), 18},
    {13, E(49), 15},
    {13, E(50), 14},
    {7, E(51), 24},
    {65, E(51), 66},
    {14, E(51), kStateC021, kForget},
    {15, E(51), kStateC021, kForget},
    {16, E(51), kStateC021, kForget},
    {17, E(51), kStateC021, kForget},
    {18, E(51), kStateC021, kForget},
    {24, E(51), kStateC021, kForget},
    {56, E(51), kStateC021, kForget},
    {57, E(51), kStateC021, kForget},
    {58, E(51), kStateC021, kForget},
    {59, E(51), kStateC021, kForget},
    {60, E(51), kStateC021, kForget},
    {61, E(51), kStateC021, kForget},
    {62, E(51), kStateC021, kForget},
    {63, E(51), kStateC021, kForget},
    {66, E(51), kStateC021, kForget},
    {67, E(51), kStateC021, kForget},
    {7, E(55), kStateC021, kForget},
    {13, E(55), kStateC021, kForget},
};

}  // namespace

CC141::CC141(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kRows), m_rShared(shared) {
    // Wired from the start too, so that no page ever holds null widgets.
    wireSharedWidgets();
}

IPage* CC141::start(int& reported) {
    IPage* page = CStateControl::start(reported);
    wireSharedWidgets();
    return page;
}

IPage* CC141::run(int event, int& reported) {
    IPage* page = CStateControl::run(event, reported);
    if (event == ToInt(kCompiledStart)) {
        wireSharedWidgets();
    }
    return page;
}

void CC141::wireSharedWidgets() {
    auto* lender = dynamic_cast<ICarPresentLender*>(findPage(kLender));
    if (lender == nullptr) {
        return;
    }
    const CarPresentWidgets widgets = lender->lendWidgets();
    for (const int id : kBorrowers) {
        if (auto* borrower = dynamic_cast<ICarPresentBorrower*>(findPage(id)); borrower != nullptr) {
            borrower->borrowWidgets(widgets);
        }
    }
}

std::span<const TransRow<CompiledEvent>> CC141::Rows() {
    return kRows;
}

void CC141::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kFirstPage;
}

void CC141::onAction(int action) {
    if (action != kForget) {
        return;
    }
    if (m_rShared.m_valueStore.exists(kRetryKey)) {
        m_rShared.m_valueStore.takeInt(kRetryKey);
    }
    m_bAfterInit = true;
}

}  // namespace tlayout
