// The pages of the card sale: the guide that opens the coin chute, the purchase with the credits against the price,
// the notice that the unit cannot sell, the purchase done, the card on its way out and the reminder to take it. The
// coin chute stays open between the guide and the purchase and is closed before every way out of the sale. Main thread
// only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/PurchaseWidgets.h"

namespace tlayout {

/// Frames between two of the reminders to take the card.
inline constexpr int kTakeCardReminderFrames = 90;

/// kPagePurchaseGuide: the guide to the sale. On its first showing in a visit it opens the coin chute and waits until
/// it is open.
class CC061_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    enum WaitState : int { kNoWait = 0, kWaitLocked = 1, kWaitUnlocked = 2 };

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    int m_niWait = kNoWait;
};

/// kPagePurchaseChoice: the purchase. A player who opened it short of credits buys by himself once the coins cover the
/// price.
class CC061_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    int onPrev() override;

    /// Closes the coin chute and holds the page's end until it is closed.
    void lockCoins();
    /// Takes the price and counts the sale; false, with the tone and the popup, when the credits did not cover it.
    bool buy();
    CPurchaseSelect& m_purchase = widgetAt<CPurchaseSelect>(0);
    CCredit& m_credit = widgetAt<CCredit>(3);
};

/// kPagePurchaseRefused: the unit cannot sell. Its notice comes in a few frames after the page, and presses itself
/// after three minutes.
class CC061_2_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The control frame on which the notice comes in.
    static constexpr int kNoticeInFrame = 6;

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CPurchaseSelect& m_purchase = widgetAt<CPurchaseSelect>(0);
    CHeader& m_header = widgetAt<CHeader>(2);
    CNotice& m_notice = widgetAt<CNotice>(3);
    CCredit& m_credit = widgetAt<CCredit>(4);

    int m_niFrames = 0;  ///< Control frames, 0 to kNoticeInFrame + 1.
};

/// kPageDispenseNotice: the purchase is done, told over the purchase page, which stays.
class CC061_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CNoticeEvent& m_notice = widgetAt<CNoticeEvent>(0);

    CCredit* m_pCredit = nullptr;  ///< The purchase page's, handed over with it.
};

/// kPageDispense: the unit ejects one card; ends once it is idle again. A unit in error freezes the page.
class CC061_4 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;

    bool m_bEjectStarted = true;
    int m_niFrames = 0;  ///< Control frames, for the reminder.
};

/// kPagePurchaseClosing: take the card; ends by its button or after ten seconds.
class CC061_5 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);
};

}  // namespace tlayout
