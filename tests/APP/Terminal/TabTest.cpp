// The car list's button states over lists of every size, and the car order's move to the front.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/Tab.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

/// Button id to the state fields after it ("7:0:0:0:1" for a car slot).
std::map<int, std::string> States(const std::string& text) {
    // Splits at commas, then at the first colon of each item, so a state keeps its own colons:
    // "5:7:0:0:0:1" becomes states[5] = "7:0:0:0:1". An item that doesn't start with a number
    // makes std::stoi throw and fails the test, and a repeated id keeps its last state.
    std::map<int, std::string> states;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t colon = item.find(':');
        states[std::stoi(item.substr(0, colon))] = item.substr(colon + 1);
    }
    return states;
}

class TabTest : public ::testing::Test {
public:
    // The members are built before this body, so the tab exists before GameInfo is initialized.
    TabTest() { Mode::GameInfo::Initialize(); }
    ~TabTest() override {
        // The shared data is one object that outlives the fixture, so what a test put there has to
        // be cleared for the next one.
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    /// A player with `count` cars, ids 101 on, listed in their order.
    void GiveCars(int count, pb::CarCampaignUserState campaign = pb::CAR_CAMPAIGN_NOT_ACCEPTED) {
        pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.begin().GetResponse();
        // Clearing first lets one test call this several times, as the table of list sizes does.
        user.Clear();
        user.set_car_campaign_user_state(campaign);
        shared.m_vecCarIndex.clear();
        for (int car = 0; car < count; ++car) {
            // Cars and car states are parallel lists, so both get an entry for each car. Index 1,
            // car 102, is the one with a won competition.
            user.add_cars()->set_car_id(101 + car);
            user.add_car_states()->set_competition_state(car == 1 ? pb::COMPETITION_WON
                                                                  : pb::COMPETITION_NOT_PARTICIPATED);
            // The car order holds indexes into the user's cars, not car ids. Here position and
            // index are equal, so position 6 is car 107.
            shared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(car));
        }
        user.set_num_of_owned_cars(count);
    }

    CLocalShared& shared = CLocalShared::Get();
    CTab tab{"C051_05_CARSELECT00", shared};
};

TEST_F(TabTest, PagesTabsAndSlotsFollowTheNumberOfCars) {
    struct Case {
        int cars;
        int page;
        int tab;
        int pages;
        const char* arrows;
        const char* tabs;
        int carsInSlots;    ///< Slots 0 on that hold a car.
        int lastSlotState;  ///< Of an empty fifth slot; 0 when it holds a car.
        pb::CarCampaignUserState campaign = pb::CAR_CAMPAIGN_NOT_ACCEPTED;
    };
    // A page holds 25 cars in five tabs of five. With 96 cars, page 4 tab 5 starts at position 3 *
    // 25 + 4 * 5 = 95, so one slot is filled and the fifth is position 99, whose empty state
    // depends on the campaign. Among the tab buttons, 3 marks the shown tab, 4 another tab with
    // cars and 2 a tab without cars, even when it is the shown one.
    const Case kCases[] = {
        {0, 1, 1, 1, "1:2,2:2", "100:2,101:2,102:2,103:2,104:2", 0, 1},
        {7, 1, 2, 1, "1:2,2:2", "100:4,101:3,102:2,103:2,104:2", 2, 1},
        {25, 1, 5, 1, "1:2,2:2", "100:4,101:4,102:4,103:4,104:3", 5, 0},
        {26, 1, 1, 2, "1:2,2:0", "100:3,101:4,102:4,103:4,104:4", 5, 0},
        {26, 2, 1, 2, "1:0,2:2", "100:3,101:2,102:2,103:2,104:2", 1, 1},
        {96, 4, 5, 4, "1:0,2:2", "100:4,101:4,102:4,103:4,104:3", 1, 2, pb::CAR_CAMPAIGN_ACCEPTED},
        {96, 4, 5, 4, "1:0,2:2", "100:4,101:4,102:4,103:4,104:3", 1, 1},
        {100, 4, 5, 4, "1:0,2:2", "100:4,101:4,102:4,103:4,104:3", 5, 0, pb::CAR_CAMPAIGN_ACCEPTED},
    };
    for (const Case& item : kCases) {
        const std::string what =
            std::to_string(item.cars) + " cars, page " + std::to_string(item.page) + " tab " + std::to_string(item.tab);
        GiveCars(item.cars, item.campaign);
        EXPECT_EQ(tab.getPageCount(), item.pages) << what;
        EXPECT_EQ(tab.makePageBtnStates(item.page), item.arrows) << what;
        const std::string text =
            tab.moveTab(static_cast<std::uint16_t>(item.page), static_cast<std::uint16_t>(item.tab));
        // Only the beginning is compared as text, since the tab buttons come first; the car and
        // detail buttons are looked up by id below.
        EXPECT_EQ(text.substr(0, std::string(item.tabs).size()), item.tabs) << what;
        const std::map<int, std::string> states = States(text);
        const int top = CTab::getTopIndex(item.page, item.tab);
        for (int slot = 0; slot < CTab::kCarsPerTab; ++slot) {
            const std::string& car = states.at(CTab::kFirstCarId + slot);
            const std::string& detail = states.at(CTab::kFirstDetailId + slot);
            if (slot < item.carsInSlots) {
                // No picture is rendered here: 7, and the competition field last.
                EXPECT_EQ(car.substr(0, 2), "7:") << what << " slot " << slot;
                // Position 1 holds the car with the won competition, so its slot ends in 2 and the
                // other cars' slots in 0.
                EXPECT_EQ(car.back(), top + slot == 1 ? '2' : '0') << what << " slot " << slot;
                // The car at position 0 gets the same detail state as an empty slot; the cars
                // behind it get 0.
                EXPECT_EQ(detail, top + slot == 0 || item.cars < 2 ? "2" : "0") << what << " slot " << slot;
            } else {
                // Empty slots before the fifth expect 1 whatever the campaign, so an accepted
                // campaign may change the last slot alone.
                const int expected = slot == CTab::kCarsPerTab - 1 ? item.lastSlotState : 1;
                EXPECT_EQ(car, std::to_string(expected)) << what << " slot " << slot;
                EXPECT_EQ(detail, "2") << what << " slot " << slot;
            }
        }
    }
}

