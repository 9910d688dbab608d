/*
 * Drives two devices by polling: a card reader, whose progress is the hub's card step, and the
 * card vendor, whose control is named by the hub's control code. UpdCard moves a read on by at
 * most one step per call; a good result goes through AcceptCard into the network parameters, and a
 * bad one through CmnICCardErr, which either restarts the touch or stops the read. On the vendor
 * side CtrlCardVender starts a control and UpdCardVender is called until it returns true. What the
 * vendor did is kept in the cabinet setting, where the flow script's values read it.
 */
#include "APP/Mode/Entry/MenuCardCmn.h"

#include <string>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Frame/FrameCounter.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

using Sys::Device::IcCard;
using Sys::Device::IcCardResponse;

namespace Mode {

namespace {

constexpr int kVendorChannel = IcCard::kVender;
constexpr unsigned kStackerBit = 0x08;  ///< Of the vendor's first status byte: cards in the stacker.

/// A card's chip id and access code are the player's login: the log shows only their first characters.
std::string Masked(const std::string& text) {
    // A text of 4 characters or fewer is hidden whole. One of 10 characters keeps its first 4 and
    // gets 6 stars, so its length can still be read from the log.
    constexpr size_t kShown = 4;
    return text.size() <= kShown ? std::string(text.size(), '*')
                                 : text.substr(0, kShown) + std::string(text.size() - kShown, '*');
}

bool IsJapanRegion() {
    return Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
}

}  // namespace

// Called again and again until the step is kCardRead or kStopped. Nothing here blocks: a busy
// reader just leaves the step as it is for the next call.
void MenuCardCmn::UpdCard(bool vendorMode) {
    EntryDevices& devices = m_owner.Devices();
    const int channel = m_owner.m_icChannel;
    switch (m_owner.m_cardStep) {
    case kWaitIdle:
        // A new read starts with a full allowance of refusals, whatever the last one used up.
        m_niRefusedFrames = 0;
        if (!devices.IsReaderBusy(channel)) {
            m_owner.m_cardStep = kStartTouch;
        }
        break;
    case kStartTouch:
        // A reader that refuses the request is asked again: an earlier result must not pass for a new card. The
        // vendor's reader is asked for as long as a touch would be waited for there; then its card counts as not
        // read, since the bought card must not wait for ever.
        if (!devices.IsReaderBusy(channel) &&
            devices.WaitTouch(channel, kTouchSeconds[channel == kVendorChannel ? 1 : 0], kTouchFlags)) {
            // The count covers refusals in one wait, so an accepted request clears it.
            m_niRefusedFrames = 0;
            m_owner.m_cardStep = kWaitTouch;
        } else if (channel == kVendorChannel &&
                   ++m_niRefusedFrames >= kTouchSeconds[1] * Sys::Utility::kFramesPerSecond) {
            // The limit is 10 times kFramesPerSecond calls, about the 10 seconds of a vendor touch
            // if called once a frame. A busy reader counts like a refusal. The seat's reader has
            // no such limit and is asked on every call.
            m_niRefusedFrames = 0;
            CmnICCardErr(vendorMode, IcCard::kNoCard);
        }
        break;
    case kWaitTouch: {
        if (devices.IsReaderBusy(channel)) {
            break;
        }
        const int result = devices.GetReaderResult(channel);
        if (result != IcCard::kOk) {
            Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard CmnICCardErr1\n");
            CmnICCardErr(vendorMode, result);
            Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard CmnICCardErr2\n");
            break;
        }
        // On false the step is left alone, since AcceptCard or the error handling has already set
        // it. Writing it here would undo a stop.
        if (AcceptCard(vendorMode)) {
            m_owner.m_cardStep = kCardRead;
        }
        break;
    }
    case kRetry:
        m_owner.m_cardStep = kStartTouch;
        break;
    case kFatal:
        // Set before the error handling, which may replace it with kStopped. In the other order a
        // stopped read would start again.
        m_owner.m_cardStep = kStartTouch;
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard CmnICCardErr修復不可能エラー1\n");
        // Passing false sends even a vendor read through the choice by result, unless the result
        // is kNoCard, which is decided by channel.
        CmnICCardErr(false, devices.GetReaderResult(channel));
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard CmnICCardErr修復不可能エラー2\n");
        break;
    case kWaitIdleThenIdle:
        if (!devices.IsReaderBusy(channel)) {
            m_owner.m_cardStep = kIdle;
        }
        break;
    // kCardRead, kIdle and kStopped stay as they are, so further calls do nothing until the hub's
    // step is set to an earlier one, as its Reset does.
    default:
        break;
    }
}

bool MenuCardCmn::AcceptCard(bool vendorMode) {
    const IcCardResponse* card = m_owner.Devices().GetCard(m_owner.m_icChannel);
    // A read that ended well but left no card data is handled like a failed read.
    if (card == nullptr) {
        CmnICCardErr(vendorMode, IcCard::kReadFailed);
        return false;
    }
    CardIdentity& identity = m_owner.m_netUtil.GetParameters().card;
    // Set before the card type is looked at, so a refused card leaves the standard kind and not
    // that of the card before it.
    m_niCardKind = kCardKindStandard;
    bool isPhone = false;
    switch (card->cardType) {
    case IcCardResponse::kCardType2:
        m_niCardKind = kCardKindSecond;
        break;
    case IcCardResponse::kPhone:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard 携帯電話\n");
        // Phones are taken in the Japanese region alone; elsewhere they go to the same label as an
        // unsupported card.
        if (!IsJapanRegion()) {
            Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard CmnICCardErr1\n");
            Stop();
            m_owner.JumpToLabel(m_owner.m_cardSwLabel[MenuUtilEntry::kCardUnsupported]);
            return false;
        }
        isPhone = true;
        m_niCardKind = kCardKindPhone;
        break;
    case IcCardResponse::kCardType1:
        break;
    default:
        Stop();
        m_owner.JumpToLabel(m_owner.m_cardSwLabel[MenuUtilEntry::kCardBanned]);
        return false;
    }

    // Written after the type checks, so a refused card leaves the identity of the previous read in
    // place. The network steps should therefore go by the card step and not by this data.
    identity.chipId = card->chipId;
    identity.accessCode = card->accessCode;
    identity.typeCode = card->typeCode;
    identity.regionCode = card->regionCode;
    identity.isPhone = isPhone;
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard TRXRW_S_OK %d,%d,%d\n", card->typeCode, card->regionCode,
                card->cardType);
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard ChipId        : %s\n", Masked(card->chipId).c_str());
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard AccessCode    : %s\n", Masked(card->accessCode).c_str());
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard FelicaOS      : %d\n", card->felicaOsVersion);
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard TrxProductId  : %s\n", card->productId.c_str());
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard TrxId         : %d\n", card->idNumber);
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard TrxTypeCode   : %d\n", card->typeCode);
    Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCard TrxRegionCode : %d\n", card->regionCode);
    return true;
}

