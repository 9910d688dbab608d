/*
 * Both widgets build their captions from the message table and the current credits, write them
 * into the shared page text table and let the movie look them up by key. startIn prepares the
 * texts before the base class starts the movie, and update repeats the work so that inserted coins
 * show at once. The movie's font cache is cleaned only when a text has really changed.
 */
#include "APP/Terminal/Framework/PurchaseWidgets.h"

#include <algorithm>

#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

constexpr int kShownCreditsMax = 99;
constexpr const char* kCreditKey = "text_credit";
constexpr const char* kInfoKey = "text_btn_info00";
constexpr const char* kPopupInfoKey = "text_btn_info01";
/// The credit layout's text stands right of its label.
constexpr std::size_t kCreditIndent = 15;

std::string message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

/// At least two digits.
std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

void CCredit::startIn() {
    if (isFreePlay() != 0) {
        setFreePlayText();
    } else {
        setCreditText();
    }
    CTLayoutInOut::startIn();
}

void CCredit::update() {
    if (isFreePlay() == 0) {
        setCreditText();
    }
}

void CCredit::setFreePlayText() {
    setTableText(message(kMsgFreePlay));
}

void CCredit::setCreditText() {
    setTableText(makeCreditText());
}

std::string CCredit::makeCreditText() {
    // Only the credits are capped: 120 credits at a price of 3 end in "99/03", after the indent
    // and the prefix.
    const int credits = std::min(getCredits(), kShownCreditsMax);
    return std::string(kCreditIndent, ' ') + message(kMsgCreditPrefix) + twoDigits(credits) + "/" +
           twoDigits(getCardPrice());
}

void CCredit::setTableText(const std::string& text) {
    std::string& entry = m_texts[kCreditKey];
    // update comes here every control frame; without this comparison the font cache would be
    // cleaned each time.
    if (entry != text) {
        entry = text;
        getMovie().CleanFontCache();
    }
}

void CPurchaseSelect::startIn() {
    if (isPaidSale()) {
        setPopup(0);
        setBtnInfoText();
        setFreePlay(1);
    } else {
        setFreePlay(0);
    }
    CTLayoutSelectEventInOut::startIn();
}

void CPurchaseSelect::update() {
    if (!isPaidSale()) {
        return;
    }
    setBtnInfoText();
    if (isPopup()) {
        // An open popup follows the coins as they go in and closes once no credits are missing.
        if (getMissingCredits() > 0) {
            setPopupText();
        } else {
            setPopup(0);
        }
    }
}

void CPurchaseSelect::setPopup(int on) {
    if (on != 0) {
        // The text is in the table before the movie opens the popup that shows it.
        setPopupText();
        setInt("set_popup", 1);
    } else {
        setInt("set_popup", 0);
    }
}

bool CPurchaseSelect::isPopup() {
    return callFunc("isPopup").as_int() != 0;
}

void CPurchaseSelect::setBtnInfoText() {
    setTableText(kInfoKey, makeBtnInfoText());
}

void CPurchaseSelect::setPopupText() {
    setTableText(kPopupInfoKey, makeBtnInfoText());
}

// With 2 coins missing, outside the Japanese edition: kMsgInfoShort, "2", kMsgInfoShortSuffix.
// With none missing and a price of 3 coins: kMsgInfoCovered, "3", kMsgInfoPriceSuffix. The
// Japanese edition changes the prefix alone, so the suffix there tells the two cases apart. The
// button and the popup share this text.
std::string CPurchaseSelect::makeBtnInfoText() {
    const int missing = getMissingCoins();
    const int prefix = isJapaneseLocale() ? kMsgInfoPrefixJapanese : (missing > 0 ? kMsgInfoShort : kMsgInfoCovered);
    if (missing > 0) {
        return message(prefix) + std::to_string(missing) + message(kMsgInfoShortSuffix);
    }
    return message(prefix) + std::to_string(getCardPriceCoins()) + message(kMsgInfoPriceSuffix);
}

bool CPurchaseSelect::isPaidSale() {
    return isFreePlay() == 0 && getCardPrice() > 0;
}

void CPurchaseSelect::setTableText(const char* key, const std::string& text) {
    std::string& entry = m_texts[key];
    if (entry != text) {
        entry = text;
        getMovie().CleanFontCache();
    }
}

}  // namespace tlayout
