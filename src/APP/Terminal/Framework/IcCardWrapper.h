// The terminal's side of the IC card reader and of the card vendor unit: each operation starts a request or reads a
// state on reader channel 0 and folds the device's enable and error states into a small number. The two classes fold
// differently, and their callers rely on it:
//
//     CICCard::isBusy, getResult, waitTouch     0 ok, 1 disabled, 2 device error
//     CICCardVender::isBusy                     1 ok, 2 disabled, 0 device error
//
// The reader's card is kept until the next touch, so that the request builders can read it at any later time. The
// chip id and the access code identify a player: logs show them masked. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Device/Wire/IcCardResponse.h"

namespace tlayout {

/// What CICCard::getTouchedResult answers.
enum TouchedResult : int { kTouchDeviceError = 0, kTouchUnsupported = 1, kTouchNotRead = 2, kTouchRead = 3 };
/// What CICCard::doCancel answers.
enum CancelResult : int { kCancelDone = 0, kCancelRunning = 1, kCancelDeviceError = 2 };
/// The status answers of CICCard.
enum IcStatus : int { kIcOk = 0, kIcDisabled = 1, kIcDeviceError = 2 };
/// The answers of CICCardVender::isBusy, eject and requestStatus, and of getStatus (1 cards left, 2 none).
enum VenderStatus : int { kVenderDeviceError = 0, kVenderOk = 1, kVenderNotDone = 2 };

/// The registration page that the terminal pushes to a phone: the site settings "registration.host" and
/// "registration.title".
struct RegistrationSite {
    std::string host;   ///< Of the address "https://HOST/regq.html?id=006&ac=CODE"; empty, nothing can be pushed.
    std::string title;  ///< Shown on the phone with it, in Shift-JIS.
};

class CICCard {
public:
    static constexpr int kTouchWaitSeconds = 300;
    static constexpr std::int32_t kIdTypePhone = Sys::Device::IcCardResponse::kPhone;
    static constexpr std::int32_t kIdType200 = Sys::Device::IcCardResponse::kCardType2;

    CICCard();

    int isBusy(bool& busy);
    int getResult(int& result);
    /// Copies the card when the reader's result is 0. Tests no enable state.
    int getResponse(int& result);
    /// Starts a touch wait of `seconds`; `started` 1 when it began.
    int waitTouch(int& started, int seconds = kTouchWaitSeconds);
    /// The same without the error tests: 1 when the wait began.
    int startWaitTouch();
    /// A TouchedResult.
    int getTouchedResult();
    /// A CancelResult; called once a frame until it answers something else than kCancelRunning.
    int doCancel();
    /// 1 when the reader began to push the registration address to the phone.
    int waitSendURL(const std::string& accessCode, std::uint16_t id);

    /// But for a phone, the card's access code is 20 decimal digits.
    bool hasPlayerIdentity() const;
    std::string getCardChipId() const;
    std::string getAccessCode() const;
    std::int32_t getIdType() const;
    std::uint16_t getTypeCode() const;
    std::uint8_t getRegionCode() const { return m_Response.regionCode; }
    bool isMobile() const;
    bool isIdType200() const;
    const Sys::Device::IcCardResponse& getResponseData() const { return m_Response; }

    // Plain device calls, without enable or error tests.
    bool isReaderBusy() const;
    bool cancel();
    bool resetLed();
    /// The reader's result; copies the card when it is 0.
    int fetchResponse();

    void clearResponse() { m_Response = {}; }
    void clear();
    /// Whether the code is one of the reader's read failures.
    bool hasResultCode(int code) const;

    /// The address and title for waitSendURL; a setting of the site.
    static void setRegistrationSite(RegistrationSite site);
    static const RegistrationSite& getRegistrationSite();
    /// "https://HOST/regq.html?id=006&ac=CODE", the code percent-encoded.
    static std::string makeRegistrationAddress(const std::string& accessCode, std::uint16_t id);

private:
    enum CancelStep : int { kCancelIdle = 0, kCancelSent = 1, kLedResetSent = 2 };

    void copyResponse();

    int m_niCancelSt = kCancelIdle;
    Sys::Device::IcCardResponse m_Response;
};

class CICCardVender {
public:
    int isBusy(bool& busy);
    /// 1 cards are left in the stacker, 2 none, 0 device error.
    int getStatus();
    int requestStatus();
    int eject();
};

/// The reader is disabled: the operator does not use it.
bool isIcCardDisabled();
/// "1234…" with all but the first four characters hidden, for the logs.
std::string maskForLog(const std::string& secret);

}  // namespace tlayout