TEST_F(TabTest, TheTabLabelsNameTheRangeOfEachTabWithCars) {
    GiveCars(32);
    // Labels count from one and run on across pages: page 2 begins at 26, its second tab at 31,
    // and its third would begin at 36, beyond the 32 cars.
    tab.setTabTexts(2);
    EXPECT_EQ(shared.m_pageTexts["text_tab00_00"], intToFullWidth(26));
    EXPECT_EQ(shared.m_pageTexts["text_tab00_01"], intToFullWidth(30));
    EXPECT_EQ(shared.m_pageTexts["text_tab01_00"], intToFullWidth(31));
    // Asked with contains, because operator[] would insert the missing key.
    EXPECT_FALSE(shared.m_pageTexts.contains("text_tab02_00"));
}

TEST_F(TabTest, OnlyAPositionOfTheCarOrderNamesACarAndOnlyAListedCarMovesToTheFront) {
    GiveCars(7);
    tab.moveTab(1, 2);
    // The slot is the button id less the first id, and the tab is the one last given to moveTab:
    // 1006 - 1005 = 1, added to tab 2's top 5, is position 6, car 107.
    EXPECT_EQ(tab.getCarIdAt(1006, 1005), 107u);
    EXPECT_EQ(tab.getCarIdAt(1007, 1005), std::nullopt) << "an empty slot";
    EXPECT_EQ(tab.getCarIdAt(1010, 1005), std::nullopt) << "no slot of the tab";
    tab.moveTab(1, 4);
    EXPECT_EQ(tab.getCarIdAt(1005, 1005), std::nullopt) << "a tab beyond the list";

    shared.m_selectedCar = {107, 1};
    EXPECT_TRUE(tab.startMove()) << "position 6";
    tab.moveSelectedCarToFront();
    // The car is taken out and put in front while the others keep their order; a swap with the
    // first would have left 0 at the end.
    EXPECT_EQ(shared.m_vecCarIndex, (std::vector<std::uint16_t>{6, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shared.m_selectedCar.chosen, 0);

    shared.m_selectedCar = {107, 1};
    EXPECT_FALSE(tab.startMove()) << "already first";
    // Called although startMove refused: the order stays, and the choice is still reset to 0.
    tab.moveSelectedCarToFront();
    EXPECT_EQ(shared.m_vecCarIndex, (std::vector<std::uint16_t>{6, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shared.m_selectedCar.chosen, 0);

    shared.m_selectedCar = {999, 1};
    EXPECT_FALSE(tab.startMove());
    tab.moveSelectedCarToFront();
    EXPECT_EQ(shared.m_vecCarIndex, (std::vector<std::uint16_t>{6, 0, 1, 2, 3, 4, 5})) << "a car not in the list";
}

TEST_F(TabTest, TheCarListIsAskedOnlyForTheShownTabsCarsAndAnEmptyTabAsksForNone) {
    ASSERT_EQ(Game::CarListManager::Initialize(), 1);
    Game::CarListManager::MenuCarEntry* request = Game::CarListManager::GetRequest(Game::CarListManager::kNowTab);
    ASSERT_NE(request, nullptr);
    // The movie shows page 1, tab 1 here.
    GiveCars(2);
    tab.updateCarPictures();
    std::vector<std::uint32_t> asked;
    for (int slot = 0; slot < CTab::kCarsPerTab; ++slot) {
        asked.push_back(request[slot].carId);
    }
    // Five slots are asked for with two cars, so the cars repeat in turn: slots 0, 2 and 4 get
    // 101, slots 1 and 3 get 102.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{101, 102, 101, 102, 101})) << "the tab's cars again";

    Game::CarListManager::Finalize();
    ASSERT_EQ(Game::CarListManager::Initialize(), 1);
    // The manager was finalized and initialized again, so the earlier request pointer must not be
    // used any more.
    request = Game::CarListManager::GetRequest(Game::CarListManager::kNowTab);
    for (int slot = 0; slot < CTab::kCarsPerTab; ++slot) {
        // A value that no car has, so that the zeros below can only come from updateCarPictures.
        request[slot].carId = 777;
    }
    GiveCars(0);
    tab.updateCarPictures();
    for (int slot = 0; slot < CTab::kCarsPerTab; ++slot) {
        EXPECT_EQ(request[slot].carId, 0u) << "slot " << slot;
    }
    Game::CarListManager::Finalize();
}

}  // namespace
}  // namespace tlayout
