#include "APP/Terminal/Login/CarPresentPages.h"

#include <algorithm>

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/CardExitPages.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

constexpr int kOkMessage = 18026;
constexpr int kWindowButtonAgain = 1;
constexpr int kWindowButtonYes = 1;
constexpr int kLayer = kDefaultLayer;

/// What the countdown presses for the player: the common buttons' finish.
constexpr std::initializer_list<int> kFinishPress = {BtnIDFinish, BtnIDFinish};

/// A finish of the page's own: the visit ends, by the player's wish when he is logged in.
void Finish(CPageBase& page, CPageValueStore& store) {
    playTerminalSe(kToneDecide);
    page.setTransEventIdx(kCompiledFinish);
    if (isLoggedIn() != 0) {
        store.setInt(kKeyTimeoutFinish, 1);
    }
}

}  // namespace

// ---- The explanation -----------------------------------------------------------------------------------------------

void CC141_1::onInitImpl() {
    setPageText("but_text00", Sys::MessageDBManager::GetInstance().GetMessageText(kOkMessage));
}

int CC141_1::onCtrlImpl(int reason) {
    return pressAtCountdown(reason, m_bar, kFinishPress);
}

void CC141_1::onPressImpl() {
    playTerminalSe(kToneDecide);
    m_window.takeSelectedId();
    setTransEventIdx(kCompiledOk);
}

// ---- The confirmation ----------------------------------------------------------------------------------------------

CarPresentWidgets CC141_1b::lendWidgets() {
    return {&m_header, &m_window, &m_bar};
}

bool CC141_1b::onWaitImpl() {
    m_bar.setBtnStates("1:4,2:4");
    m_window.showScreen(CC141_Multi::kConfirm);
    m_niStep = kStepIn;
    return true;
}

int CC141_1b::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown) {
        return pressAtCountdown(reason, m_bar, kFinishPress);
    }
    switch (m_niStep) {
    case kStepIn:
        m_niStep = kComing;
        m_window.stepIn();
        break;
    case kComing:
        m_niStep = kShown;
        break;
    case kLeaving:
        setTransEventIdx(kCompiledBack);
        m_window.stepOut();
        break;
    default:
        break;
    }
    return kCtrlNothing;
}

void CC141_1b::onPressImpl() {
    if (m_bar.isSelected()) {
        if (m_bar.takeSelectedId() == BtnIDPrev) {
            playTerminalSe(kToneBack);
            disableEvents();
            m_niStep = kLeaving;
        } else {
            Finish(*this, m_rValueStore);
        }
        return;
    }
    playTerminalSe(kToneDecide);
    if (m_window.takeBothSelected()) {
        disableEvents();
        setTransEventIdx(kCompiledNext);
        m_window.stepOut();
    }
}

// ---- The pages that borrow its widgets -----------------------------------------------------------------------------

CC141_Borrower::CC141_Borrower(const PageClassRow& row, CLocalShared& shared, bool barIsComButton,
                               bool barAloneTakesEvents)
    : CPageBase(row, shared), m_bBarIsComButton(barIsComButton), m_bBarAloneTakesEvents(barAloneTakesEvents) {}

void CC141_Borrower::borrowWidgets(const CarPresentWidgets& widgets) {
    m_widgets = widgets;
    if (!m_bMoviesAdded && hasBorrowed()) {
        // Their frames play and their texts are printed while this page is the one shown.
        AddMovie(m_widgets.header->getMovie());
        AddMovie(m_widgets.window->getMovie());
        AddMovie(m_widgets.bar->getMovie());
        m_bMoviesAdded = true;
    }
    takeBorrowed();
}

void CC141_Borrower::takeBorrowed() {
    if (!hasBorrowed()) {
        return;
    }
    m_pHeader = m_widgets.header;
    m_pComButton = m_bBarIsComButton ? m_widgets.bar : nullptr;
    m_vecpLayout = {m_widgets.header, m_widgets.window, m_widgets.bar};
    m_veciDrawPri.assign(m_vecpLayout.size(), kLayer);
    if (m_bBarAloneTakesEvents) {
        m_vecpLayoutEventInOut = {m_widgets.bar};
    } else {
        m_vecpLayoutEventInOut = {m_widgets.window, m_widgets.bar};
    }
}

void CC141_Borrower::beginTouches() {
    if (m_pHeader != nullptr) {
        m_pHeader->startCountDown();
    }
    enableEvents();
}

// ---- The window's pages ------------------------------------------------------------------------------------------

CC141_WindowPage::CC141_WindowPage(const PageClassRow& row, CLocalShared& shared, bool barIsComButton)
    : CC141_Borrower(row, shared, barIsComButton, false) {}

bool CC141_WindowPage::onWaitImpl() {
    if (!hasBorrowed()) {
        return true;
    }
    bar().setBtnStates(barStates());
    window().showScreen(screen());
    m_niStep = kStepIn;
    return true;
}

