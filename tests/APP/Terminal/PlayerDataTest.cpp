// The data check over its drawn movies: what the tabs show of a seeded car, the history that comes late, the settings
// tabs' buttons and what the frame saves on the way out.
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Confirm/ConfirmBasic.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/PlayerData/PlayerDataPages.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

constexpr std::uint32_t kCarId = 77;

// Fills a successful answer with values picked for their edges. The owned fields are bit sets
// counted from 1: meters 5 is binary 101, so meters 1 and 3; music 3 is binary 11, so sources 1
// and 2. The odometer has nine digits, one more than the page shows. Tests below rely on these
// exact numbers, so a change here shifts their expected button states.
void SeedCar(pb::LoadCarResponse& loaded) {
    loaded.set_error(pb::ERR_SUCCESS);
    pb::Car& car = *loaded.mutable_car();
    car.set_car_id(kCarId);
    car.set_name("NIGHT RUNNER");
    car.set_visual_model(3);
    car.set_search_code("100077");
    car.set_team_name("NO ID TEAM");  // A name without an id is no team.
    loaded.set_odometer(123456789);
    loaded.set_owned_meters(5);
    loaded.set_owned_bgm(3);
    loaded.set_st_clear_div_count(3);
    pb::CarSetting& setting = *loaded.mutable_setting();
    setting.set_transmission(true);
    setting.set_meter(1);
    setting.set_volume(2);
}

// Drives one CC081_main page by hand, without the module flow around it. The constructor brings
// the terminal up, answers the car request on the spot and looks the page up in the modules. A
// test then goes through Show, Tab or Press, and Leave, and may call Show again for another visit.
// No network is involved: a test begins a call, fills its response and runs its closure itself.
class PlayerDataTest : public test::LayoutFixture {
protected:
    PlayerDataTest() {
        Mode::GameInfo::Initialize();
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and can't be
        // used in a constructor.
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        RPCCtrlRes<pb::LoadCarResponse>& loadCar = shared.m_rHolders.m_loadCar;
        // The response is filled before the closure runs, since running it is what reports the
        // call as finished.
        Sys::Net::PendingCall<pb::LoadCarResponse>& call = loadCar.begin();
        SeedCar(call.GetResponse());
        call.MakeClosure()->Run();
        // The page stays owned by the module set; the fixture only borrows the pointer. It would
        // stay null if no module had this state or page 53 were of another class.
        for (const auto& module : modules) {
            if (module->getRow().state == kStateC081) {
                page = dynamic_cast<CC081_main*>(module->findPage(53));
            }
        }
        page->setBoost(true);
    }
    ~PlayerDataTest() override {
        // Ends the main transaction while the game info still exists, the reverse of the order in
        // the constructor.
        main.onTerm();
        Mode::GameInfo::Finalize();
    }

    // The live response and not a copy: what the page changes can be read here, and a test can
    // alter it before Show. It is the whole answer, so the car itself is car().car().
    pb::LoadCarResponse& car() { return shared.m_rHolders.m_loadCar.call()->GetResponse(); }

