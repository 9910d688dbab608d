// The pages of the top menu's car services: the car select, where the player picks a car from the car list, the car
// detail popup over it, which can bring a car to the front of the list, and the car menu of the loaded car, whose
// buttons lead to the dress-up, the player data and the ghost competition. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Terminal/Framework/MessageNames.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/Tab.h"

namespace tlayout {

/// kPageCarSelect: the car list. A car loads that car (T054) for the car menu, a detail button opens the popup, the
/// arrows page; coming back with a chosen car, the list first moves it to the front.
class CC051_5 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The steps of bringing the chosen car to the front, one a frame.
    enum MoveState : int { kMoveNone = 0, kMoveStart = 1, kMoveEnd = 2, kMoveToFront = 3 };

    int getMoveState() const { return m_niMoveState; }
    CTab& carList() { return m_carList; }

private:
    CTab& m_carList = widgetAt<CTab>(0);
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    int onPrev() override;
    /// Keeps the list's page and tab for the next visit of the page, unless they are the first.
    void saveCurPageAndTab();

    int m_niMoveState = kMoveNone;
};

/// kPageCarDetail: a car's picture, logo, data and class over the car list; button 1 brings it to the front, 2 closes.
class CC051_5_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The chosen car's place in the car order, or -1.
    int findListPosition() const;

private:
    CTLayoutSelectEventInOut& m_popup = widgetAt<CTLayoutSelectEventInOut>(0);

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    /// Writes the popup's button states: its picture's state and the car's class.
    void showCar();
    /// 0 with the car list's picture in place, 7 while it is not rendered.
    int setCarPicture(std::uint32_t carId);
};

/// kPageCarMenu: the loaded car turning, its logo and data, the ghost competition's popup, and the doors to the car's
/// services.
class CC051_6 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The button state of the dress-up: 0 open, 1 locked (nothing to dress up with yet), 2 not for this car.
    static int dressUpState(const k529::protobuf::LoadCarResponse& car, bool specialCar);
    /// The popup's state of "whole_1st_popup00", and the days that its text shows ("" for none); -1 writes nothing.
    struct Popup {
        int state = -1;
        std::string days;
    };
    static Popup competitionPopup();
    void setCompetitionPopup(const std::string& key);

private:
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_carMenu = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    int onPrev() override;
    void countOnce(NumberKey key, std::int16_t item);
};

}  // namespace tlayout
