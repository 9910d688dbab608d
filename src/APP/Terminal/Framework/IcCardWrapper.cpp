#include "APP/Terminal/Framework/IcCardWrapper.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/IcCard/RegistrationAddress.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Text/Encoding.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "platform/Site/SiteSettings.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;
using Sys::Device::CardVender;
using Sys::Device::IcCard;

constexpr int kChannel = IcCard::kPlayer;
/// The reader's answers that are read failures of a card.
constexpr int kReadFailures[] = {IcCard::kReadFailed, IcCard::kUnsupportedCard, IcCard::kUnreadableCard};
/// Cards left in the vendor's stacker.
constexpr std::uint8_t kStackerCards = 0x08;
constexpr std::size_t kShownSecretCharacters = 4;

/// From the site's settings at first use. The title is written there in UTF-8; the reader takes Shift-JIS.
RegistrationSite& site() {
    static RegistrationSite registration{
        .host = platform::SiteSetting("registration.host"),
        .title = Sys::Utility::WideToSjis(Sys::Utility::Utf8ToWide(platform::SiteSetting("registration.title")))};
    return registration;
}

bool isVenderDisabled() {
    return !isIcCardVenderEnabled();
}

}  // namespace

bool isIcCardDisabled() {
    return !isIcCardRwEnabled();
}

std::string maskForLog(const std::string& secret) {
    if (secret.size() <= kShownSecretCharacters) {
        return std::string(secret.size(), '*');
    }
    return secret.substr(0, kShownSecretCharacters) + std::string(secret.size() - kShownSecretCharacters, '*');
}

CICCard::CICCard() = default;

int CICCard::isBusy(bool& busy) {
    if (isIcCardDisabled()) {
        Sys::Printf(kLogErrorT, "CICCard::isBusy() ICCard status is disable\n");
        return kIcDisabled;
    }
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::isBusy()(1) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    busy = IcCard::IsBusy(kChannel);
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::isBusy() Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    return kIcOk;
}

int CICCard::getResult(int& result) {
    if (isIcCardDisabled()) {
        Sys::Printf(kLogErrorT, "CICCard::getResult() ICCard status is disable\n");
        return kIcDisabled;
    }
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::getResult()(1) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    result = IcCard::GetResult(kChannel);
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::getResult()(2) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    return kIcOk;
}

void CICCard::copyResponse() {
    if (const Sys::Device::IcCardResponse* response = IcCard::GetResponse(kChannel); response != nullptr) {
        m_Response = *response;
    } else {
        m_Response = {};
    }
}

int CICCard::getResponse(int& result) {
    const int reader = IcCard::GetResult(kChannel);
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::getResponse()(1) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    if (reader != IcCard::kOk) {
        result = reader;
        return kIcOk;
    }
    copyResponse();
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::getResponse()(2) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    result = IcCard::kOk;
    return kIcOk;
}

int CICCard::waitTouch(int& started, int seconds) {
    if (isIcCardDisabled()) {
        Sys::Printf(kLogErrorT, "CICCard::waitTouch() ICCard status is disable\n");
        return kIcDisabled;
    }
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::waitTouch()(1) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    clearResponse();
    m_niCancelSt = kCancelIdle;
    const bool began = IcCard::WaitTouch(kChannel, seconds, IcCard::kPausedPolling);
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::waitTouch()(2) Sys::Device::IcCard::IsError retuned true\n");
        return kIcDeviceError;
    }
    started = began ? 1 : 0;
    if (!began) {
        Sys::Printf(kLogErrorT, "CICCard::waitTouch() Sys::Device::IcCard::WaitTouch() returned false\n");
    }
    return kIcOk;
}

int CICCard::startWaitTouch() {
    if (isIcCardDisabled()) {
        Sys::Printf(kLogErrorT, "CICCard::waitTouch() ICCard status is disable\n");
        return 0;
    }
    clearResponse();
    m_niCancelSt = kCancelIdle;
    if (!IcCard::WaitTouch(kChannel, kTouchWaitSeconds, IcCard::kPausedPolling)) {
        Sys::Printf(kLogErrorT, "CICCard::waitTouch() Sys::Device::IcCard::WaitTouch() returned false\n");
        return 0;
    }
    return 1;
}

int CICCard::getTouchedResult() {
    int result = 0;
    if (getResponse(result) != kIcOk) {
        Sys::Printf(kLogErrorT, "CICCard::getTouchedResult() iccard get response hardware error\n");
        return kTouchDeviceError;
    }
    if (result == IcCard::kOk) {
        if (!hasPlayerIdentity()) {
            // The server would take a card that names no player properly for a new one.
            Sys::Printf(kLogErrorT, "CICCard::getTouchedResult() the card's access code is malformed\n");
            return kTouchUnsupported;
        }
        return kTouchRead;
    }
    // A cancelled wait, a card not touched in time and a failed read all count as not read.
    return result == IcCard::kUnsupportedCard ? kTouchUnsupported : kTouchNotRead;
}

int CICCard::doCancel() {
    const bool busy = IcCard::IsBusy(kChannel);
    switch (m_niCancelSt) {
    case kCancelIdle:
        if (!busy) {
            if (IcCard::IsError(kChannel)) {
                Sys::Printf(kLogErrorT, "CICCard::doCancel() ic card r/w hardware error\n");
                return kCancelDeviceError;
            }
            return kCancelDone;
        }
        IcCard::Cancel(kChannel);
        m_niCancelSt = kCancelSent;
        break;
    case kCancelSent:
        if (!busy) {
            IcCard::ReqLed(kChannel, IcCard::kLedOff);
            m_niCancelSt = kLedResetSent;
        }
        break;
    default:
        if (!busy) {
            if (IcCard::IsError(kChannel)) {
                Sys::Printf(kLogErrorT, "CICCard::doCancel() ic card r/w hardware error\n");
                return kCancelDeviceError;
            }
            m_niCancelSt = kCancelIdle;
            return kCancelDone;
        }
        break;
    }
    if (IcCard::IsError(kChannel)) {
        Sys::Printf(kLogErrorT, "CICCard::doCancel() ic card r/w hardware error\n");
        return kCancelDeviceError;
    }
    return kCancelRunning;
}