    // Lets time pass in the order main, page update, page control. The result of onCtrl is
    // dropped, so use Leave where the page is expected to end.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            main.ctrl();
            page->update();
            page->onCtrl();
        }
    }

    /// Until the page takes touches.
    void Show() {
        page->onInit();
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            page->update();
            return page->onWait();
        }));
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            page->update();
            return page->onCtrl() != kCtrlAnimating && page->isMCEventEnable();
        }));
    }

    // Hands the layout a button number through its selectBtn function, then lets the page handle
    // it at once. No frame runs in between, so effects of the press can be checked right after it.
    int Press(CTLayoutSelectEventInOut& layout, int button) {
        layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        return page->onPress();
    }
    void Tab(int number) {
        ASSERT_EQ(Press(page->tabStrip(), number), 2);
        EXPECT_EQ(page->getShownTab(), number);
        // Gives the newly chosen tab time to run its control step before the test looks at its
        // layout.
        Frames(20);
    }
    // The cast is unchecked: use it only for tabs whose layout really takes button events; the
    // tests here pass 6, 7 and 8.
    CTLayoutSelectEventInOut& Widget(int tab) {
        return static_cast<CTLayoutSelectEventInOut&>(page->getTab(tab).layout());
    }
    /// Back or finish, and the event with which the page then ends.
    int Leave(int button) {
        EXPECT_EQ(Press(*page->getComButton(), button), 2);
        // Negative results of onCtrl mean the page goes on, so -1 remains if it never ends. In
        // these tests an unchanged page ends with 42 for back and 51 for finish, and a changed one
        // with 4 for both.
        int ended = -1;
        EXPECT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            page->update();
            return (ended = page->onCtrl()) >= 0;
        }));
        page->onTerm();
        return ended;
    }

    /// The history that the car menu asked for, answered now.
    void AnswerHistory(const std::function<void(pb::LoadGameHistoryResponse&)>& fill) {
        // The call must have been begun before, since its pointer is dereferenced unchecked. The
        // error is set first, so that fill may still replace it.
        Sys::Net::PendingCall<pb::LoadGameHistoryResponse>& call = *shared.m_rHolders.m_loadGameHistory.call();
        call.GetResponse().set_error(pb::ERR_SUCCESS);
        fill(call.GetResponse());
        call.MakeClosure()->Run();
    }

    std::string Text(const std::string& key) { return shared.m_pageTexts[key]; }

    // Members are built in this order and destroyed in reverse: the modules and main both take the
    // shared state, so it has to come first. All of them exist before the constructor's body runs.
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    CC081_main* page = nullptr;
};

TEST_F(PlayerDataTest, TheFirstTabShowsTheLoadedCarAndEveryTabShowsItsOwnTitle) {
    ASSERT_NE(page, nullptr);
    // Begun but never answered in this test, so the first tabs have to work without the history.
    shared.m_rHolders.m_loadGameHistory.begin();
    Show();
    EXPECT_EQ(page->getShownTab(), 1);
    // Each pair is a button and its state: 3 marks the chosen one, 4 one that can be chosen.
    EXPECT_EQ(page->tabStrip().getBtnStatesText(), "1:3,2:4,3:4,4:4,5:4,6:4,7:4,8:4");
    // The keys count from zero, so key 07 belongs to tab 8.
    EXPECT_EQ(Text("text_tab07"), "８");
    EXPECT_EQ(Text("user_name00"), "NIGHT RUNNER");
    const auto* basic = dynamic_cast<const ConfirmBasic*>(page->GetConfirmCarInfo()->GetBasicInterface());
    ASSERT_NE(basic, nullptr);
    // The value is capped, not shortened: 123456789 becomes 99999999 and not its last eight
    // digits.
    EXPECT_EQ(basic->GetStoredInfo().Odometer, 99999999) << "the odometer is cut to eight digits";
    EXPECT_EQ(basic->GetStoredInfo().HasTeam, 0) << "a team name without a team id is no team";
    EXPECT_EQ(Text("text_sticker00_00"), "No team");
    Keep(DrawFrame(), "terminal-player-data-basic");

    // Each tab writes its own title into the key that tabs 2 to 4 share, and shows again when pressed again.
    const struct {
        int tab;
        const char* title;
    } kTitles[] = {{2, "STORY"}, {3, "VS BATTLE"}, {4, "GHOST BATTLE"}, {2, "STORY"}, {2, "STORY"}};
    for (const auto& shown : kTitles) {
        Tab(shown.tab);
        EXPECT_EQ(Text("data_title00"), shown.title) << "tab " << shown.tab;
    }
    EXPECT_EQ(Text("story_num00"), "61") << "the first chapter of the second round";
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetUserData().story.ClearDivCount, 3u);
    // The header shows the current tab, 2 after the last press, out of 8.
    EXPECT_EQ(page->getHeader()->getInt("set_header_num00"), 2);
    EXPECT_EQ(page->getHeader()->getInt("set_header_num01"), 8);
    EXPECT_EQ(Leave(BtnIDPrev), 42) << "nothing changed: straight back";
    // No call object means that no save was even begun.
    EXPECT_EQ(shared.m_rHolders.m_updateCar.call(), nullptr);
}

