/*
 * Shows a screen by writing variables and button states into the window's movie, and finds out
 * whether both buttons were pressed by adding up their ids. The sum outlives a frame and a change
 * of screen; showScreen(kConfirm) and setup() clear it, so one of them has to come before a new
 * confirmation. Both windows keep a reference to the page's text map and write their OK label
 * under the same key.
 */
#include "APP/Terminal/Framework/CarPresentWindows.h"

#include "APP/System/Message/MessageDBManager.h"

namespace tlayout {
namespace {

constexpr std::uint16_t kBothPressed = 1 + 2;
constexpr int kOkMessage = 18026;
constexpr const char* kTwoButtons = "1:0,2:0";
constexpr const char* kOkKey = "but_text00";

}  // namespace

bool CBothButtons::takeBothSelected(CTLayoutSelectEventInOut& window) {
    return press(static_cast<std::uint16_t>(window.takeSelectedId()));
}

// Button 1 then 2 makes the sum 1, then 3, which confirms; 2 then 1 does too. A second 1 straight
// after the first equals the sum and is dropped, as otherwise three presses of button 1 would also
// reach 3.
bool CBothButtons::press(std::uint16_t id) {
    if (id == m_usPressSum) {
        return false;
    }
    m_usPressSum = static_cast<std::uint16_t>(m_usPressSum + id);
    return m_usPressSum == kBothPressed;
}

CC141_Multi::CC141_Multi(std::string_view layout, CPageTextMap& texts)
    : CTLayoutSelectEventInOut(layout, ""), m_texts(texts) {}

void CC141_Multi::showScreen(int screen) {
    if (screen == kConfirm) {
        m_both.reset();
        m_texts[kOkKey] = "ＯＫ";
    }
    setInt("screen_id", screen);
    setBtnStates(kTwoButtons);
}

void CC141_Multi::showTouchScreen(bool error) {
    setInt("flg_error", error ? 1 : 0);
    setInt("screen_id", kTouch);
}

CC141_4_3Win::CC141_4_3Win(std::string_view layout, CPageTextMap& texts)
    : CTLayoutSelectEventInOut(layout, kTwoButtons), m_texts(texts) {}

void CC141_4_3Win::setup(std::uint16_t count) {
    m_both.reset();
    m_texts[kOkKey] = Sys::MessageDBManager::GetInstance().GetMessageText(kOkMessage);
    setBtnStates(kTwoButtons);
    setCardStates(count);
}

void CC141_4_3Win::setCardStates(std::uint16_t count) {
    setText("card_states", cardStatesText(count));
}

std::string CC141_4_3Win::cardStatesText(std::uint16_t count) {
    return count != 0 ? "1:1:" + std::to_string(count) : std::string("1:0:0");
}

}  // namespace tlayout
