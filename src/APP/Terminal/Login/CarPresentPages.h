// The pages of the car present, by which a logged-in player passes his ready-tuned car right to a friend's IC card:
// the explanation, the confirmation, the guidance, the touch of the friend's card, the windows of the cards that cannot
// receive it, the registration of a blank card and the completion. The confirmation page owns a header, a window of
// eight screens and the common buttons; the pages from the guidance on borrow them and show them as their own, so that
// the window only changes its screen between them. Every card operation here is on the second card wrapper: the
// player's own card keeps his login. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/CarPresentWindows.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Login/ReaderSteps.h"

namespace tlayout {

/// kPageGrantGuide: what the car present is. Its window's OK goes on to the confirmation.
class CC141_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(2);
};

/// kPageGrantGuideMore: the confirmation, which needs both of its window's buttons. It owns the widgets that the pages
/// after it borrow; its common buttons come to its own handling.
class CC141_1b final : public CPageBase, public ICarPresentLender {
public:
    using CPageBase::CPageBase;

    CarPresentWidgets lendWidgets() override;

private:
    enum Step : int { kStepIn = 0, kComing = 1, kShown = 2, kLeaving = 3 };

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CHeader& m_header = widgetAt<CHeader>(0);
    CC141_Multi& m_window = widgetAt<CC141_Multi>(1);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(2);

    int m_niStep = kStepIn;
};

/// A page without widgets of its own, which shows the confirmation page's.
class CC141_Borrower : public CPageBase, public ICarPresentBorrower {
public:
    /// `barIsComButton`: the common buttons take the page base's handling (back 42, finish 51); else every press
    /// comes to the page. `barAloneTakesEvents`: the window's touches are not the page's.
    CC141_Borrower(const PageClassRow& row, CLocalShared& shared, bool barIsComButton, bool barAloneTakesEvents);

    void borrowWidgets(const CarPresentWidgets& widgets) override;
    bool hasBorrowed() const { return m_widgets.window != nullptr; }

protected:
    /// Points the page's lists and header at the borrowed widgets again.
    void takeBorrowed();
    void onInitImpl() override { takeBorrowed(); }

    CC141_Multi& window() { return *m_widgets.window; }
    CTLayoutSelectEventInOut& bar() { return *m_widgets.bar; }
    /// The window's screen has come in: the countdown runs and the page takes touches.
    void beginTouches();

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
    CC141_WindowPage(const PageClassRow& row, CLocalShared& shared, bool barIsComButton);

protected:
    enum Step : int { kIdle = 0, kStepIn = 1, kStarting = 2, kLeaving = 3 };

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    /// A window button: the page leaves by it once the window has stepped out.
    void onPressImpl() override;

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
    void onInitImpl() override;
    void onPressImpl() override;
    int screen() const override { return CC141_Multi::kGuidance; }
    const char* barStates() const override { return "1:4,2:4"; }
    void leave(int result) override;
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
    int screen() const override;
    const char* barStates() const override { return m_eKind == kOwnCard ? "1:2,2:0" : "1:2,2:2"; }
    void leave(int result) override;
    /// The countdown's finish ends the friend's lock too.
    int onFinish() override;
    void unlockFriend();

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
    void leave(int result) override;
};

/// kPageGrantTouch: waits for the friend's card on the reader, judges what was touched and looks its player up (T141).
/// Only the common buttons take touches: back returns to the guidance, finish ends the visit; either cancels the wait.
class CC141_2 final : public CC141_Borrower {
public:
    CC141_2(const PageClassRow& row, CLocalShared& shared);

    enum Result : int { kLookUp = 0, kUnusable = 1, kNotRead = 2, kBack = 3, kFinish = 4 };

    /// False when the reader failed and the page froze.
    bool judgeTouchedCard();
    /// Ends the page by the result.
    void finishTouch();
    int getResult() const { return m_niResult; }

private:
    enum Step : int { kStepIn = 0, kStarting = 1, kWaitStart = 2, kReader = 3 };

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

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
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;

    CNoticePH& m_notice = widgetAt<CNoticePH>(0);
};

/// kPageGrantDoneNotice: the friend's next play makes the car; it stands for its frames.
class CC141_4_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;

    CNoticePH& m_notice = widgetAt<CNoticePH>(0);
};

/// kPageGrantLast: how many car rights the player has left. Both window buttons end the visit, as does the finish.
class CC141_4_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The rights that the player has left after this present: one less than the login counted, never below 0.
    static std::uint16_t rightsLeft(std::uint32_t countAtLogin);

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CC141_4_3Win& m_window = widgetAt<CC141_4_3Win>(1);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(2);
};

}  // namespace tlayout