TEST_F(PlayerDataTest, AHistoryThatComesLateFillsBothHistoryTabsOnceItIsThere) {
    shared.m_rHolders.m_loadGameHistory.begin();
    Show();
    Tab(5);
    auto& battles = page->getTab(5);
    EXPECT_EQ(battles.layout().getInt("load_select00"), 0) << "loading";
    Tab(6);
    const auto* times = dynamic_cast<const ConfirmTimeAttack*>(page->GetConfirmCarInfo()->GetTimeAttackInterface());
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->GetRecordCount(), 19) << "one empty entry for each course";
    EXPECT_EQ(page->getTab(6).layout().getInt("load_select00"), 0);

    // Fourteen battles are more than the list shows, and only the first is a win. The courses
    // include a repeat and two numbers beyond the last course.
    AnswerHistory([](pb::LoadGameHistoryResponse& history) {
        history.set_ghost_battle_count(40);
        history.set_ghost_battle_win_count(25);
        for (int battle = 0; battle < 14; ++battle) {
            auto& record = *history.add_ghost_history();
            record.set_opponent_name("RIVAL " + std::to_string(battle + 1));
            record.set_result(battle == 0 ? 2500 : -800);
            record.set_area(1);
        }
        for (const std::uint32_t course : {2u, 2u, 5u, 19u, 40u}) {
            auto& record = *history.add_ta_records();
            record.set_course(course);
            record.set_time(95000 + course);
        }
    });
    Frames(5);
    EXPECT_EQ(page->getTab(6).layout().getInt("load_select00"), 1);
    // 17 courses without a time keep one empty entry each, course 2 gives two and course 5 one: 17
    // + 3 = 20. Courses 19 and 40 are dropped.
    EXPECT_EQ(times->GetRecordCount(), 20) << "course 2 twice; courses above 18 are none";
    Tab(6);
    EXPECT_EQ(times->GetRecordCount(), 20) << "shown again, the list is built anew";

    // Tab 5 was built while the answer was still missing, so it has to fill its rows again now.
    Tab(5);
    ASSERT_TRUE(RunFramesUntil([&] {
        Frames(1);
        return battles.layout().getInt("load_select00") == 1;
    }));
    EXPECT_EQ(Text("_sl_rival_00"), "RIVAL 1") << "the battles of the answer, not the empty rows built before it";
    EXPECT_EQ(Text("_sl_rival_09"), "RIVAL 10");
    EXPECT_EQ(Text("_sr_data_help00"), "Only the latest ten battles are shown.");
    // Row backgrounds follow the sign of the result: 1 for the win of 2500, 2 for the loss of
    // -800.
    EXPECT_EQ(battles.layout().getInt("rcd_bg_select00"), 1);
    EXPECT_EQ(battles.layout().getInt("rcd_bg_select01"), 2);
    Keep(DrawFrame(), "terminal-player-data-battles");
    EXPECT_EQ(Leave(BtnIDFinish), 51);
}

