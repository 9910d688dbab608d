// The car list of the terminal: the player's cars in pages of 25, each page five tabs of five cars, every car with its
// rendered picture, its maker logo and its data. The cars are the login answer's, in the visit's car order; the widget
// writes one "btn_states" text for the page arrows, the tabs and the car buttons of what the movie shows:
//
//     1, 2          previous and next page: 2 (hidden) on the first or the last page, else 0
//     100 to 104    the page's tabs: 3 the current one, 4 one with cars, 2 one without
//     1000 to 1004  the tab's cars: "id:D:c0:c1:0:H" (D 0 with the picture rendered, 7 before; c0 c1 the class
//                   digits; H the competition: 0 not taken part, 2 won, 1 anything else), 1 for an empty slot
//     1005 to 1009  each car's detail button: 2 for an empty slot, for the list's first car and for a player with
//                   fewer than two cars
//
// Pages and tabs count from 1. The page and tab shown are the movie's own ("getCurPageNum", "getCurTabNum"), and
// every position read back from it is checked against the car order. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Terminal/Framework/MessageNames.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

class CLocalShared;
class CPageValueStore;
struct SelectedCar;

class CTab : public CTLayoutSelectEventInOut {
public:
    static constexpr int kCarsPerTab = 5;
    static constexpr int kTabsPerPage = 5;
    static constexpr int kCarsPerPage = kCarsPerTab * kTabsPerPage;
    static constexpr std::uint16_t kPrevPageId = 1;
    static constexpr std::uint16_t kNextPageId = 2;
    static constexpr std::uint16_t kFirstTabId = 100;
    static constexpr std::uint16_t kFirstCarId = 1000;
    static constexpr std::uint16_t kFirstDetailId = 1005;

    /// Values of "start_move".
    enum MoveCue : int { kMoveStart = 1, kMoveEnd = 2, kMoveToFront = 3 };

    CTab(std::string_view layout, CLocalShared& shared);

    int getCurPageNum();
    int getCurTabNum();
    void setCurPageNumAndTabNum(std::uint16_t page, std::uint16_t tab);

    static int getTopIndex(int page, int tab) { return kCarsPerPage * (page - 1) + kCarsPerTab * (tab - 1); }
    /// Of the listed cars in the car order (positions naming no car of the answer are not counted).
    int getCarCount() const;
    int getPageCount() const;
    /// The car at a position of the car order; null for a position beyond it.
    const k529::protobuf::Car* getCarAt(int position) const;
    /// The car of a button of the tab that the movie shows: slot (button - base). None for a slot without a car.
    std::optional<std::uint32_t> getCarIdAt(std::uint16_t button, std::uint16_t base);

    /// The button states of the tabs and the five car slots, with the slots' pictures and logos put in.
    std::string moveTab(std::uint16_t page, std::uint16_t tab);
    void applyMoveTab(std::uint16_t page, std::uint16_t tab);
    /// The tab labels and every button state of what the movie shows.
    void refresh();
    std::string makeTabBtnStates(int page, int currentTab) const;
    std::string makePageBtnStates(int page) const;
    void setTabTexts(int page);
    /// Asks for the pictures of the shown tab's cars and puts in those already rendered.
    void updateCarPictures();

    /// Starts the move animation; true when the chosen car stands beyond the first five of the order.
    bool startMove();
    /// Puts the chosen car first in the car order and clears the chosen flag; a car not in the list changes nothing.
    void moveSelectedCarToFront();
    void startMoveToFront();
    /// Once the movie reports its move over, the reorder; then the end cue.
    void endMove();
    void initTeamTop(int page, int tab, int button, bool animate);

    std::uint16_t getCurrentTab() const { return m_usCurrentTab; }

private:
    const k529::protobuf::LoadUserResponse& cars() const;
    /// The index in the answer's cars of the car with that id, or -1.
    int findCarIndex(std::uint32_t carId) const;

    std::uint16_t m_usCurrentTab = 1;
    CLocalShared& m_rShared;
    std::vector<std::uint16_t>& m_rCarOrder;
    SelectedCar& m_rSelectedCar;
    CPageValueStore& m_rStore;
};

}  // namespace tlayout
