// The pages of a login: the card touch, the notice that the terminal cannot be used, the window that waits for the
// player's data and team, and the notices of a refused login. The second-card lookup uses the window and the notices
// too. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Login/ReaderSteps.h"

namespace tlayout {

struct ResResult;

/// kPageCardTouch: waits for a card or a phone and sends the player's LoadUser.
class CC051_2 final : public CPageBase {
public:
    CC051_2(const PageClassRow& row, CLocalShared& shared);

    enum TouchResult : int { kRead = 0, kUnsupported = 1, kNotRead = 2, kComButton = 3, kSelector = 4 };

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    /// False when the page froze.
    bool judgeTouch();
    void finish();

    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(2);

    CReaderSteps m_steps;
    int m_niResult = kNotRead;
};

/// kPageUnavailable: the terminal cannot be used; its button, or the countdown, ends the UI.
class CC051_2_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_notice = widgetAt<CTLayoutSelectEventInOut>(3);
};

/// kPageLogin: shows itself for at least a second, then reads the login's answers and sends what follows them.
class CC051_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The models whose logos the player's cars may show.
    static constexpr int kLogoModels = 184;

    void setTransEventIdxAtRPCT051();
    void setTransEventIdxAtRPCT141();
    /// False when it ended the page.
    bool setTransEventIdxAtRPCT052();
    void setTransEventIdxAtRPCT127();
    void setTransEventIdxAtRPCT142();

private:
    enum Step : int {
        kShow = 0,
        kPoll = 1,
        kSendGrant = 2,
        kWaitGrant = 3,
        kUnlock = 4,
        kCarList = 5,
        kWaitLogos = 6,
        kDone = 7,
        kSendTeam = 8,
        kWaitTeam = 9,
        kAskGrant = 10,  ///< The grant's answer was lost: the friend's card is looked up to see what the server did.
        kWaitAskGrant = 11,
    };

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void poll();
    /// A lookup's answer that names neither the card nor its user: the error exit, logged unless the request or the
    /// server failed.
    void endWithError(const char* rule, const ResResult& result);
    void retryMark();
    /// The lookup after a lost grant: the friend's user holds the right now only if the grant was applied.
    void finishAskGrant();

    int m_niStep = kPoll;
    CNoticePH& m_notice = widgetAt<CNoticePH>(0);
};

/// kPageInvalidCard to kPageCreateUserRefused: why a login did not go on; kPageAddressReaderFailed: why the
/// registration address did not reach the phone. One button; the countdown presses it, and the press then ends the
/// visit.
class CLoginNotice final : public CPageBase {
public:
    enum Kind : int {
        kBanned = 14,
        kLocked = 15,
        kNotRead = 16,
        kUnsupported = 17,
        kCreateLocked = 18,
        kAddressRefused = 29,
    };

    CLoginNotice(const PageClassRow& row, CLocalShared& shared, Kind kind);

    /// The minutes that the lock notice shows for a lock that ends `secondsLeft` from now.
    static int lockMinutes(std::int64_t secondsLeft);

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CNoticeEvent& m_window = widgetAt<CNoticeEvent>(0);

    Kind m_eKind;
    NumberKey m_timeoutKey;
};

/// The team notice of the day from which teams are suspended: its OK goes back to the menu, its finish leaves the
/// visit, and the countdown finishes.
class CC051_11 final : public CPageBase {
public:
    CC051_11(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);
};

}  // namespace tlayout
