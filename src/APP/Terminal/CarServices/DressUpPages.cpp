/*
 * Runs the dress-up page and the information window that tells how it ended. The first page hands
 * presses to its tab and, on the OK button, leaves a return page and a saved flag in the value
 * store. The second page takes both out again and lets the flag choose its title and the start
 * frame and motion of the car. The store is the link between the two, so the flag has to be there
 * before the second page's wait step runs.
 */
#include "APP/Terminal/CarServices/DressUpPages.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/DressUpTab.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/TerminalSound.h"

namespace tlayout {
namespace {

constexpr int kToneTimeUp = 36;

/// The car's turn on the information window: from its start after a save, from a side view without one.
constexpr int kSavedMotion = 8;
constexpr int kUnchangedMotion = 5;
constexpr std::int16_t kUnchangedFrame = 25;

void setBackground(CLocalShared& shared, int number) {
    if (CBg* bg = shared.m_pBackground; bg != nullptr) {
        bg->setNumber(number);
        bg->setInt("set_bg", number);
    }
}

// Falls back to the reference car when the store holds no render slot.
int pictureCar(CPageValueStore& store) {
    return store.exists(kKeyCarRenderSlot) ? store.getInt(kKeyCarRenderSlot) : kDressUpReferenceCar;
}

}  // namespace

void CC091_1::onInitImpl() {
    m_tab.init();
}

bool CC091_1::onWaitImpl() {
    setBackground(m_rShared, kBackground);
    return m_tab.initwiat();
}

void CC091_1::onPreCtrl() {
    m_tab.updatePreview();
}

int CC091_1::onCtrlImpl(int reason) {
    return m_pComButton != nullptr ? pressAtCountdown(reason, *m_pComButton) : kCtrlNothing;
}

void CC091_1::onPressImpl() {
    const int id = m_tab.takeSelectedId();
    if (id == C091_1BtnIDOK) {
        playTerminalSe(kToneDecide);
        // The tab's answer decides both the transition and the saved flag, so the press has to
        // reach the tab before either is set.
        const bool sent = m_tab.pressButton(id);
        m_rValueStore.setInt(kKeyReturnPage, kDressUpPage);
        setTransEventIdx(sent ? kUpdateCarSent : kCompiledNo);
        m_rValueStore.setInt(kKeyReturnSaved, sent ? 1 : 0);
        return;
    }
    playTerminalSe(kTonePaging);
    m_tab.pressButton(id);
}

void CC091_1::onReleaseImpl() {
    m_tab.takeSelectedId();
    m_tab.stopRotation();
}

int CC091_1::onPrev() {
    m_tab.resetPreview();
    return 1;
}

int CC091_1::onFinish() {
    m_tab.resetPreview();
    return 1;
}

// The use is counted as the page is initialised, before the saved flag is read, so an unchanged
// car counts as well.
void CC091_2::onInitImpl() {
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kDressUp, false);
    }
}

bool CC091_2::onWaitImpl() {
    setBackground(m_rShared, CC091_1::kBackground);
    const int car = pictureCar(m_rValueStore);
    m_rCar2D.regist(&m_window, {{"cmn_car_dummy00.tga", static_cast<std::uint16_t>(car)}});
    if (m_rValueStore.exists(kKeyReturnPage)) {
        m_rValueStore.takeInt(kKeyReturnPage);
    }
    // Without a display manager the menu car is made from these default parameters.
    CarDispManager::MenuCarCreateParam param;
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        display->GetMenuCarParam(param, kDressUpPreviewCar);
    }
    m_rCar2D.mkMenuCar(kFirstViewMenuCar, param, 0);
    // The flag is looked up before it is taken: a missing one counts as not saved, just like 0.
    const bool saved = m_rValueStore.exists(kKeyReturnSaved) && m_rValueStore.takeInt(kKeyReturnSaved) == 1;
    m_rCar2D.setFrame(saved ? 0 : kUnchangedFrame);
    m_rCar2D.setMotion(saved ? kSavedMotion : kUnchangedMotion);
    m_window.setInt("set_title", saved ? 1 : 0);
    return true;
}

void CC091_2::onPreCtrl() {
    m_rCar2D.addFrame(1);
    // The motion chosen in the wait step for an unchanged car lasts only until this first runs;
    // from then on both cases use motion 8.
    m_rCar2D.setMotion(kSavedMotion);
}

int CC091_2::onCtrlImpl(int reason) {
    // Only the timeout sets a transition here; other reasons leave the page as it is.
    if (reason == kReasonTimeout) {
        playTerminalSe(kToneTimeUp);
        setTransEventIdx(kCompiledFinish);
    }
    return kCtrlNothing;
}

}  // namespace tlayout