// The order of the checks decides the outcome. No card comes first and depends on the channel;
// then a vendor read turns every other failure into the vendor error; the rest is sorted by
// result. For example, kReadFailed at the seat jumps to the kCardReadError label, but in vendor
// mode it shows the error window and marks the inner card as not ready.
void MenuCardCmn::CmnICCardErr(bool vendorMode, int result) {
    const int channel = m_owner.m_icChannel;
    if (result == IcCard::kNoCard) {
        if (channel == kVendorChannel) {
            // The card carried to the inner reader was not read: it is not sold.
            Stop();
            SetInnerCardReady(false);
            VendorError();
            Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CmnICCardErr VenderReadError\n");
        } else {
            // Nobody touched the seat's reader in time: wait for the next touch.
            m_owner.m_cardStep = kStartTouch;
        }
        return;
    }
    if (vendorMode) {
        Sys::Printf(Sys::kLogInfoD, "他社カードがベンダーに入っていた場合\n");
        Stop();
        SetInnerCardReady(false);
        VendorError();
        return;
    }
    switch (result) {
    case IcCard::kReadFailed:
    case IcCard::kUnreadableCard:
        Stop();
        m_owner.JumpToLabel(m_owner.m_cardSwLabel[MenuUtilEntry::kCardReadError]);
        break;
    case IcCard::kUnsupportedCard:
        Stop();
        m_owner.JumpToLabel(m_owner.m_cardSwLabel[MenuUtilEntry::kCardUnsupported]);
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CmnICCardErr 非対応機種\n");
        break;
    default:
        // Cancelled or another passing failure: the seat's reader is asked again.
        m_owner.m_cardStep = kStartTouch;
        break;
    }
}

