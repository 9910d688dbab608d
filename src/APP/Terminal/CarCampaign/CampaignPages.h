// The pages of the car campaign: its top, period and entry; the pieces with and without lotteries left and the
// scratch lottery; the piece won, the whole set and the colour on the turning car; the name; the new car's two
// windows; and the two end windows that no row reaches. Each page ends with an event of the compiled numbering, which
// the campaign's module turns into the next page. Main thread only.
//
// The campaign car lives in the terminal's shared record and is shown as menu car 10; "createcar_C181" tells the next
// page that its picture is built. At content stage 0 there is no campaign car: no picture is built, no car is
// created, and the campaign's top goes back to the top menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "APP/Terminal/CarCampaign/Colours.h"
#include "APP/Terminal/CarCampaign/Lottery.h"
#include "APP/Terminal/Framework/MessageNames.h"
#include "APP/Terminal/Framework/NameEntry.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// Whom the campaign's requests name: the login's player, or, for a card registered in this visit (whose login
/// answer has no user), the registration's.
struct CampaignPlayer {
    std::uint32_t userId = 0;
    std::uint32_t quilcardAmId = 0;  ///< Fixes where a set's last piece lies.
    std::string accessCode;
};
CampaignPlayer campaignPlayer(const k529::protobuf::LoadUserResponse& loadUser,
                              const k529::protobuf::CreateUserResponse& createUser);

/// The campaign car of a content stage: the guest's name, the stage's maker and model, no parts, a new car's class
/// and the colour given. Stage 0 has none and leaves the car as it is.
void fillCampaignCar(k529::protobuf::Car& car, int stage, std::uint32_t defaultColour);

/// What the campaign's pages share: the campaign car's picture, the header's title by the stage, the requests.
class CCampaignPage : public CPageBase {
public:
    CCampaignPage(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

protected:
    int stage() const;
    k529::protobuf::Car& campaignCar();
    const k529::protobuf::LoadCarCampaignInfoResponse& progress() const;
    CampaignPlayer player() const;

    /// "set_bg" 5.
    void showCampaignBackground();
    /// Makes menu car 10 from `car`.
    void makeCarPicture(const k529::protobuf::Car& car);
    /// Fills the campaign car by the stage with "def_carcolor_C181" and makes its picture, once per "createcar_C181".
    /// True once the picture is ready (at once at stage 0, which has none); each call until then waits a frame.
    bool waitCampaignCar();
    /// Puts the picture into `image` of `layout`, from `frame` of `motion`. Nothing at stage 0.
    void showCarPicture(CTLayoutBasic& layout, const char* image, int frame, int motion);
    /// The same at every stage: the made car's papers picture whatever car the campaign car holds.
    void showAnyCarPicture(CTLayoutBasic& layout, const char* image, int frame, int motion);
    /// "camp_car_type00" of `layout` and the header's title: 23 at stage 2; 21 at stage 1, or 22 when
    /// `readWeeks` and the layout's "camp_syuukai_cnt00" reads 1.
    void showCampaignTitle(CTLayoutBasic* layout, bool readWeeks);
    void setHeaderTitle(int title);
    /// The header countdown's remaining time in frames.
    int countdownFrames() const;
    /// "timeReset_C181" to "hcount".
    void restoreSavedCountdown();
    /// Erases the flag `key` where it is set.
    void forget(NumberKey key);
    /// Button 1 of `layout` pressed at the end of the countdown, unless the header holds it.
    int pressAtUnpausedCountdown(int reason, CTLayoutSelectEventInOut& layout);

    void sendLoadCampaign();

    /// Every campaign page stands on the campaign's background; a page with more to do when it opens shows it too.
    void onInitImpl() override { showCampaignBackground(); }
    /// A still picture is rendered again for its first frames: the car made anew for it may not be in the menu
    /// scene at the first render.
    void onPreCtrl() override;

private:
    int m_niStillRenders = 0;  ///< Frames left in which the picture is rendered again.
    int m_niStillMotion = 0;
};

/// kPageCarCampaignMain: the campaign's top with the campaign car; its back leads to the top menu or, for a player in
/// the campaign, to his pieces.
class CC181_1_0 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
};

/// kPageCarCampaignLottery: the scratch lottery. A pick is saved before it is revealed; the page comes back from the
/// save with its draw and shows the result, then leads to the piece or reloads the campaign.
class CC181_4 final : public CCampaignPage {
public:
    enum Sequence : int { State_Wait = 0, State_Judge = 1, State_Out = 2 };

    using CCampaignPage::CCampaignPage;

    int getSequence() const { return m_niSequence; }
    int getPicked() const { return m_niPicked; }
    const campaign::Fields& getFields() const { return m_fields; }
    std::uint32_t getOpenBits() const { return m_uiOpenBits; }
    bool isWon() const { return m_bWon != 0; }
    /// The random source of the prize's place, for tests.
    void setDraw(campaign::Draw draw) { m_draw = std::move(draw); }

private:
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    void showScratch(campaign::ScratchDisplay display);
    bool isFinalWin() const { return m_bFinalPiece != 0 && m_bWon != 0; }

    int m_niSequence = State_Wait;
    int m_niPicked = -1;
    std::uint32_t m_uiOpenBits = 0;
    campaign::Fields m_fields{-1, -1, -1, -1, -1, -1};
    int m_bWon = 0;
    int m_bFinalPiece = 0;
    campaign::Draw m_draw = campaign::DrawFromSystem;
};

/// kPageCarCampaignPieces: the piece won joins the others; a whole set leads on, else the campaign reloads.
class CC181_5 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void goOn();

    std::uint32_t m_uiHeldBits = 0;
    std::uint32_t m_uiNewBits = 0;
};

/// kPageCarCampaignComplete: the whole set; the player's lock is kept for three minutes more, for the colour and the
/// name.
class CC181_6 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void goOn();
};

/// kPageCarCampaignColour: the campaign car's colour on the turning car.
class CC181_7 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

    const std::vector<campaign::ColourEntry>& getColours() const { return m_vecColours; }
    int getSelectedColour() const { return m_niSelected; }

private:
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onPreCtrl() override;
    void readColours();
    void showColourName();

    std::vector<campaign::ColourEntry> m_vecColours;
    int m_niSelected = 1;  ///< The button, from 1.
    int m_niPicture = 0;   ///< 2 for the frame after a new picture became ready.
};

/// kPageCarCampaignName: the campaign car's name on the keyboard, judged by the word filter; then the car is created.
class CC181_9 final : public CCampaignPage {
public:
    CC181_9(const PageClassRow& row, CLocalShared& shared);

    CNameEntry& nameEntry() { return m_name; }
    void setInputName(const std::string& list) { m_name.setInputName(list); }

private:
    CTLayoutSelectEventInOut& m_keyboard = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onReleaseImpl() override;
    void onPressImpl() override;
    void onTermImpl() override;
    void onPreCtrl() override;
    int onPrev() override;
    void fillCreationRecord();
    void sendCreateCar();

    CNameEntry m_name;
};

/// The page of a campaign class; none for the others.
std::unique_ptr<IPage> MakeCarCampaignPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
