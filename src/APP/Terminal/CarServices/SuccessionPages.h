// The pages of the take-over of a car from a magnetic card of the previous title: the first page, which starts the
// card's read or opens the guide, and the guide's two windows, which return to the page that opened them; the card's
// read and its check, the notices of a card that cannot be used, the card accepted, the confirmation that asks the
// server to prepare the take-over, and the closing notice of the cars the player may still own. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Terminal/Framework/MessageNames.h"
#include "APP/Terminal/Framework/NameEntry.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// The background of the take-over's pages.
inline constexpr int kSuccessionBackground = 4;

/// kPageNewCarEntry, kPageNewCarHelp and kPageNewCarHelpMore: a window of two buttons over the common buttons and the
/// header.
class CC071_1 final : public CPageBase {
public:
    enum class Role { First, Guide, GuideEnd };

    CC071_1(const PageClassRow& row, CLocalShared& shared, Role role) : CPageBase(row, shared), m_eRole(role) {}

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    Role m_eRole;
};

/// kPageOldCardRead: asks for the card and reads it; back or finish give up the read while no card is in the reader.
class CC071_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    enum LocalSt : int {
        kStopped = 0,  ///< After a device error: the page is frozen.
        LocalStWaitRead = 1,
        kReadSent = 2,  ///< Until the reader has nothing pending.
        LocalStWaitReadFinish = 3,
        LocalStWaitCancel = 4,
        LocalStWaitCancelFinish = 5,
        LocalStNextTran = 6,
        kLookForCard = 7,  ///< Back was asked, and the cancel failed.
        kEjecting = 8,
    };
    enum Exit : int { kNoExit = 0, kExitRead = 1, kExitBack = 2, kExitFinish = 3 };

    int getLocalState() const { return m_niLocalSt; }

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    void doMCardProcChgSt();
    void doCancel();
    void stop();
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(2);

    int m_niLocalSt = LocalStWaitRead;
    int m_niExit = kNoExit;
    bool m_bTimeoutArmed = true;
};

/// kPageOldCardCheck: a notice over the read page; after its second it takes the card's bytes and checks them.
class CC071_3_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The card's name as the take-over names the car: no ideographic spaces at its end, the long vowel mark as a
    /// full-width hyphen.
    static std::string makeCarName(const std::string& cardName);

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void chkMCardData();

    CNoticePH& m_notice = widgetAt<CNoticePH>(0);
};

/// kPageOldCardUnusable and kPageNewCarEnd: the card cannot be used. kPageOldCardUnusable counts the attempts and has a
/// card in the reader ejected for the next; kPageNewCarEnd ends the attempt.
class CC071_4 final : public CPageBase {
public:
    CC071_4(const PageClassRow& row, CLocalShared& shared, bool last) : CPageBase(row, shared), m_bLast(last) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CNoticeEvent& m_notice = widgetAt<CNoticeEvent>(0);

    bool m_bLast;
};

/// kPageSuccessionNotice: the card is accepted; on to the car's name, or the guide.
class CC071_6_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// Calls of onWait before the page comes in.
    static constexpr std::uint16_t kWaitCalls = 5;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    std::uint16_t m_usWait = 0;
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(1);
};

/// kPageSuccessionConfirm: the confirmation. Its first button asks the server to prepare the take-over, its second
/// quits and has the card ejected, its third opens the guide.
class CC071_6_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The request of this player's take-over of the card in the image buffer, under the stored car name.
    void makeRequest(k529::protobuf::PrepareCarSuccessionRequest& request);

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(2);
};

/// kPageCarNameEntry: the car's name, at most five characters on the keyboard, beside the car turning; the word filter
/// judges it, and an empty name becomes ＧＵＥＳＴ. Every visit restores the keyboard from the stored name.
class CC071_8 final : public CPageBase {
public:
    CC071_8(const PageClassRow& row, CLocalShared& shared);

    /// The header's seconds that the first visit tops the countdown up to, in frames.
    static constexpr std::uint16_t kFirstVisitCountdown = 5940;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPreCtrl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onReleaseImpl() override;
    int onPrev() override;
    void onTermImpl() override { m_name.stop(); }

    CTLayoutSelectEventInOut& m_keyboard = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(2);

    CNameEntry m_name;
};

/// kPageMakerChoice: the car of a card below code 15, whose dress-up the take-over clears, with one of three logo
/// variants; on to its name, or the guide.
class CC071_7_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The logo variant of a converted display model: 0 for 71, 1 for 70, 2 for any other.
    static int logoVariantOf(std::uint32_t visualModel);

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPreCtrl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    std::uint16_t m_usWait = 0;
    int m_niStillRenders = 0;  ///< Frames left in which the picture is rendered again.
};

/// kPageSuccessionPlayerInfo and kPageSuccessionCarInfo: the result windows of a completed take-over, the player's and
/// then the car's, each with the new car and leaving by its own time.
class CC071_9 final : public CPageBase {
public:
    CC071_9(const PageClassRow& row, CLocalShared& shared, bool carWindow)
        : CPageBase(row, shared), m_bCarWindow(carWindow) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPreCtrl() override;
    int onCtrlImpl(int reason) override;

    bool m_bCarWindow;
    int m_niStillRenders = 0;  ///< Frames left in which the picture is rendered again.
    CTLayoutBasic& m_window = widgetAt(0);
};

/// Frames in which a still picture of a car just made is rendered again: the car may not be in the menu scene yet at
/// the first render.
inline constexpr int kStillRenderFrames = 60;

/// kPageNewCarCampaignInfo: the closing notice, with the cars the player may still own.
class CC071_10 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// 99 less the cars owned as the visit began, and less one for a reserved campaign car; never below 0.
    static int remainingCars(const CLocalShared& shared);

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);
};

}  // namespace tlayout
