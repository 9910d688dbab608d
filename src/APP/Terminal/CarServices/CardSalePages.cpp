#include "APP/Terminal/CarServices/CardSalePages.h"

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/CarServices/CarServicesPageFactory.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PurchaseWidgets.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

constexpr int kBuyButton = 1;
constexpr int kQuitButton = 2;
constexpr int kNoticeButton = 1;
/// Of the tone bank: the reminder to take the card.
constexpr int kToneTakeCard = 58;

/// Presses a button from code; the page takes the press on its next frame.
int pressFromCode(CTLayoutSelectEventInOut& layout, int button) {
    layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
    return kCtrlPressNext;
}

// kPagePurchaseGuide --------------------------------------------------------------------------------------------------

/// kPagePurchaseGuide: the guide to the sale. On its first showing in a visit it opens the coin chute and waits until
/// it is open.
class CC061_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    enum WaitState : int { kNoWait = 0, kWaitLocked = 1, kWaitUnlocked = 2 };

    void onInitImpl() override {
        m_niWait = kNoWait;
        if (m_rValueStore.exists(kKeyFirstVisit)) {
            Mode::GameInfo::GetInstance().SetCoinLock(false);
            m_niWait = kWaitUnlocked;
            Sys::Printf(kLogInfoT, "C061-1(1) {wait coin unlocked}\n");
        }
    }

    bool onWaitImpl() override {
        if (m_rValueStore.exists(kKeyFirstVisit) && Sys::Device::JvioControl::IsCoinLock()) {
            return false;
        }
        m_niWait = kNoWait;
        m_rValueStore.erase(kKeyFirstVisit);
        m_window.setInt("flg_end_q8_conv", Mode::GameInfo::GetInstance().IsSuccessionClosed() ? 1 : 0);
        return true;
    }

    int onCtrlImpl(int reason) override {
        return m_pComButton != nullptr ? pressAtCountdown(reason, *m_pComButton) : kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_window.takeSelectedId();
        setTransEventIdx(kCompiledOk);
    }

    int m_niWait = kNoWait;
};

}  // namespace

// kPagePurchaseChoice -------------------------------------------------------------------------------------------------

void CC061_2::onInitImpl() {
    m_credit.m_niAutoPurchase = 0;
}

bool CC061_2::onWaitImpl() {
    m_credit.m_niAutoPurchase = 1;
    if (getMissingCredits() > 0) {
        m_purchase.setBtnAnimVisible(1);
    } else {
        m_credit.m_niAutoPurchase = 0;
        m_purchase.setBtnAnimVisible(0);
    }
    return true;
}

int CC061_2::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown && m_pComButton != nullptr) {
        return pressAtCountdown(reason, *m_pComButton);
    }
    m_credit.update();
    m_purchase.update();
    if (m_credit.m_niAutoPurchase != 0 && getMissingCredits() == 0) {
        // Bought once, by this press.
        m_credit.m_niAutoPurchase = 0;
        return pressFromCode(m_purchase, kBuyButton);
    }
    return kCtrlNothing;
}

void CC061_2::onPressImpl() {
    const int button = m_purchase.takeSelectedId();
    if (button == kQuitButton) {
        playTerminalSe(kToneDecide);
        setTransEventIdx(kCompiledNo);
        lockCoins();
        return;
    }
    if (button != kBuyButton) {
        return;
    }
    if (isFreePlay() == 0 && getMissingCredits() > 0) {
        playTerminalSe(kToneRefused);
        if (!m_purchase.isPopup()) {
            m_purchase.setPopup(1);
        }
        return;
    }
    playTerminalSe(kToneDecide);
    if (!buy()) {
        return;
    }
    setTransEventIdx(kBought);
    lockCoins();
}

bool CC061_2::buy() {
    if (isFreePlay() == 0) {
        if (!useCreditCard()) {
            // The credits changed between the check and the take: nothing is sold.
            playTerminalSe(kToneRefused);
            if (!m_purchase.isPopup()) {
                m_purchase.setPopup(1);
            }
            return false;
        }
        countCardPurchase();
    }
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kCardsSold, false);
    }
    return true;
}

void CC061_2::lockCoins() {
    Mode::GameInfo::GetInstance().SetCoinLock(true);
    m_bCoinWait = true;
    Sys::Printf(kLogInfoT, "C061-2(1) {wait coin locked}\n");
}

int CC061_2::onPrev() {
    // Back to the guide keeps the chute open.
    return 1;
}

// kPagePurchaseRefused ------------------------------------------------------------------------------------------------

bool CC061_2_1::onWaitImpl() {
    m_niFrames = 0;
    m_notice.disableIn();
    m_credit.update();
    m_purchase.update();
    return true;
}

int CC061_2_1::onCtrlImpl(int reason) {
    if (m_niFrames <= kNoticeInFrame) {
        ++m_niFrames;
    }
    m_credit.update();
    if (m_niFrames == kNoticeInFrame) {
        m_notice.enableIn();
        m_notice.startInWithEvents(true);
        // The notice holds the header: the page has none of its own.
        m_header.stopCountDown();
    } else if (reason == kReasonTimeout) {
        stopInput();
        return pressFromCode(m_notice, kNoticeButton);
    }
    return kCtrlNothing;
}