TEST_F(PlayerDataTest, TheSettingsTabsListWhatTheCarOwns) {
    // buttonStates is called directly with settings made by hand, so the page needn't be shown.
    // Entries read button:state or button:state:value.
    auto& race = dynamic_cast<CC081_7&>(page->getTab(7));
    auto& game = dynamic_cast<CC081_8&>(page->getTab(8));
    // Buttons 1 and 2 are the transmission, 3 and 4 retire off and on, 5 is meter 0. Owned meters
    // are packed from button 6 on, so the button number is not the meter number: owned 5 has bits
    // 0 and 2, which puts meter 1 on button 6 and meter 3 on button 7. Leftover buttons get state
    // 2; with no meter owned, 5 to 9 all get state 1.
    const struct {
        bool transmission;
        bool retire;
        std::uint32_t meter;
        std::uint32_t owned;
        const char* states;
    } kRaceCases[] = {
        {true, false, 1, 5, "1:4,2:3,3:3,4:4,5:4:0,6:3:1,7:4:3,8:2,9:2"},
        {true, false, 0, 0, "1:4,2:3,3:3,4:4,5:1,6:1,7:1,8:1,9:1"},
        {false, true, 0, 4, "1:3,2:4,3:4,4:3,5:3:0,6:4:3,7:2,8:2,9:2"},
        // A meter no longer owned is chosen nowhere; bit 4 is no meter.
        {false, false, 2, 16 + 8, "1:3,2:4,3:3,4:4,5:4:0,6:4:4,7:2,8:2,9:2"},
    };
    for (const auto& test : kRaceCases) {
        pb::CarSetting setting;
        setting.set_transmission(test.transmission);
        setting.set_retire(test.retire);
        setting.set_meter(test.meter);
        EXPECT_EQ(race.buttonStates(setting, test.owned), test.states) << test.owned;
    }
    // Holds only the last case: button 5 for meter 0 and button 6 for meter 4, from bit 3. Entries
    // left from earlier cases would let a press choose a meter the car lacks.
    EXPECT_EQ(race.meterTable(), (ButtonTable{{5, 0}, {6, 4}})) << "made anew: no meter of the cases before";

    // Volume 0 to 3 lights buttons 1 to 4. Button 5 is music source 0, which can be chosen even
    // when nothing is owned, unlike meter 0. Owned sources are packed from button 6, as the meters
    // are: owned 4 is bit 2, so source 3 lands there. Buttons 10 and 11 are sticker on and off,
    // and the entry between 9 and 10 is empty, hence the double comma. In the last case source 4
    // is not owned, so no source is lit.
    const struct {
        std::uint32_t volume;
        std::uint32_t bgm;
        std::uint32_t owned;
        bool sticker;
        const char* states;
    } kGameCases[] = {
        {2, 0, 0, false, "1:4,2:4,3:3,4:4,5:3:0,6:1,7:1,8:1,9:1,,10:4,11:3"},
        {0, 2, 3, true, "1:3,2:4,3:4,4:4,5:4:0,6:4:1,7:3:2,8:1,9:1,,10:3,11:4"},
        {1, 0, 1, false, "1:4,2:3,3:4,4:4,5:3:0,6:4:2,7:1,8:1,9:1,,10:4,11:3"},
        {3, 4, 16 + 4, false, "1:4,2:4,3:4,4:3,5:4:0,6:4:3,7:1,8:1,9:1,,10:4,11:3"},
    };
    for (const auto& test : kGameCases) {
        pb::CarSetting setting;
        setting.set_volume(test.volume);
        setting.set_bgm(test.bgm);
        EXPECT_EQ(game.buttonStates(setting, test.owned, test.sticker), test.states) << test.owned;
    }
}

TEST_F(PlayerDataTest, AChangeIsSavedOnceOnTheWayOutAndAChangeUndoneIsNot) {
    Show();
    Tab(7);
    EXPECT_EQ(Widget(7).getVar("btn_states").as_text(), std::string("1:4,2:3,3:3,4:4,5:4:0,6:3:1,7:4:3,8:2,9:2"));
    Keep(DrawFrame(), "terminal-player-data-race-settings");
    // A press writes into the loaded car at once; the request goes out only when the page is left.
    Press(Widget(7), CC081_7::kAutomatic);
    EXPECT_FALSE(car().setting().transmission());
    Press(Widget(7), 9);  // No meter of this car.
    EXPECT_EQ(car().setting().meter(), 1u);
    // Button 7 stands for meter 3, because the car owns meters 1 and 3 and they fill buttons 6 and
    // 7.
    Press(Widget(7), 7);
    EXPECT_EQ(car().setting().meter(), 3u);
    Tab(8);
    Press(Widget(8), 8);  // No music source of this car.
    EXPECT_EQ(car().setting().bgm(), 0u);
    Press(Widget(8), 1);
    EXPECT_EQ(car().setting().volume(), 0u);
    Press(Widget(8), CC081_8::kStickerOn);
    EXPECT_TRUE(car().car().team_sticker()) << "also without a team";
    EXPECT_TRUE(page->isChanged());

    // All undone: nothing to save.
    Press(Widget(8), 3);
    Press(Widget(8), CC081_8::kStickerOff);
    Tab(7);
    // Back to the seeded transmission, and button 6 back to meter 1. The check that follows needs
    // a comparison of values; a flag set by any press would still report a change.
    Press(Widget(7), CC081_7::kManual);
    Press(Widget(7), 6);
    EXPECT_FALSE(page->isChanged());
    EXPECT_EQ(Leave(BtnIDFinish), 51);
    EXPECT_EQ(shared.m_rHolders.m_updateCar.call(), nullptr);

    // Changed for real: one UpdateCar with the whole car, and back leads on through the communication page.
    Show();
    Tab(7);
    Press(Widget(7), CC081_7::kRetireOn);
    // With a change, back ends with event 4 instead of 42.
    EXPECT_EQ(Leave(BtnIDPrev), 4);
    ASSERT_NE(shared.m_rHolders.m_updateCar.call(), nullptr);
    // Leaves word of where to return to. The flag checked next is 1 after back and 0 after finish.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyReturnPage), CC081_main::kPlayerDataPage);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyReturnSaved), 1);
    EXPECT_TRUE(dynamic_cast<CC081_8&>(page->getTab(8)).sourceTable().empty()) << "cleared on the way out";

    // The next visit compares with the car as it is then.
    Show();
    // Retire is still on from the last visit, yet this counts as unchanged: the values to compare
    // with are taken anew for each visit. The shown tab starts over at 1 too.
    EXPECT_FALSE(page->isChanged());
    EXPECT_EQ(page->getShownTab(), 1);
    Tab(8);
    Press(Widget(8), 4);
    EXPECT_EQ(Leave(BtnIDFinish), 4);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyReturnSaved), 0);
}

