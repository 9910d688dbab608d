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
constexpr std::uint16_t kFirstPage = ToInt(kCompiledOk);
constexpr int kLender = 57;
constexpr int kBorrowers[] = {58, 59, 60, 61, 62, 63, 67};

// Pages: 7 the registration's request, 13 the lookup (and the grant that follows it), 14 to 18 and 24 the login's
// notices, 56 to 58 the explanation and guidance, 59 the touch, 60 to 63 the refused cards, 64 to 66 the completion,
// 67 the registration.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, kSelect},
    {kStartingState, kCompiledOk, 56},
    {24, kSecondCreateUserSent, 13},
    {67, kSecondCreateUserSent, 7},
    {59, kSecondLoadUserSent, 13},
    {59, kOpenWindow, 16},
    {59, kCardTouched, 17},
    {57, kCompiledNext, 58},
    {58, kCompiledNext, 59},
    {60, kCompiledNext, 59},
    {61, kCompiledNext, 59},
    {62, kCompiledNext, 59},
    {63, kCompiledNext, 59},
    {58, kBackToGuidance, 57, kForget},
    {59, kBackToGuidance, 58},
    {13, kSecondNoUser, 67},
    {14, kSecondNoUser, 59},
    {15, kSecondNoUser, 59},
    {13, kSecondTakenOver, 63},
    {13, kSecondHasHp600, 61},
    {13, kSecondFull, 62},
    {13, kSecondIsPlayer, 60},
    {56, kCompiledBack, kStateC051, kForget},
    {57, kCompiledBack, 56},
    {13, kCompiledOk, 64},
    {16, kCompiledOk, 59},
    {17, kCompiledOk, 59},
    {56, kCompiledOk, 57},
    {64, kCompiledOk, 65},
    {7, kCompiledSecondChoice, 18},
    {13, kCompiledLocked, 15},
    {13, kCompiledInvalid, 14},
    {7, kCompiledFinish, 24},
    {65, kCompiledFinish, 66},
    {14, kCompiledFinish, kStateC021, kForget},
    {15, kCompiledFinish, kStateC021, kForget},
    {16, kCompiledFinish, kStateC021, kForget},
    {17, kCompiledFinish, kStateC021, kForget},
    {18, kCompiledFinish, kStateC021, kForget},
    {24, kCompiledFinish, kStateC021, kForget},
    {56, kCompiledFinish, kStateC021, kForget},
    {57, kCompiledFinish, kStateC021, kForget},
    {58, kCompiledFinish, kStateC021, kForget},
    {59, kCompiledFinish, kStateC021, kForget},
    {60, kCompiledFinish, kStateC021, kForget},
    {61, kCompiledFinish, kStateC021, kForget},
    {62, kCompiledFinish, kStateC021, kForget},
    {63, kCompiledFinish, kStateC021, kForget},
    {66, kCompiledFinish, kStateC021, kForget},
    {67, kCompiledFinish, kStateC021, kForget},
    {7, kCompiledError, kStateC021, kForget},
    {13, kCompiledError, kStateC021, kForget},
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