void CICCard::setRegistrationSite(RegistrationSite registration) {
    site() = std::move(registration);
}

const RegistrationSite& CICCard::getRegistrationSite() {
    return site();
}

std::string CICCard::makeRegistrationAddress(const std::string& accessCode, std::uint16_t id) {
    return Sys::Device::MakeRegistrationAddress(site().host, accessCode, id);
}

int CICCard::waitSendURL(const std::string& accessCode, std::uint16_t id) {
    if (isIcCardDisabled()) {
        Sys::Printf(kLogErrorT, "CICCard::waitSendURL() ICCard status is disable\n");
        return 0;
    }
    if (!IcCard::SendUrl(kChannel, makeRegistrationAddress(accessCode, id), site().title, &m_Response,
                         kTouchWaitSeconds, 0)) {
        Sys::Printf(kLogErrorT, "CICCard::waitSendURL() ICCard failed SendUrl()\n");
        return 0;
    }
    return 1;
}

std::string CICCard::getCardChipId() const {
    Sys::Printf(kLogInfoT, "CICCard card_chip_id [%s]\n", maskForLog(m_Response.chipId).c_str());
    return m_Response.chipId;
}

std::string CICCard::getAccessCode() const {
    Sys::Printf(kLogInfoT, "CICCard access_code [%s]\n", maskForLog(m_Response.accessCode).c_str());
    return m_Response.accessCode;
}

std::int32_t CICCard::getIdType() const {
    Sys::Printf(kLogInfoT, "CICCard id_type [%x]\n", m_Response.cardType);
    return m_Response.cardType;
}

std::uint16_t CICCard::getTypeCode() const {
    Sys::Printf(kLogInfoT, "CICCard type_code [%x]\n", m_Response.typeCode);
    return m_Response.typeCode;
}

bool CICCard::hasPlayerIdentity() const {
    // The chip id is written from the card's 16-byte id, always in 32 hex digits; a phone is known by it alone.
    constexpr std::size_t kAccessCodeDigits = 20;
    const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
    const std::string& accessCode = m_Response.accessCode;
    return isMobile() || (accessCode.size() == kAccessCodeDigits && std::ranges::all_of(accessCode, isDigit));
}

bool CICCard::isMobile() const {
    return getIdType() == kIdTypePhone;
}

bool CICCard::isIdType200() const {
    return getIdType() == kIdType200;
}

bool CICCard::isReaderBusy() const {
    return IcCard::IsBusy(kChannel);
}

bool CICCard::cancel() {
    return IcCard::Cancel(kChannel);
}

bool CICCard::resetLed() {
    return IcCard::ReqLed(kChannel, IcCard::kLedOff);
}

int CICCard::fetchResponse() {
    const int result = IcCard::GetResult(kChannel);
    if (result == IcCard::kOk) {
        copyResponse();
    }
    return result;
}

void CICCard::clear() {
    clearResponse();
    m_niCancelSt = kCancelIdle;
}

bool CICCard::hasResultCode(int code) const {
    return std::find(std::begin(kReadFailures), std::end(kReadFailures), code) != std::end(kReadFailures);
}

int CICCardVender::isBusy(bool& busy) {
    if (isVenderDisabled()) {
        Sys::Printf(kLogErrorT, "CICCardVender::isBusy() CardVender status is disable\n");
        return kVenderNotDone;
    }
    if (CardVender::IsError()) {
        Sys::Printf(kLogErrorT, "CICCardVender::isBusy() Sys::Device::CardVender::IsError() returned true\n");
        return kVenderDeviceError;
    }
    busy = CardVender::IsBusy();
    return kVenderOk;
}

int CICCardVender::getStatus() {
    const std::uint8_t bits = CardVender::GetStatusBits();
    if (CardVender::IsError()) {
        Sys::Printf(kLogErrorT, "CICCardVender::getStatus() failed Sys::Device::CardVender::IsError()\n");
        return kVenderDeviceError;
    }
    return (bits & kStackerCards) != 0 ? kVenderOk : kVenderNotDone;
}

int CICCardVender::requestStatus() {
    bool busy = false;
    if (isBusy(busy) != kVenderOk) {
        return kVenderNotDone;
    }
    const bool started = CardVender::GetStatus();
    if (CardVender::IsError()) {
        Sys::Printf(kLogErrorT, "CICCardVender::isBusy() Sys::Device::CardVender::IsError() returned true\n");
        return kVenderDeviceError;
    }
    if (!started) {
        Sys::Printf(kLogErrorT, "CICCardVender::getStatus() failed Sys::Device::CardVender::GetStatus()\n");
        return kVenderNotDone;
    }
    return kVenderOk;
}

int CICCardVender::eject() {
    const bool started = CardVender::Eject();
    if (CardVender::IsError()) {
        Sys::Printf(kLogErrorT, "CICCardVender::isBusy() Sys::Device::CardVender::IsError() returned true\n");
        return kVenderDeviceError;
    }
    if (!started) {
        Sys::Printf(kLogErrorT, "CICCardVender::eject() failed Sys::Device::CardVender::Eject()\n");
        return kVenderNotDone;
    }
    return kVenderOk;
}

}  // namespace tlayout