int CC141_WindowPage::onCtrlImpl(int reason) {
    if (!hasBorrowed()) {
        return kCtrlNothing;
    }
    if (reason == kReasonCountdown) {
        return pressAtCountdown(reason, bar(), kFinishPress);
    }
    switch (m_niStep) {
    case kStepIn:
        m_niStep = kStarting;
        window().stepIn();
        break;
    case kStarting:
        m_niStep = kIdle;
        beginTouches();
        break;
    case kLeaving:
        leave(m_niResult);
        window().stepOut();
        break;
    default:
        break;
    }
    return kCtrlNothing;
}

void CC141_WindowPage::onPressImpl() {
    playTerminalSe(kToneDecide);
    m_niResult = window().takeSelectedId();
    disableEvents();
    m_niStep = kLeaving;
}

void CC141_1c::onInitImpl() {
    CC141_WindowPage::onInitImpl();
    if (m_rValueStore.exists(kKeySecondCardRetry)) {
        m_rValueStore.takeInt(kKeySecondCardRetry);
    }
}

void CC141_1c::onPressImpl() {
    if (bar().isSelected()) {
        if (bar().takeSelectedId() == BtnIDPrev) {
            playTerminalSe(kToneBack);
            disableEvents();
            m_niResult = kBack;
            m_niStep = kLeaving;
        } else {
            Finish(*this, m_rValueStore);
        }
        return;
    }
    CC141_WindowPage::onPressImpl();
}

void CC141_1c::leave(int result) {
    switch (result) {
    case 1:
        setTransEventIdx(kCompiledNext);
        break;
    case 2:
        setTransEventIdx(kCompiledFinish);
        break;
    default:
        setTransEventIdx(kBackToGuidance);
        break;
    }
}

int CC141_3::screen() const {
    switch (m_eKind) {
    case kOwnCard:
        return CC141_Multi::kOwnCard;
    case kHasCar:
        return CC141_Multi::kHasCar;
    case kFullCard:
        return CC141_Multi::kFullCard;
    case kTakenOver:
        break;
    }
    return CC141_Multi::kTakenOver;
}

void CC141_3::leave(int result) {
    setTransEventIdx(result == kWindowButtonAgain ? kCompiledNext : kCompiledFinish);
    unlockFriend();
}

int CC141_3::onFinish() {
    unlockFriend();
    return CC141_WindowPage::onFinish();
}

void CC141_3::unlockFriend() {
    if (m_eKind != kHasCar && m_eKind != kFullCard) {
        return;
    }
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    requestUserUnlock(holders.m_loadUserSecondCard.response(), holders.m_createUserSecondCard.response(),
                      m_rShared.m_secondIcCard, holders);
    m_rValueStore.setInt(kKeyUnlockAwaited, 1);
}

void CC141_5::leave(int result) {
    if (result != kWindowButtonYes) {
        setTransEventIdx(kCompiledFinish);
        return;
    }
    m_rShared.m_rHolders.m_createUserSecondCard.send(&pb::Rpc::create_user, [&](pb::CreateUserRequest& request) {
        makeCreateUserRequest(request, m_rShared.m_secondIcCard);
    });
    setTransEventIdx(kSecondCreateUserSent);
}

// ---- The touch -----------------------------------------------------------------------------------------------------

CC141_2::CC141_2(const PageClassRow& row, CLocalShared& shared)
    : CC141_Borrower(row, shared, false, true),
      m_reader(shared.m_secondIcCard,
               {.waiting = "CC141_2::doICCardProcChgSt() iccard wait touch hardware error\n",
                .waitingLed = "CC141_2::doICCardProcChgSt() iccard wait touch hardware error\n",
                .cancelling = "CC141_2::doICCardProcChgSt() iccard wait touch hardware error\n",
                .pressBusy = "CC141_2::doWaitTouchCancel()(1) iccard wait touch hardware error\n",
                .pressCancel = "CC141_2::doWaitTouchCancel()(2) iccard wait touch hardware error\n"}) {}

bool CC141_2::onWaitImpl() {
    m_niStep = kStepIn;
    m_niResult = kFinish;
    m_reader.set(CReaderSteps::kStart);
    if (hasBorrowed()) {
        bar().setBtnStates("1:0,2:0");
        window().showTouchScreen(m_rValueStore.exists(kKeySecondCardRetry));
    }
    return true;
}

