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

/// kPageTeamCarSelect.
class CC121_9_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// The position in the car order of the car of that id, or -1.
    static int findCarOrderPos(const CTab& cars, std::uint32_t carId);

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    int onPrev() override;
    /// Shows the tab of the team car and marks it; the first entry from the members' list only.
    void positionTab();

    CTab& m_cars = widgetAt<CTab>(kCars);

    static constexpr std::size_t kCars = 0;
    static constexpr std::size_t kBar = 1;

    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);
};

/// kPageTeamCarPopup.
class CC121_9_2 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    int isPicturePending() const { return m_bPicturePending; }

private:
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

    CTLayoutSelectEventInOut& m_popup = widgetAt<CTLayoutSelectEventInOut>(kPopup);
};

/// kPageTeamCarChosen.
class CC121_9_3 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kWindow = 0;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);
};

}  // namespace tlayout
