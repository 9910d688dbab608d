#include "APP/Terminal/Modules/CarPresentModule.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/CarPresentWindows.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

/// Forgets the retry mark and resets the module: on every way out, and back from the guidance to the explanation.
constexpr int kForget = kFirstOwnAction;
constexpr CompiledEvent kFirstPage = kCompiledOk;
/// The page whose multi-purpose window the pages after it show as well.
constexpr PageId kLender = kPageGrantGuideMore;
constexpr PageId kBorrowers[] = {kPageGrantTouchGuide,  kPageGrantTouch,    kPageGrantCardIsPlayer,
                                 kPageGrantCardHasCar,  kPageGrantCardFull, kPageGrantCardTakenOver,
                                 kPageGrantRegistration};

// The login's lookup, its notices and the new player's confirmation serve the second card too.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kFirstPage, kPageGrantGuide},
    {kPageNewPlayerCreated, kSecondCreateUserSent, kPageLogin},
    {kPageGrantRegistration, kSecondCreateUserSent, kPageCommunication},
    {kPageGrantTouch, kSecondLoadUserSent, kPageLogin},
    {kPageGrantTouch, kOpenWindow, kPageTouchFailed},
    {kPageGrantTouch, kCardTouched, kPageTouchRetry},
    {kPageGrantGuideMore, kCompiledNext, kPageGrantTouchGuide},
    {kPageGrantTouchGuide, kCompiledNext, kPageGrantTouch},
    {kPageGrantCardIsPlayer, kCompiledNext, kPageGrantTouch},
    {kPageGrantCardHasCar, kCompiledNext, kPageGrantTouch},
    {kPageGrantCardFull, kCompiledNext, kPageGrantTouch},
    {kPageGrantCardTakenOver, kCompiledNext, kPageGrantTouch},
    {kPageGrantTouchGuide, kBackToGuidance, kPageGrantGuideMore, kForget},
    {kPageGrantTouch, kBackToGuidance, kPageGrantTouchGuide},
    {kPageLogin, kSecondNoUser, kPageGrantRegistration},
    {kPageInvalidCard, kSecondNoUser, kPageGrantTouch},
    {kPageLockedUser, kSecondNoUser, kPageGrantTouch},
    {kPageLogin, kSecondTakenOver, kPageGrantCardTakenOver},
    {kPageLogin, kSecondHasHp600, kPageGrantCardHasCar},
    {kPageLogin, kSecondFull, kPageGrantCardFull},
    {kPageLogin, kSecondIsPlayer, kPageGrantCardIsPlayer},
    {kPageGrantGuide, kCompiledBack, kStateC051, kForget},
    {kPageGrantGuideMore, kCompiledBack, kPageGrantGuide},
    {kPageLogin, kCompiledOk, kPageGrantDone},
    {kPageTouchFailed, kCompiledOk, kPageGrantTouch},
    {kPageTouchRetry, kCompiledOk, kPageGrantTouch},
    {kPageGrantGuide, kCompiledOk, kPageGrantGuideMore},
    {kPageGrantDone, kCompiledOk, kPageGrantDoneNotice},
    {kPageCommunication, kCompiledSecondChoice, kPageCreateUserRefused},
    {kPageLogin, kCompiledLocked, kPageLockedUser},
    {kPageLogin, kCompiledInvalid, kPageInvalidCard},
    {kPageCommunication, kCompiledFinish, kPageNewPlayerCreated},
    {kPageGrantDoneNotice, kCompiledFinish, kPageGrantLast},
    {kPageInvalidCard, kCompiledFinish, kStateC021, kForget},
    {kPageLockedUser, kCompiledFinish, kStateC021, kForget},
    {kPageTouchFailed, kCompiledFinish, kStateC021, kForget},
    {kPageTouchRetry, kCompiledFinish, kStateC021, kForget},
    {kPageCreateUserRefused, kCompiledFinish, kStateC021, kForget},
    {kPageNewPlayerCreated, kCompiledFinish, kStateC021, kForget},
    {kPageGrantGuide, kCompiledFinish, kStateC021, kForget},
    {kPageGrantGuideMore, kCompiledFinish, kStateC021, kForget},
    {kPageGrantTouchGuide, kCompiledFinish, kStateC021, kForget},
    {kPageGrantTouch, kCompiledFinish, kStateC021, kForget},
    {kPageGrantCardIsPlayer, kCompiledFinish, kStateC021, kForget},
    {kPageGrantCardHasCar, kCompiledFinish, kStateC021, kForget},
    {kPageGrantCardFull, kCompiledFinish, kStateC021, kForget},
    {kPageGrantCardTakenOver, kCompiledFinish, kStateC021, kForget},
    {kPageGrantLast, kCompiledFinish, kStateC021, kForget},
    {kPageGrantRegistration, kCompiledFinish, kStateC021, kForget},
    {kPageCommunication, kCompiledError, kStateC021, kForget},
    {kPageLogin, kCompiledError, kStateC021, kForget},
};
static_assert(EveryRowCanApply(kRows));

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
    for (const PageId id : kBorrowers) {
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
    m_usStartEvent = ToInt(kFirstPage);
}

void CC141::onAction(int action) {
    if (action != kForget) {
        return;
    }
    if (m_rShared.m_valueStore.exists(kKeySecondCardRetry)) {
        m_rShared.m_valueStore.takeInt(kKeySecondCardRetry);
    }
    m_bAfterInit = true;
}

}  // namespace tlayout
