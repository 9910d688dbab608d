// The car pages and the top menu over their drawn movies: which car a button loads and the page and tab that the list
// keeps, the car menu's doors, and the top menu's door to the team campaign.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Login/CarSelectPages.h"
#include "APP/Terminal/Login/TopMenu.h"
#include "APP/Terminal/Modules/Modules.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

// The tested pages come from the fixture's own module set and are driven by hand, through
// onInit(), update(), onCtrl(), onPress() and onTerm(). The controller beside them runs the host
// modules and is stepped in the same frames.
class CarSelectPageTest : public test::LayoutFixture {
protected:
    CarSelectPageTest() {
        Mode::GameInfo::Initialize();
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        // 40 cars, listed last first, so that a position and an index differ.
        pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.begin().GetResponse();
        // The cars get the ids 501 to 540, and each index is inserted at the front, so the order
        // runs from 39 down to 0. Position 0 is thus car 540 and position 39 is car 501; a page
        // that took a position for an index would load the wrong car.
        for (int car = 0; car < 40; ++car) {
            pb::Car& stored = *user.add_cars();
            stored.set_car_id(501 + car);
            stored.set_name("CAR " + std::to_string(car + 1));
            // Each car has its state at the same index, so the two lists must grow together.
            user.add_car_states();
            shared.m_vecCarIndex.insert(shared.m_vecCarIndex.begin(), static_cast<std::uint16_t>(car));
        }
        user.set_num_of_owned_cars(40);
        page.setBoost(true);
    }
    ~CarSelectPageTest() override {
        main.onTerm();
        Mode::GameInfo::Finalize();
    }

    // One frame steps the controller and then the car list before `done` is asked, so a condition
    // that is true at once still gives the page one update.
    bool Step(const std::function<bool()>& done) {
        return RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return done();
        });
    }

    /// Until the page takes touches.
    void Show(CPageBase& shown) {
        // Opens a page in two stages: first until onWait() reports it ready, and only then with
        // onCtrl(), until its way in is over and its movie takes touches. A page shown before must
        // have had its onTerm() first.
        shown.onInit();
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            shown.update();
            return shown.onWait();
        }));
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            shown.update();
            return shown.onCtrl() != kCtrlAnimating && shown.isMCEventEnable();
        }));
    }
    void Show() { Show(page); }

    CLocalShared& shared = CLocalShared::Get();
    // The members depend on their order: the modules are made from the shared state, and `page`
    // refers into the second module, so it must come after them.
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    CC051_5& page = *dynamic_cast<CC051_5*>(modules[1]->findPage(20));
};

// Only the press is captured, so the log holds what the car's load writes and nothing from opening
// the page.
TEST_F(CarSelectPageTest, ACarsLoadIsLoggedOnceWhereTheLogIsPrinted) {
    Show();
    page.carList().callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(1003)));
    const std::string log = test::CaptureEveryLevel([&] { EXPECT_EQ(page.onPress(), 2); });
    ASSERT_NE(shared.m_rHolders.m_loadCar.call(), nullptr);
    ExpectOneSendLogged(log, "LoadCar");
    page.onTerm();
}

// A car button names a place within the visible tab, and the page must turn it into a position of
// the car order and that into a car. The place is kept for the next visit.
TEST_F(CarSelectPageTest, ACarButtonLoadsItsEntryOfTheCarOrderAndThePageKeepsItsPlace) {
    // The fixture finds its pages in modules[1], so that entry must be the top menu's module.
    ASSERT_EQ(modules[1]->getRow().state, kStateC051);
    Show();
    page.carList().setCurPageNumAndTabNum(2, 3);
    page.carList().refresh();
    ASSERT_TRUE(Step([] { return true; }));
    Keep(DrawFrame(), "terminal-car-select-page-2");

    // The fourth car of tab 3 of page 2: entry 3 + 10 + 25 of the order, which lists the cars last first.
    page.carList().callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(1003)));
    EXPECT_EQ(page.onPress(), 2);
    EXPECT_EQ(page.getTransEventIdx(), 3);
    // Position 38 of the reversed order holds index 39 - 38 = 1, so the car is 501 + 1 = 502.
    EXPECT_EQ(shared.m_selectedCar.carId, 501u + shared.m_vecCarIndex[38]);
    EXPECT_EQ(shared.m_selectedCar.chosen, 1);
    EXPECT_NE(shared.m_rHolders.m_loadCar.call(), nullptr) << "the car is loaded";
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyListPage), 2);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyListTab), 3);
    page.onTerm();

    // The next visit of the page shows that place again; a car button beyond the list loads nothing.
    shared.m_selectedCar = {};
    Show();
    EXPECT_EQ(page.carList().getCurPageNum(), 2);
    EXPECT_EQ(page.carList().getCurTabNum(), 3);
    // The kept place is used up by the showing that restores it.
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyListPage));
    // Page 5 starts at position 4 * 25 = 100, beyond the 40 cars, so the press chooses no event.
    page.carList().setCurPageNumAndTabNum(5, 1);
    page.carList().callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(1000)));
    page.onPress();
    EXPECT_EQ(page.getTransEventIdx(), EventIdxInit);
    page.onTerm();
}

