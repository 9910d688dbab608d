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

/// kPagePurchaseChoice: the purchase. A player who opened it short of credits buys by himself once the coins cover the
/// price.
class CC061_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CPurchaseSelect& m_purchase = widgetAt<CPurchaseSelect>(0);
    CCredit& m_credit = widgetAt<CCredit>(3);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    int onPrev() override;

    /// Closes the coin chute and holds the page's end until it is closed.
    void lockCoins();
    /// Takes the price and counts the sale; false, with the tone and the popup, when the credits did not cover it.
    bool buy();
};

/// kPagePurchaseRefused: the unit cannot sell. Its notice comes in a few frames after the page, and presses itself
/// after three minutes.
class CC061_2_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The control frame on which the notice comes in.
    static constexpr int kNoticeInFrame = 6;

private:
    CPurchaseSelect& m_purchase = widgetAt<CPurchaseSelect>(0);
    CHeader& m_header = widgetAt<CHeader>(2);
    CNotice& m_notice = widgetAt<CNotice>(3);
    CCredit& m_credit = widgetAt<CCredit>(4);

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    int m_niFrames = 0;  ///< Control frames, 0 to kNoticeInFrame + 1.
};

}  // namespace tlayout
