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
#include "APP/Terminal/Login/LoginPageFactory.h"
#include "APP/Terminal/Login/ReaderSteps.h"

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

/// kPageGrantGuide: what the car present is. Its window's OK goes on to the confirmation.
class CC141_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        setPageText("but_text00", Sys::MessageDBManager::GetInstance().GetMessageText(kOkMessage));
    }

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_bar, kFinishPress); }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_window.takeSelectedId();
        setTransEventIdx(kCompiledOk);
    }
};

/// kPageGrantGuideMore: the confirmation, which needs both of its window's buttons. It owns the widgets that the pages
/// after it borrow; its common buttons come to its own handling.
class CC141_1b final : public CPageBase, public ICarPresentLender {
public:
    using CPageBase::CPageBase;

    CarPresentWidgets lendWidgets() override { return {&m_header, &m_window, &m_bar}; }

private:
    CHeader& m_header = widgetAt<CHeader>(0);
    CC141_Multi& m_window = widgetAt<CC141_Multi>(1);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(2);

    enum Step : int { kStepIn = 0, kComing = 1, kShown = 2, kLeaving = 3 };

    bool onWaitImpl() override {
        m_bar.setBtnStates("1:4,2:4");
        m_window.showScreen(CC141_Multi::kConfirm);
        m_niStep = kStepIn;
        return true;
    }