// The menu is opened once for each door, because a taken press settles where that showing goes.
// Every showing ends with onTerm().
TEST_F(CarSelectPageTest, TheCarMenuOpensItsDoorsAndGoesBackWithoutTheMove) {
    CC051_6& menu = *dynamic_cast<CC051_6*>(modules[1]->findPage(21));
    menu.setBoost(true);
    // The response is filled in without running the call's closure, as the menu reads the loaded
    // car straight from the holder.
    pb::LoadCarResponse& loaded = shared.m_rHolders.m_loadCar.begin().GetResponse();
    *loaded.mutable_car() = shared.m_rHolders.m_loadUser.response().cars(7);
    shared.m_selectedCar = {loaded.car().car_id(), 1};
    CTLayoutSelectEventInOut& doors = *menu.getEventLayouts().front();
    Show(menu);
    // The text pairs each button with its state. This car has no parts, which gives button 1 the
    // state 1; with a part owned it is 0, as the dress-up test shows.
    EXPECT_EQ(doors.getBtnStatesText(), "1:1,2:0,3:2") << "nothing to dress up with, no competition";
    EXPECT_EQ(shared.m_pageTexts["text_btn01_00"], "PLAYER DATA");

    const auto press = [&](CTLayoutSelectEventInOut& layout, int button) {
        layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        return menu.onPress();
    };
    EXPECT_EQ(press(doors, 2), 2);
    EXPECT_EQ(menu.getTransEventIdx(), 45);
    EXPECT_NE(shared.m_rHolders.m_loadGameHistory.call(), nullptr) << "the player data's history is asked for";
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyUsedCarData), 1);
    menu.onTerm();

    Show(menu);
    EXPECT_EQ(press(doors, 3), 2);
    EXPECT_EQ(menu.getTransEventIdx(), 43);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyUsedCompetitionRanking), 1);
    menu.onTerm();

    Show(menu);
    // The back button sits in the common button layout and not among the doors, so the press goes
    // through that one.
    EXPECT_EQ(press(*menu.getComButton(), BtnIDPrev), 2);
    EXPECT_EQ(shared.m_selectedCar.chosen, 0) << "the car select shows the list without the move";
    int ended = -1;
    // The press only starts the page's way out. onCtrl() stays negative until that is over and
    // then answers the event, here 42.
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        menu.update();
        return (ended = menu.onCtrl()) >= 0;
    }));
    EXPECT_EQ(ended, 42);
    menu.onTerm();
}

// Covers the popup's three ends: its first button, which asks for the car to be moved to the
// front, its close button, and the countdown, which must end like the close.
TEST_F(CarSelectPageTest, TheDetailPopupBringsItsCarToTheFrontOrClosesAndTheCountdownClosesIt) {
    CC051_5_2& popup = *dynamic_cast<CC051_5_2*>(modules[1]->findPage(22));
    popup.setBoost(true);
    CTLayoutSelectEventInOut& buttons = *popup.getEventLayouts().front();
    const auto press = [](CPageBase& shown, CTLayoutSelectEventInOut& layout, int button) {
        layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        return shown.onPress();
    };
    // The popup opens over the car list, which it keeps and its header.
    const auto open = [&](int tab, int button) {
        Show();
        page.carList().setCurPageNumAndTabNum(1, static_cast<std::uint16_t>(tab));
        page.carList().refresh();
        EXPECT_EQ(press(page, page.carList(), button), 2);
        EXPECT_EQ(page.getTransEventIdx(), 28);
        EXPECT_EQ(shared.m_selectedCar.chosen, 1);
        page.onTerm();
        Show(popup);
    };

    // Position 7: the third car of tab 2.
    open(2, 1007);
    // Read before the car is moved, as position 7 holds another car afterwards. Here it is index
    // 39 - 7 = 32, car 533.
    const std::uint16_t chosen = shared.m_vecCarIndex[7];
    EXPECT_EQ(shared.m_selectedCar.carId, 501u + chosen);
    const char* states = buttons.getVar("btn_states").as_text();
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(std::string(states).substr(0, 12), "1:0,2:0,4:7:") << "no picture yet, the class follows";
    EXPECT_EQ(press(popup, buttons, 1), 2);
    EXPECT_EQ(popup.getTransEventIdx(), 44);
    EXPECT_EQ(shared.m_selectedCar.chosen, 1) << "the car select brings it to the front";
    popup.onTerm();
    Show();
    // The move happens while the list runs, and `chosen` falls back to 0 when it is done. Until
    // then the order may still be the old one.
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        page.update();
        page.onCtrl();
        return shared.m_selectedCar.chosen == 0 && page.isMCEventEnable();
    }));
    EXPECT_EQ(shared.m_vecCarIndex.front(), chosen);
    // The car is moved and not copied, so the order keeps its 40 entries.
    EXPECT_EQ(shared.m_vecCarIndex.size(), 40u);
    page.onTerm();

    open(1, 1006);
    EXPECT_EQ(press(popup, buttons, 2), 2);
    EXPECT_EQ(popup.getTransEventIdx(), 48);
    // Closing drops the choice, so the list that opens next has no car to move.
    EXPECT_EQ(shared.m_selectedCar.chosen, 0);
    popup.onTerm();

    // The countdown over: the popup presses its close itself.
    open(1, 1006);
    shared.m_layoutTimer.setRemain(0, true);
    // onCtrl() asks for a press once the time is over. The test answers with onPress() as the
    // caller would, without any button from the movie, and the popup must then choose its close
    // event by itself.
    int result = 0;
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        popup.update();
        return (result = popup.onCtrl()) == kCtrlPressNext;
    }));
    EXPECT_EQ(popup.onPress(), 2);
    EXPECT_EQ(popup.getTransEventIdx(), 48);
    EXPECT_EQ(shared.m_selectedCar.chosen, 0);
    popup.onTerm();
}