TEST_F(PlayerDataTest, TheCarsSaveIsLoggedOnceWhereTheLogIsPrinted) {
    Show();
    Tab(7);
    Press(Widget(7), CC081_7::kRetireOn);
    // Only the way out is captured, so the one logged send must come from leaving and not from the
    // press before it.
    const std::string log = test::CaptureEveryLevel([&] { EXPECT_EQ(Leave(BtnIDPrev), 4); });
    ASSERT_NE(shared.m_rHolders.m_updateCar.call(), nullptr);
    ExpectOneSendLogged(log, "UpdateCar");
}

TEST_F(PlayerDataTest, ACarWithoutSettingsShowsTheDefaultsAndTakesItsFirstChoice) {
    // Without the message, protobuf reads each field as its default: transmission and retire
    // false, meter 0. The expected states below follow from that.
    car().clear_setting();
    car().set_owned_meters(0);
    Show();
    Tab(7);
    EXPECT_EQ(Widget(7).getVar("btn_states").as_text(), std::string("1:3,2:4,3:3,4:4,5:1,6:1,7:1,8:1,9:1"));
    EXPECT_EQ(Widget(7).getInt("set_meter_num"), 0);
    Press(Widget(7), 5);
    EXPECT_EQ(car().setting().meter(), 0u) << "a meter button without a meter chooses nothing";
    EXPECT_FALSE(page->isChanged());
    // The first real choice has to create the missing settings message, and it then counts as a
    // change to save.
    Press(Widget(7), CC081_7::kManual);
    EXPECT_TRUE(car().setting().transmission());
    EXPECT_EQ(Leave(BtnIDPrev), 4);
}

TEST_F(PlayerDataTest, TheTimeAttackListScrollsAnEntryAtATimeWithTheFrameHeldStill) {
    shared.m_rHolders.m_loadGameHistory.begin();
    // A successful answer without records still gives one empty entry for each course, which is
    // enough to scroll through.
    AnswerHistory([](pb::LoadGameHistoryResponse&) {});
    Show();
    Tab(6);
    auto& times = dynamic_cast<CC081_6&>(page->getTab(6));
    // Both names are read before the press, so the checks compare entries with each other and
    // don't depend on the course names.
    const std::string first = Text("_sc_cource_name00");
    const std::string second = Text("_sc_cource_name01");
    Press(Widget(6), CC081_6::kNextButton);
    EXPECT_TRUE(times.isScrolling());
    EXPECT_EQ(Widget(6).getInt("scroll_start"), 1);
    // Tabs and common buttons are locked together during the movement and must be given back after
    // it, which the checks below the wait confirm for the tabs.
    EXPECT_EQ(page->tabStrip().getMCEvent(), kEventsOff) << "no tab while the list moves";
    EXPECT_EQ(page->getComButton()->getMCEvent(), kEventsOff);
    // The texts have already moved on while the movie still scrolls; the end of the scroll changes
    // only the flag and the events.
    EXPECT_EQ(Text("_sc_cource_name00"), second) << "one entry on";
    ASSERT_TRUE(RunFramesUntil([&] {
        Frames(1);
        return !times.isScrolling();
    }));
    EXPECT_EQ(Widget(6).getInt("scroll_start"), 0);
    EXPECT_EQ(page->tabStrip().getMCEvent(), kEventNone);
    Press(Widget(6), CC081_6::kPrevButton);
    EXPECT_EQ(Text("_sc_cource_name00"), first);
}