    int onCtrlImpl(int reason) override {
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

    void onPressImpl() override {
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

    int m_niStep = kStepIn;
};

/// A page without widgets of its own, which shows the confirmation page's.
class CC141_Borrower : public CPageBase, public ICarPresentBorrower {
public:
    /// `barIsComButton`: the common buttons take the page base's handling (back 42, finish 51); else every press
    /// comes to the page. `barAloneTakesEvents`: the window's touches are not the page's.
    CC141_Borrower(const PageClassRow& row, CLocalShared& shared, bool barIsComButton, bool barAloneTakesEvents)
        : CPageBase(row, shared), m_bBarIsComButton(barIsComButton), m_bBarAloneTakesEvents(barAloneTakesEvents) {}

    void borrowWidgets(const CarPresentWidgets& widgets) override {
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

    bool hasBorrowed() const { return m_widgets.window != nullptr; }

protected:
    /// Points the page's lists and header at the borrowed widgets again.
    void takeBorrowed() {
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

    void onInitImpl() override { takeBorrowed(); }

    CC141_Multi& window() { return *m_widgets.window; }
    CTLayoutSelectEventInOut& bar() { return *m_widgets.bar; }
    /// A frame of the window's way in, which takes two: at `stepIn` the window steps in; at `starting` its screen has
    /// come in, the countdown runs, the page takes touches and its step becomes `next`. False at any other step.
    bool stepWayIn(int& step, int stepIn, int starting, int next) {
        if (step == stepIn) {
            step = starting;
            window().stepIn();
            return true;
        }
        if (step == starting) {
            step = next;
            startCountdown();
            enableEvents();
            return true;
        }
        return false;
    }

private:
    CarPresentWidgets m_widgets;
    bool m_bBarIsComButton;
    bool m_bBarAloneTakesEvents;
    bool m_bMoviesAdded = false;
};

/// kPageGrantTouchGuide, kPageGrantCardIsPlayer to kPageGrantCardTakenOver and kPageGrantRegistration: a screen of the
/// window with the common buttons under it. The window comes in, the countdown starts, and a press moves the page on
/// once the window has stepped out.
class CC141_WindowPage : public CC141_Borrower {
public:
    CC141_WindowPage(const PageClassRow& row, CLocalShared& shared, bool barIsComButton)
        : CC141_Borrower(row, shared, barIsComButton, false) {}

protected:
    enum Step : int { kIdle = 0, kStepIn = 1, kStarting = 2, kLeaving = 3 };

    bool onWaitImpl() override {
        if (!hasBorrowed()) {
            return true;
        }
        bar().setBtnStates(barStates());
        window().showScreen(screen());
        m_niStep = kStepIn;
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (!hasBorrowed()) {
            return kCtrlNothing;
        }
        if (reason == kReasonCountdown) {
            return pressAtCountdown(reason, bar(), kFinishPress);
        }
        if (stepWayIn(m_niStep, kStepIn, kStarting, kIdle)) {
            return kCtrlNothing;
        }
        if (m_niStep == kLeaving) {
            leave(m_niResult);
            window().stepOut();
        }
        return kCtrlNothing;
    }

    /// A window button: the page leaves by it once the window has stepped out.
    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_niResult = window().takeSelectedId();
        disableEvents();
        m_niStep = kLeaving;
    }

    virtual int screen() const = 0;
    virtual const char* barStates() const = 0;
    /// Step 3: ends the page by the window button pressed (or the page's own result).
    virtual void leave(int result) = 0;

    int m_niStep = kIdle;
    int m_niResult = 0;
};

/// kPageGrantTouchGuide: what to do before the touch. Its window goes on to the touch or finishes; its back returns to
/// the confirmation, and it clears the touch page's retry wording.
class CC141_1c final : public CC141_WindowPage {
public:
    CC141_1c(const PageClassRow& row, CLocalShared& shared) : CC141_WindowPage(row, shared, false) {}

    /// The result of the common buttons' back.
    static constexpr int kBack = 9;

private:
    void onInitImpl() override {
        CC141_WindowPage::onInitImpl();
        m_rValueStore.erase(kKeySecondCardRetry);
    }

    void onPressImpl() override {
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

    int screen() const override { return CC141_Multi::kGuidance; }
    const char* barStates() const override { return "1:4,2:4"; }
    void leave(int result) override {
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
};

/// kPageGrantCardIsPlayer to kPageGrantCardTakenOver: the touched card cannot receive the car. Window button 1 touches
/// another card, button 2 finishes. A friend who already has a ready-tuned car, or a full garage, was locked by the
/// lookup: his lock ends whichever way the page is left, the countdown included, and the next lookup waits for that.
class CC141_3 final : public CC141_WindowPage {
public:
    enum Kind : int { kOwnCard = 60, kHasCar = 61, kFullCard = 62, kTakenOver = 63 };

    CC141_3(const PageClassRow& row, CLocalShared& shared, Kind kind)
        : CC141_WindowPage(row, shared, true), m_eKind(kind) {}

private:
    int screen() const override {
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

    const char* barStates() const override { return m_eKind == kOwnCard ? "1:2,2:0" : "1:2,2:2"; }
    void leave(int result) override {
        setTransEventIdx(result == kWindowButtonAgain ? kCompiledNext : kCompiledFinish);
        unlockFriend();
    }

    /// The countdown's finish ends the friend's lock too.
    int onFinish() override {
        unlockFriend();
        return CC141_WindowPage::onFinish();
    }

    void unlockFriend() {
        if (m_eKind != kHasCar && m_eKind != kFullCard) {
            return;
        }
        CRPCCtrlResSet& holders = m_rShared.m_rHolders;
        sendSecondCardUnlock(holders.m_loadUserSecondCard.response(), holders.m_createUserSecondCard.response(),
                             m_rShared.m_secondIcCard, holders);
        m_rValueStore.setInt(kKeyUnlockAwaited, 1);
    }

    Kind m_eKind;
};

/// kPageGrantRegistration: the touched card has no player yet. Window button 1 registers one on it (T532), button 2
/// finishes.
class CC141_5 final : public CC141_WindowPage {
public:
    CC141_5(const PageClassRow& row, CLocalShared& shared) : CC141_WindowPage(row, shared, true) {}

private:
    int screen() const override { return CC141_Multi::kRegister; }
    const char* barStates() const override { return "1:2,2:0"; }
    void leave(int result) override {
        if (result != kWindowButtonYes) {
            setTransEventIdx(kCompiledFinish);
            return;
        }
        m_rShared.m_rHolders.m_createUserSecondCard.send(&pb::Rpc::create_user, [&](pb::CreateUserRequest& request) {
            makeCreateUserRequest(request, m_rShared.m_secondIcCard);
        });
        setTransEventIdx(kSecondCreateUserSent);
    }
};

/// kPageGrantTouch: waits for the friend's card on the reader, judges what was touched and looks its player up (T141).
/// Only the common buttons take touches: back returns to the guidance, finish ends the visit; either cancels the wait.
class CC141_2 final : public CC141_Borrower {
public:
    CC141_2(const PageClassRow& row, CLocalShared& shared)
        : CC141_Borrower(row, shared, false, true),
          m_reader(shared.m_secondIcCard,
                   {.waiting = "CC141_2::doICCardProcChgSt() iccard wait touch hardware error\n",
                    .waitingLed = "CC141_2::doICCardProcChgSt() iccard wait touch hardware error\n",
                    .cancelling = "CC141_2::doICCardProcChgSt() iccard wait touch hardware error\n",
                    .pressBusy = "CC141_2::doWaitTouchCancel()(1) iccard wait touch hardware error\n",
                    .pressCancel = "CC141_2::doWaitTouchCancel()(2) iccard wait touch hardware error\n"}) {}

    enum Result : int { kLookUp = 0, kUnusable = 1, kNotRead = 2, kBack = 3, kFinish = 4 };

    /// False when the reader failed and the page froze.
    bool judgeTouchedCard() {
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

    /// Ends the page by the result.
    void finishTouch() {
        switch (m_niResult) {
        case kLookUp: {
            m_rShared.m_rHolders.m_loadUserSecondCard.send(&pb::Rpc::load_user, [&](pb::LoadUserRequest& request) {
                makeSecondCardLoadUserRequest(request, m_rShared.m_secondIcCard);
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

    int getResult() const { return m_niResult; }

private:
    enum Step : int { kStepIn = 0, kStarting = 1, kWaitStart = 2, kReader = 3 };

    bool onWaitImpl() override {
        m_niStep = kStepIn;
        m_niResult = kFinish;
        m_reader.set(CReaderSteps::kStart);
        if (hasBorrowed()) {
            bar().setBtnStates("1:0,2:0");
            window().showTouchScreen(m_rValueStore.exists(kKeySecondCardRetry));
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (!hasBorrowed()) {
            return kCtrlNothing;
        }
        if (stepWayIn(m_niStep, kStepIn, kStarting, kWaitStart)) {
            return kCtrlNothing;
        }
        switch (m_niStep) {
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

    void onPressImpl() override {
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

    CReaderSteps m_reader;
    int m_niStep = kStepIn;
    int m_niResult = kFinish;
};

/// kPageGrantDone: the car has been given. It stands for its frames and then until the friend's unlock has been
/// answered.
class CC141_4_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CNoticePH& m_notice = widgetAt<CNoticePH>(0);

    void onInitImpl() override { restorePreviousBackground(m_rShared, m_niPrevBg); }

    bool onWaitImpl() override {
        m_notice.setHeader(m_pHeader);
        return true;
    }

    int onCtrlImpl(int reason) override {
        // The unlock's answer changes nothing here: the page goes on once it has come.
        if (reason == kReasonTimeout && m_rShared.m_rHolders.m_updateUserLock.isDone()) {
            setTransEventIdx(kCompiledOk);
        }
        return kCtrlNothing;
    }
};

/// kPageGrantDoneNotice: the friend's next play makes the car; it stands for its frames.
class CC141_4_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CNoticePH& m_notice = widgetAt<CNoticePH>(0);

    bool onWaitImpl() override {
        m_notice.setHeader(m_pHeader);
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            setTransEventIdx(kCompiledFinish);
        }
        return kCtrlNothing;
    }
};

}  // namespace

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

// ---- The factory
// -----------------------------------------------------------------------------------------------------

namespace {

constexpr PageMaker kCarPresentPages[] = {
    {"CC141_1", &MakePage<CC141_1>},
    {"CC141_1b", &MakePage<CC141_1b>},
    {"CC141_1c", &MakePage<CC141_1c>},
    {"CC141_2", &MakePage<CC141_2>},
    {"CC141_3_1", &MakePage<CC141_3, CC141_3::kOwnCard>},
    {"CC141_3_2", &MakePage<CC141_3, CC141_3::kHasCar>},
    {"CC141_3_3", &MakePage<CC141_3, CC141_3::kFullCard>},
    {"CC141_3_4", &MakePage<CC141_3, CC141_3::kTakenOver>},
    {"CC141_4_1", &MakePage<CC141_4_1>},
    {"CC141_4_2", &MakePage<CC141_4_2>},
    {"CC141_4_3", &MakePage<CC141_4_3>},
    {"CC141_5", &MakePage<CC141_5>},
};

}  // namespace

std::span<const PageMaker> CarPresentPageMakers() {
    return kCarPresentPages;
}

}  // namespace tlayout