int CC141_2::onCtrlImpl(int reason) {
    if (!hasBorrowed()) {
        return kCtrlNothing;
    }
    switch (m_niStep) {
    case kStepIn:
        m_niStep = kStarting;
        window().stepIn();
        break;
    case kStarting:
        m_niStep = kWaitStart;
        beginTouches();
        break;
    case kWaitStart:
        if (reason == kReasonCountdown) {
            stopInput();
        } else {
            int started = 0;
            if (m_rShared.m_secondIcCard.waitTouch(started) != kIcOk) {
                Sys::Printf(kLogErrorT, "CC141_2::onCtrlImpl() iccard wait touch hardware error\n");
                freeze();
            } else if (started == 0) {
                Sys::Printf(kLogErrorT, "CC141_2::onCtrlImpl()(1) touch failed %d\n", 0);
                setTransEventIdx(kOpenWindow);
            }
        }
        m_niStep = kReader;
        m_reader.set(CReaderSteps::kWaiting);
        break;
    default:
        switch (m_reader.get()) {
        case CReaderSteps::kWaiting:
            if (reason == kReasonCountdown) {
                return pressAtCountdown(reason, bar(), kFinishPress);
            }
            m_reader.advance(*this, [this] { return judgeTouchedCard(); });
            break;
        case CReaderSteps::kAnswered:
            m_reader.resetLed();
            break;
        case CReaderSteps::kEnd:
            finishTouch();
            window().stepOut();
            break;
        default:
            m_reader.advance(*this, [this] { return judgeTouchedCard(); });
            break;
        }
        break;
    }
    return kCtrlNothing;
}

bool CC141_2::judgeTouchedCard() {
    CICCard& card = m_rShared.m_secondIcCard;
    const int touched = card.getTouchedResult();
    if (touched != kTouchDeviceError && !isJapaneseLocale() && card.isMobile()) {
        // Outside the Japanese edition the terminal serves no phones.
        m_niResult = kUnusable;
        return true;
    }
    switch (touched) {
    case kTouchUnsupported:
        m_niResult = kUnusable;
        return true;
    case kTouchNotRead:
        m_niResult = kNotRead;
        return true;
    case kTouchRead:
        m_niResult = kLookUp;
        return true;
    default:
        freeze();
        return false;
    }
}

void CC141_2::finishTouch() {
    switch (m_niResult) {
    case kLookUp: {
        m_rShared.m_rHolders.m_loadUserSecondCard.send(&pb::Rpc::load_user, [&](pb::LoadUserRequest& request) {
            makeLookupLoadUserRequest(request, m_rShared.m_secondIcCard);
        });
        setTransEventIdx(kSecondLoadUserSent);
        break;
    }
    case kUnusable:
        if (!m_rValueStore.exists(kKeySecondCardRetry)) {
            m_rValueStore.setInt(kKeySecondCardRetry, 1);
        }
        setTransEventIdx(kCardTouched);
        break;
    case kNotRead:
        setTransEventIdx(kOpenWindow);
        break;
    case kBack:
        setTransEventIdx(kBackToGuidance);
        break;
    default:
        setTransEventIdx(kCompiledFinish);
        m_rValueStore.setInt(kKeyTimeoutFinish, 1);
        break;
    }
}

void CC141_2::onPressImpl() {
    disableEvents();
    const int selected = hasBorrowed() ? bar().takeSelectedId() : 0;
    m_reader.cancel(*this);
    m_niStep = kReader;
    if (selected == BtnIDPrev) {
        playTerminalSe(kToneBack);
        m_niResult = kBack;
    } else {
        playTerminalSe(kToneDecide);
        m_niResult = kFinish;
    }
}

// ---- The completion ------------------------------------------------------------------------------------------------

void CC141_4_1::onInitImpl() {
    restorePreviousBackground(m_rShared, m_niPrevBg);
}

bool CC141_4_1::onWaitImpl() {
    m_notice.setHeader(m_pHeader);
    return true;
}

int CC141_4_1::onCtrlImpl(int reason) {
    // The unlock's answer changes nothing here: the page goes on once it has come.
    if (reason == kReasonTimeout && m_rShared.m_rHolders.m_updateUserLock.isDone()) {
        setTransEventIdx(kCompiledOk);
    }
    return kCtrlNothing;
}

bool CC141_4_2::onWaitImpl() {
    m_notice.setHeader(m_pHeader);
    return true;
}

int CC141_4_2::onCtrlImpl(int reason) {
    if (reason == kReasonTimeout) {
        setTransEventIdx(kCompiledFinish);
    }
    return kCtrlNothing;
}

std::uint16_t CC141_4_3::rightsLeft(std::uint32_t countAtLogin) {
    const auto count = static_cast<std::uint16_t>(countAtLogin);
    return count == 0 ? 0 : static_cast<std::uint16_t>(count - 1);
}

void CC141_4_3::onInitImpl() {
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kDiscardedCardGifts, false);
    }
}

bool CC141_4_3::onWaitImpl() {
    m_window.setup(rightsLeft(m_rShared.m_rHolders.m_loadUser.response().hp600_count()));
    return true;
}

int CC141_4_3::onCtrlImpl(int reason) {
    return pressAtCountdown(reason, m_bar, kFinishPress);
}

void CC141_4_3::onPressImpl() {
    playTerminalSe(kToneDecide);
    if (m_window.takeBothSelected()) {
        setTransEventIdx(kCompiledFinish);
    }
}

}  // namespace tlayout
