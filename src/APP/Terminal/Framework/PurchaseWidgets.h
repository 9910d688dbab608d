// The two widgets of the card sale: the credit count against the card's price, and the purchase choice with its price
// and coin texts, its free-play form, its button animation and the popup that asks for more coins. Both write their
// texts into the page text table under the names of their movies' text fields. Main thread only.
#pragma once

#include <string>

#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

/// Message ids of the two widgets' texts.
enum PurchaseMessage : int {
    kMsgCreditPrefix = 50047,
    kMsgFreePlay = 80582,
    kMsgInfoPrefixJapanese = 80132,  ///< Before either number in the Japanese edition.
    kMsgInfoCovered = 80401,         ///< Before the coins of the price, once the credits cover it.
    kMsgInfoShort = 80402,           ///< Before the coins still to insert.
    kMsgInfoPriceSuffix = 80133,     ///< After the coins of the price.
    kMsgInfoShortSuffix = 80134,     ///< After the coins still to insert.
};

/// "text_credit": the credits (at most 99) over the card's price, both of at least two digits, or the free-play text.
class CCredit final : public CTLayoutInOut {
public:
    CCredit(std::string_view layout, CPageTextMap& texts) : CTLayoutInOut(layout), m_texts(texts) {}

    void startIn() override;
    /// Once a control frame: the credits again, outside free play.
    void update();
    void setFreePlayText();
    void setCreditText();
    static std::string makeCreditText();

    /// The purchase page's flag for buying by itself once the coins cover the price; the widget never reads it.
    int m_niAutoPurchase = 0;

private:
    void setTableText(const std::string& text);

    CPageTextMap& m_texts;
};

/// The purchase choice: button 1 buys, button 2 leaves.
class CPurchaseSelect final : public CTLayoutSelectEventInOut {
public:
    CPurchaseSelect(std::string_view layout, std::string_view buttons, CPageTextMap& texts)
        : CTLayoutSelectEventInOut(layout, buttons), m_texts(texts) {}

    void startIn() override;
    /// Once a control frame: the coin text, and the popup closed once the credits cover the price.
    void update();

    /// 1 opens the popup that asks for more coins, 0 closes it.
    void setPopup(int on);
    bool isPopup();
    void setFreePlay(int flag) { setInt("set_freeplay", flag); }
    void setBtnAnimVisible(int flag) { setInt("btn_anim_visible", flag); }
    void setBtnInfoText();
    void setPopupText();
    static std::string makeBtnInfoText();

private:
    /// The sale is paid: not free play, and the card has a price.
    static bool isPaidSale();
    void setTableText(const char* key, const std::string& text);

    CPageTextMap& m_texts;
};

}  // namespace tlayout
