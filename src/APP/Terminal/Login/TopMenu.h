// The top menu of a visit: car select, team, new car and take-over, the second card and the campaign, and the finish.
// What the player may use of them follows the content level, the campaigns and the closing dates; the page counts its
// operations once a visit each and sends the campaign's status request before the campaign module takes over.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// kPageTopMenu of the login module.
class CC051_4 final : public CPageBase {
public:
    enum ButtonId : int { kCarSelect = 1, kTeam = 2, kNewCar = 3, kSecondCard = 4, kCampaign = 5 };
    /// The menu layouts: 0 "SELECTOR00", 1 "SELECTOR01", 2 and 3 "SELECTOR02_01", 4 "SELECTOR02_00".
    enum FlashType : int { kPlain = 0, kTeamCampaign = 1, kTeamCampaignOver = 2, kCarCampaign = 3, kNoCampaign = 4 };
    /// Button states that the menu's movie knows beside 0 (usable), 1 (dimmed) and 2 (hidden).
    enum ButtonState : int { kFull = 6, kTeamUnopened = 8, kClosed = 10 };

    CC051_4(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

    int getFlashType() const { return m_niFlashType; }
    std::uint32_t getCarTypeOfCampaign() const { return m_carTypeOfCampaign; }
    /// The menu's button states, as the player's data, the levels and the dates give them now.
    std::string makeButtonStates();
    /// How many of the player's cars, in the visit's order, are of that model.
    int check_carget_num(std::uint32_t model) const;

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_menu = widgetAt<CTLayoutSelectEventInOut>(2);

    int selectLayoutName() override;
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    void settleCampaignCar();
    /// Counts the item of the terminal's operations at the first press in the visit.
    void countOnce(NumberKey key, std::int16_t item);
    void writeCampaignTexts();
    void writeCloseDays();

    int m_niFlashType = kPlain;
    std::uint32_t m_carTypeOfCampaign = 0;  ///< The car campaign's model; 0 until a level gives one.
};

}  // namespace tlayout
