// The choice of the car that stands for the player in his team: his cars in pages of five tabs with the team car
// marked (kPageTeamCarSelect), a touched car's detail whose OK makes it the team car (kPageTeamCarPopup), and the
// window that confirms it (108). Nothing is sent: the choice goes to the server with the visit's result. Main thread
// only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/Tab.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// Where a position of the car order stands in the car tab: pages and tabs from 1, the slot's button.
struct TeamCarPlace {
    int page = 1;
    int tab = 1;
    int button = 1000;
};
TeamCarPlace teamCarPlaceOf(int position);

/// kPageTeamCarPopup.
class CC121_9_2 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    int isPicturePending() const { return m_bPicturePending; }

private:
    CTLayoutSelectEventInOut& m_popup = widgetAt<CTLayoutSelectEventInOut>(kPopup);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    /// The touched car's texts, picture and class; answers whether it is one of the player's cars.
    bool showCar();
    /// The car tab of kPageTeamCarSelect, kept under the popup; null without it.
    CTab* handedCars();

    static constexpr std::size_t kPopup = 0;

    int m_bPicturePending = 1;
};

}  // namespace tlayout