TEST_F(PlayerDataTest, TheCountdownRunOutSavesAChangeLikeFinish) {
    Show();
    Tab(8);
    Press(Widget(8), 4);
    // Puts the countdown at zero, so the page has to act without a press from the test.
    shared.m_layoutTimer.setRemain(0, false);
    int answer = kCtrlNothing;
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        page->update();
        return (answer = page->onCtrl()) == kCtrlPressNext;
    }));
    // The page pressed its own finish, which the next frame takes as a press.
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        page->update();
        // Called in each frame here because no Press helper does it; the page's own finish is
        // waiting to be taken.
        page->onPress();
        return page->isSetItTransEventIdx();
    }));
    // The same event that finish gives for a changed page, with the return flag at 0 as for
    // finish.
    EXPECT_EQ(page->getTransEventIdx(), 4);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyReturnSaved), 0);
    EXPECT_NE(shared.m_rHolders.m_updateCar.call(), nullptr);
    // This test doesn't go through Leave, so it has to end the page itself.
    page->onTerm();
}

TEST_F(PlayerDataTest, TheBattleHistoryShownWhenItsAnswerComesShowsTheBattlesWithoutBeingChosenAgain) {
    shared.m_rHolders.m_loadGameHistory.begin();
    Show();
    Tab(5);
    auto& battles = page->getTab(5);
    // Tab 5 stays on display from here on. Nothing presses it again after the answer, so the
    // refill has to come from the frames alone.
    Frames(5);
    EXPECT_EQ(battles.layout().getInt("load_select00"), 0) << "loading";
    AnswerHistory([](pb::LoadGameHistoryResponse& history) {
        history.set_ghost_battle_count(3);
        history.set_ghost_battle_win_count(1);
        for (const int result : {2500, -800, -150000}) {
            auto& record = *history.add_ghost_history();
            record.set_opponent_name("RIVAL " + std::to_string(result));
            record.set_result(result);
            record.set_area(1);
        }
    });
    ASSERT_TRUE(RunFramesUntil([&] {
        Frames(1);
        return battles.layout().getInt("load_select00") == 1;
    }));
    EXPECT_EQ(Text("_sl_rival_00"), "RIVAL 2500") << "the answer's battles, not the empty rows built before it";
    EXPECT_EQ(Text("_sl_rival_02"), "RIVAL -150000");
    // Three battles fill rows 0 to 2; the fourth row keeps its placeholder.
    EXPECT_EQ(Text("_sl_rival_03"), "---");
    EXPECT_EQ(battles.layout().getInt("rcd_bg_select01"), 2);
    EXPECT_EQ(Leave(BtnIDPrev), 42);
}

TEST_F(PlayerDataTest, AFailedHistoryEndsBothLoadingSignsOverEmptyLists) {
    Sys::Net::PendingCall<pb::LoadGameHistoryResponse>& call = shared.m_rHolders.m_loadGameHistory.begin();
    Show();
    // The failure is set on the controller before the closure runs, and the response stays
    // unfilled. It happens before tab 5 is first chosen, so that tab meets a call that has already
    // ended.
    call.GetController().SetFailed("504 Gateway Timeout");
    call.MakeClosure()->Run();
    Tab(5);
    ASSERT_TRUE(RunFramesUntil([&] {
        Frames(1);
        // The sign turns to 1 when the call is over, failed or not; otherwise a failed request
        // would look like endless loading.
        return page->getTab(5).layout().getInt("load_select00") == 1;
    }));
    EXPECT_EQ(Text("_sl_rival_00"), "---") << "no battles";
    EXPECT_EQ(Text("_sr_data_help00"), " ");
    Tab(6);
    EXPECT_EQ(page->getTab(6).layout().getInt("load_select00"), 1);
    const auto* times = dynamic_cast<const ConfirmTimeAttack*>(page->GetConfirmCarInfo()->GetTimeAttackInterface());
    EXPECT_EQ(times->GetRecordCount(), 19) << "an empty entry for each course";
    EXPECT_EQ(Leave(BtnIDPrev), 42);
}

}  // namespace
}  // namespace tlayout