void CC061_2_1::onPressImpl() {
    m_notice.takeSelectedId();
    playTerminalSe(kToneDecide);
    setTransEventIdx(kCompiledOk);
}

// kPageDispenseNotice -------------------------------------------------------------------------------------------------

namespace {

/// kPageDispenseNotice: the purchase is done, told over the purchase page, which stays.
class CC061_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CNoticeEvent& m_notice = widgetAt<CNoticeEvent>(0);

    bool onWaitImpl() override {
        m_notice.setHeader(m_pHeader);
        m_vecpLayoutEventInOut.assign(1, &m_notice);
        m_pCredit = nullptr;
        const LayoutList* received = m_rTranData.m_pLayouts;
        constexpr std::size_t kCreditPlace = 2;
        if (received != nullptr && received->size() > kCreditPlace) {
            m_pCredit = dynamic_cast<CCredit*>((*received)[kCreditPlace]);
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            stopInput();
            return pressFromCode(m_notice, kNoticeButton);
        }
        if (m_pCredit != nullptr) {
            m_pCredit->update();
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_notice.takeSelectedId();
        setTransEventIdx(kCompiledOk);
    }

    CCredit* m_pCredit = nullptr;  ///< The purchase page's, handed over with it.
};

// kPageDispense -------------------------------------------------------------------------------------------------------

/// kPageDispense: the unit ejects one card; ends once it is idle again. A unit in error freezes the page.
class CC061_4 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    bool onWaitImpl() override {
        m_niFrames = 0;
        if (m_rShared.m_cardVender.requestStatus() == kVenderDeviceError) {
            Sys::Printf(kLogErrorT, "CC061_4 status request refused\n");
            freeze();
        } else {
            m_bEjectStarted = false;
            // Beside the status request, which the eject waits for as well.
            m_bSaveStarted = false;
            isSaleSaved();
        }
        return true;
    }

    int onCtrlImpl(int /*reason*/) override {
        if (m_niFrames % kTakeCardReminderFrames == 0 && m_niFrames != 0) {
            playTerminalSe(kToneTakeCard);
        }
        ++m_niFrames;
        bool busy = false;
        const int query = m_rShared.m_cardVender.isBusy(busy);
        if (query == kVenderDeviceError) {
            Sys::Printf(kLogErrorT, "CC061_4 vendor error\n");
            freeze();
        } else if (query == kVenderOk && !busy) {
            if (m_bEjectStarted) {
                setTransEventIdx(kCompiledOk);
            } else if (isSaleSaved()) {
                if (const int eject = m_rShared.m_cardVender.eject(); eject == kVenderOk) {
                    m_bEjectStarted = true;
                } else if (eject == kVenderDeviceError) {
                    Sys::Printf(kLogErrorT, "CC061_4 eject refused\n");
                    freeze();
                }
            }
        }
        return kCtrlNothing;
    }

    /// The purchase counted the sale without saving it, and the visit saves as it ends. The card must not leave the
    /// unit before its sale is on the disk, or a power cut while it comes out loses the sale from the books: the
    /// sale is saved first, and the eject waits until a start would read it. The unit keeps no record of an eject,
    /// so a cut from then until the unit takes the eject counts a card not given: that wait is kept short, and the
    /// second copy of the file is written while the card comes out.
    bool isSaleSaved() {
        const std::shared_ptr<Sys::BookKeep::Manager> bookkeeping = Sys::BookKeep::Manager::GetInstance();
        if (bookkeeping == nullptr) {
            return true;
        }
        if (!m_bSaveStarted) {
            m_bSaveStarted = true;
            bookkeeping->Save(Sys::BookKeep::kTTOpe);
        }
        return !bookkeeping->IsSaving(Sys::BookKeep::kTTOpe);
    }

    bool m_bEjectStarted = true;
    bool m_bSaveStarted = false;  ///< The sale's save has been asked for in this dispense.
    int m_niFrames = 0;           ///< Control frames, for the reminder.
};

// kPagePurchaseClosing ------------------------------------------------------------------------------------------------

/// kPagePurchaseClosing: take the card; ends by its button or after ten seconds.
class CC061_5 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            setTransEventIdx(kCompiledOk);
            return kCtrlNothing;
        }
        if (getTimeoutCount() % kTakeCardReminderFrames == 0) {
            playTerminalSe(kToneTakeCard);
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_window.takeSelectedId();
        setTransEventIdx(kCompiledOk);
    }
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kCardSalePages[] = {
    {"CC061_1", &MakePage<CC061_1>}, {"CC061_2", &MakePage<CC061_2>}, {"CC061_2_1", &MakePage<CC061_2_1>},
    {"CC061_3", &MakePage<CC061_3>}, {"CC061_4", &MakePage<CC061_4>}, {"CC061_5", &MakePage<CC061_5>},
};

}  // namespace

std::span<const PageMaker> CardSalePageMakers() {
    return kCardSalePages;
}

}  // namespace tlayout