void MenuCardCmn::Stop() {
    // Set to a step that UpdCard passes over, so the result of the cancelled request is not
    // handled as a new failure.
    m_owner.m_cardStep = kStopped;
    m_owner.Devices().CancelReader(m_owner.m_icChannel);
}

void MenuCardCmn::VendorError() {
    const boost::system::error_code error = Sys::Error::VenderError::CardRead;
    // The same error goes to the player's screen and to the stored error log.
    SetErrorMessage(error);
    Sys::ErrorLog::Put(error);
}

void MenuCardCmn::SetInnerCardReady(bool ready) {
    GameInfo& game = GameInfo::GetInstance();
    // The setting is replaced as a whole, so it is copied first to keep its other fields.
    CabinetSetting setting = game.GetCabinetSetting();
    setting.innerCardReady = ready;
    game.SetCabinetSetting(setting);
}

bool MenuCardCmn::CtrlCardVender(int control) {
    if (control < 0 || control >= EntryDevices::kControlCount) {
        return false;
    }
    // True means that the vendor took the control, not that it has ended. The hub's control code
    // is not set here; it must name this control before UpdCardVender is called.
    return m_owner.Devices().StartVendorControl(control);
}

bool MenuCardCmn::UpdCardVender() {
    EntryDevices& devices = m_owner.Devices();
    if (devices.IsVendorBusy()) {
        return false;
    }
    if (devices.IsVendorError()) {
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCardVender errcode[%d] %s\n", devices.GetVendorErrorValue(),
                    devices.GetVendorErrorText().c_str());
        // The cabinet setting is left untouched after an error, so it still describes the state
        // before the control.
        m_bVendorOk = false;
        return true;
    }
    m_bVendorOk = true;
    GameInfo& game = GameInfo::GetInstance();
    CabinetSetting setting = game.GetCabinetSetting();
    switch (m_owner.m_vendorCtrl) {
    case EntryDevices::kReset:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::UpdCardVender CARDV_CTRL_RESET\n");
        break;
    case EntryDevices::kEject:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CARDV_CTRL_EJECT CARDV_CTRL_RESET\n");
        break;
    case EntryDevices::kCarry:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CARDV_CTRL_EJECT CARDV_CTRL_CARRY1\n");
        // The flag and the sales count change when the carry has ended, not when it starts. The
        // caller has to stop polling once it gets true, because another call with the vendor still
        // idle would count the card again.
        setting.innerCardReady = true;
        game.SetCabinetSetting(setting);
        LayoutScriptMgr::SetBookKeep(Sys::BookKeep::kDriveOpe, Sys::BookKeep::DriveOpe::kCardsSold,
                                     LayoutScriptMgr::kCountUp, false, true);
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CARDV_CTRL_EJECT CARDV_CTRL_CARRY2\n");
        break;
    case EntryDevices::kEjectRF:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CARDV_CTRL_EJECT CARDV_CTRL_EJECTRF\n");
        // Clears what kCarry set: no card waits at the inner reader any more.
        setting.innerCardReady = false;
        game.SetCabinetSetting(setting);
        break;
    case EntryDevices::kGetStatus:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CARDV_CTRL_EJECT CARDV_CTRL_GETSTATUS\n");
        // A status byte of 0x0A contains 0x08 and means that there are cards, while 0x06 does not.
        setting.stackerHasCards = (devices.GetVendorStatusBits() & kStackerBit) != 0;
        game.SetCabinetSetting(setting);
        break;
    default:
        Sys::Printf(Sys::kLogInfoD, "MenuCardCmn::CARDV_CTRL_EJECT default\n");
        break;
    }
    return true;
}

}  // namespace Mode
