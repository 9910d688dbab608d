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

/// kPageOldCardCheck: a notice over the read page; after its second it takes the card's bytes and checks them.
class CC071_3_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The card's name as the take-over names the car: no ideographic spaces at its end, the long vowel mark as a
    /// full-width hyphen.
    static std::string makeCarName(const std::string& cardName);

private:
    CNoticePH& m_notice = widgetAt<CNoticePH>(0);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void chkMCardData();
};

/// kPageSuccessionConfirm: the confirmation. Its first button asks the server to prepare the take-over, its second
/// quits and has the card ejected, its third opens the guide.
class CC071_6_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The request of this player's take-over of the card in the image buffer, under the stored car name.
    void makeRequest(k529::protobuf::PrepareCarSuccessionRequest& request);

private:
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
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
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
};

}  // namespace tlayout