// The counterpart of the menu without parts: one owned part opens the dress-up door. The second
// showing lets the countdown run out instead of pressing a door.
TEST_F(CarSelectPageTest, TheCarMenuOpensTheDressUpOfACarWithPartsAndTheCountdownFinishesTheVisit) {
    CC051_6& menu = *dynamic_cast<CC051_6*>(modules[1]->findPage(21));
    menu.setBoost(true);
    pb::LoadCarResponse& loaded = shared.m_rHolders.m_loadCar.begin().GetResponse();
    *loaded.mutable_car() = shared.m_rHolders.m_loadUser.response().cars(3);
    loaded.set_owned_dressup_parts(1);
    shared.m_selectedCar = {loaded.car().car_id(), 1};
    CTLayoutSelectEventInOut& doors = *menu.getEventLayouts().front();
    Show(menu);
    EXPECT_EQ(doors.getBtnStatesText(), "1:0,2:0,3:2");
    doors.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(1)));
    EXPECT_EQ(menu.onPress(), 2);
    EXPECT_EQ(menu.getTransEventIdx(), 44);
    menu.onTerm();

    Show(menu);
    shared.m_layoutTimer.setRemain(0, true);
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        menu.update();
        return menu.onCtrl() == kCtrlPressNext;
    }));
    // No button was pressed, so this press is the countdown's. The end of the way out then gives
    // 51, where the back button gave 42.
    EXPECT_EQ(menu.onPress(), 2);
    int ended = -1;
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        menu.update();
        return (ended = menu.onCtrl()) >= 0;
    }));
    EXPECT_EQ(ended, 51) << "the visit ends";
    menu.onTerm();
}

// The top menu picks its movie by edition, content level and calendar, so the test sets all three
// before the page opens.
TEST_F(CarSelectPageTest, TheTopMenusTeamCampaignButtonAsksForTheStatusAndOpensTheTeamCampaign) {
    // The Japanese edition below level 2, while the team campaign runs.
    Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    // The version info is one object for the whole process, so both values are kept here and put
    // back at the end for the tests that follow.
    const int levelBefore = version.GetStoredContentLevel();
    const int localeBefore = version.GetLocale();
    version.SetLocaleKind(0);
    version.SetContentLevel(1);
    // A copy, so the changed calendar takes effect only when it is handed back with
    // SetPlaceInfo().
    Mode::PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
    const std::time_t now = std::time(nullptr);
    // The campaign began a day ago and ends three days from now, so it is running and the
    // countdown has to show 3.
    place.calendar.teamCampaignStart = now - 86400;
    place.calendar.teamCampaignEnd = now + 3 * 86400;
    Mode::GameInfo::GetInstance().SetPlaceInfo(place);

    CC051_4& menu = *dynamic_cast<CC051_4*>(modules[1]->findPage(19));
    menu.setBoost(true);
    // The name is stored so that the check after the press can see the menu take it out again on
    // the way to the campaign.
    shared.m_valueStore.setStr(kKeyTeamName, "NIGHT RUNNERS");
    Show(menu);
    EXPECT_EQ(menu.getFlashType(), CC051_4::kTeamCampaign);
    Keep(DrawFrame(), "terminal-top-menu-team-campaign");

    // The countdown to the campaign's end, whole calendar days from today's date to the last day's.
    CTLayoutSelectEventInOut& buttons = *menu.getEventLayouts().front();
    EXPECT_EQ(buttons.getInt("popup_visible00"), 1);
    EXPECT_EQ(buttons.getInt("popup_mes_type00"), 0);
    EXPECT_EQ(shared.m_pageTexts["text_camp_date_count00"], "3");
    EXPECT_THAT(shared.m_pageTexts["text_camp_date"],
                testing::AllOf(testing::HasSubstr("から～"), testing::EndsWith("まで")));

    buttons.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(CC051_4::kCampaign)));
    EXPECT_EQ(menu.onPress(), 2);
    EXPECT_EQ(menu.getTransEventIdx(), 25) << "to the team campaign";
    EXPECT_NE(shared.m_rHolders.m_getTeamCampaignStatus.call(), nullptr) << "its status is asked for";
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyPrevEvent), 43);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyAskTeamCampaign), 1);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));
    menu.onTerm();

    version.SetContentLevel(levelBefore);
    version.SetLocaleKind(localeBefore);
}

}  // namespace
}  // namespace tlayout
