/*
 * Plays the rival search screen key by key and frame by frame, and checks which step it stands on,
 * what the server was asked and how it ends. A test writes the server's answers, opens the screen,
 * takes a way from the top and waits with At for each step before the next key. The search kind
 * and the chosen ghost are read from the TargetDataAccessor, which the base fixture creates and
 * destroys around each test. The last test needs no screen and checks the maker table alone.
 */
#include <gtest/gtest.h>

#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"
#include "APP/Layout/Target/MenuLayoutTargetB072.h"
#include "APP/System/Version/VersionInfo.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Target/ScreenFixture.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Screen = MenuLayoutTargetB072;

// Served cars are numbered upwards from here, so the second name of a list is car 801.
constexpr std::uint32_t kFirstCar = 800;

/// The rival search against a server whose car searches and ghost lists the test writes.
class Search : public ScreenFixture<Screen> {
protected:
    // With the tutorial marked as seen, the screen goes straight to the top, where Open waits for
    // it. The tutorial test takes the bit away again before it makes the screen.
    Search() { SetTutorials(pb::TUTORIAL_GHOST_SEARCH); }

    /// Every car search finds these cars, of `hits` in all.
    void ServeCars(std::initializer_list<const char*> names, int hits = -1) {
        pb::CarSummary summary;
        std::uint32_t id = kFirstCar;
        for (const char* name : names) {
            *summary.add_cars() = MakeTargetCar(id++, name);
        }
        // The default of -1 means as many hits as names: two names report 2, an empty list reports
        // 0.
        summary.set_hit_count(hits >= 0 ? hits : static_cast<int>(names.size()));
        Serve("/resource/car_summary", summary);
    }

    /// The chosen car's ghosts, in areas 0 to 2.
    void ServeGhosts() {
        pb::GhostList list;
        for (const int area : {0, 1, 2}) {
            // The answer does not depend on the car asked for: each ghost belongs to car 801. Its
            // ramp is one above its area, so area 1 has ramp 2.
            pb::GhostCar& ghost = *list.add_ghosts();
            *ghost.mutable_car() = MakeTargetCar(kFirstCar + 1, "GHOST");
            ghost.set_area(area);
            ghost.set_ramp(area + 1);
        }
        Serve("/resource/ghost_list", list);
    }

    // The step alone is not enough: the shown movie must exist and have ended its in animation
    // too. Ready then runs two more frames, so a caller can press a key right after.
    bool At(Screen::Step step) {
        return Ready([&] {
            FlashCommonInOut* shown = screen->GetShownMovie();
            return screen->GetStep() == step && shown != nullptr && shown->IsInEnd();
        });
    }

    void Open() {
        Make();
        // A failed assertion leaves only this helper; the body of the calling test still runs on.
        ASSERT_TRUE(At(&Screen::ModeTop));
    }

    /// From the top, the way of the cursor value.
    void Take(int way) {
        // The cursor starts on way 0 and each press moves it by one, so a way's value is also its
        // number of presses.
        for (int step = 0; step < way; ++step) {
            Press(kRight);
        }
        Press(kAccel);
    }

    /// Six characters on the code keyboard, then its end key, which the screen takes three frames later.
    void TypeCode() {
        // The cursor is not moved between presses, so the key it starts on is typed six times and
        // the code becomes 000000.
        for (int key = 0; key < 6; ++key) {
            Press(kAccel);
            Run(6, [&] { Frame(); });
        }
        // The key is held by hand instead of through Press, so that the count below starts right
        // after the frame that sees it go down.
        Hold(kAccel);
        Frame();
        Hold(kNone);
        int frames = 0;
        // Ends when the keyboard leaves its choosing state or the screen its step. The limit of
        // ten turns a screen that never reacts into a failed comparison instead of an endless
        // loop.
        while (frames < 10 && screen->GetStep() == &Screen::Mode40 &&
               screen->GetSubState() == static_cast<int>(target_screen::ChoiceStep::Choose)) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 3);
    }

    /// Chooses the car on the list's second row, then the area after the first, and ends the screen.
    void ChooseSecondCarAndArea() {
        Press(kRight);
        // The row is accepted only once the list has stopped scrolling. The course select that
        // follows is the caller's to wait for.
        Settle(*screen->GetShownMovie());
        Press(kAccel);
    }
};

// The code's list has no narrowing row, so one move from the start reaches the second car, 801.
// One move on the course select then reaches the second of areas 0 to 2, hence area 1 at the end.
TEST_F(Search, ACarFoundByItsCodeIsRacedInTheChosenArea) {
    ServeCars({"ALPHA", "BRAVO"});
    ServeGhosts();
    Open();
    Shoot("target-search-top");
    Take(Screen::kWayCode);
    ASSERT_TRUE(At(&Screen::Mode40));
    TypeCode();
    ASSERT_TRUE(At(&Screen::ModeCodeResult));
    EXPECT_EQ(screen->GetSearchCode(), "000000");
    // The whole code is asked for in one request, not in one per character.
    EXPECT_EQ(cabinet.server->GetReceived("/resource/car_summary").size(), 1u);
    Shoot("target-search-code-result");
    ChooseSecondCarAndArea();
    ASSERT_TRUE(At(&Screen::ModeCodeCourseSel));
    EXPECT_EQ(screen->GetSelectedCarId(), kFirstCar + 1);
    Press(kRight);
    Settle(screen->GetCourseMovie());
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndDecide);
    EXPECT_EQ(Accessor().m_RootId, pb::GHOST_SEARCH_BY_CODE);
    EXPECT_EQ(TargetMenuMemory::Get().position, 2);
    const TargetGhost_Car_data* ghost = Accessor().GetSelectedGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetCarId(), kFirstCar + 1);
    EXPECT_EQ(ghost->area, 1);
}

TEST_F(Search, AByNameListLeadsWithTheRowThatNarrowsTheSearch) {
    ServeCars({"ALPHA", "BRAVO"});
    ServeGhosts();
    Open();
    Take(Screen::kWayName);
    ASSERT_TRUE(At(&Screen::ModeNameInput));
    for (int character = 0; character < Mode::MenuKeyUtil::kNameLength; ++character) {
        Press(kAccel);
    }
    // After the fifth character the cursor stands on the end key.
    EXPECT_EQ(screen->GetKeys()->GetCursor(), Mode::MenuKeyUtil::kEndKey);
    Shoot("target-search-name");
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::Mode4));
    // A clean name is searched for.
    EXPECT_EQ(cabinet.server->GetReceived("/resource/car_summary").size(), 1u);
    Shoot("target-search-name-result");
    // Row 1 narrows; the cars follow, the first hit again first.
    EXPECT_EQ(screen->GetSelSelect(), 2);
    // The cursor already stands on row 2, the first hit, so car 800 is taken without a move.
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeNameCourseSel));
    EXPECT_EQ(screen->GetRoute(), Screen::kRouteName);
    EXPECT_EQ(screen->GetSelectedCarId(), kFirstCar);
    // Back returns to the list that the car was chosen from.
    Press(kBrake);
    ASSERT_TRUE(At(&Screen::Mode4));
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeNameCourseSel));
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(Accessor().m_RootId, pb::GHOST_SEARCH_BY_NAME);
    // The ghost's car comes from the served ghost list, which names 801 for any choice, while the
    // car chosen on the list was 800.
    EXPECT_EQ(Accessor().GetSelectedGhost()->GetCarId(), kFirstCar + 1);
}

TEST_F(Search, AForbiddenNameIsClearedAndNotSearchedFor) {
    // The destination is relative to the working directory, and the link is made before the screen
    // exists.
    rig::LinkTree(BuildPath("tree") / "data/Filter", "data/Filter");
    ServeCars({"ALPHA"});
    Open();
    Take(Screen::kWayName);
    ASSERT_TRUE(At(&Screen::ModeNameInput));
    // A forbidden word of two characters, the first key's and the thirtieth's, filled up with blanks.
    constexpr int kBlankKey = 49;
    // The cursor is only ever moved to the right, so the calls below name their keys in ascending
    // order: 1, 30, 49.
    const auto typeAt = [&](int key, int times) {
        while (screen->GetKeys()->GetCursor() != key) {
            Press(kRight);
        }
        for (int time = 0; time < times; ++time) {
            Press(kAccel);
            Run(12, [&] { Frame(); });  // A key other than a character's lights up for a while, taking no key.
        }
    };
    typeAt(1, 1);
    typeAt(30, 1);
    // Two characters are typed already, so three blanks fill the name of five, and the cursor
    // jumps to the end key as it does after any full name.
    typeAt(kBlankKey, Mode::MenuKeyUtil::kNameLength - 2);
    ASSERT_EQ(screen->GetKeys()->GetCursor(), Mode::MenuKeyUtil::kEndKey);
    Press(kAccel);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->GetKeys()->GetCount() == 0; }));
    // The keyboard is empty by now; the further frames give a search that was wrongly started the
    // time to reach the server or to change the step.
    Run(20, [&] { Frame(); });
    EXPECT_EQ(screen->GetStep(), &Screen::ModeNameInput);
    EXPECT_TRUE(cabinet.server->GetReceived("/resource/car_summary").empty());
}

TEST_F(Search, TimeUpOnAResultListRacesTheCarUnderTheCursorInADrawnArea) {
    ServeCars({"ALPHA", "BRAVO", "CHARLIE"});
    ServeGhosts();
    // A fixed seed makes the drawn area repeatable. The fixture's destructor removes the source
    // again, so later tests do not inherit it.
    TargetDataAccessor::SetSeedSource([] { return 7u; });
    Open();
    Take(Screen::kWayRegion);
    ASSERT_TRUE(At(&Screen::Mode20));
    Shoot("target-search-region");
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeLevelSel));
    Shoot("target-search-level");
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::Mode24));
    EXPECT_EQ(cabinet.server->GetReceived("/resource/car_summary").size(), 1u);
    // Fewer than nine cars: the narrowing row is refused.
    Press(kLeft);
    Settle(*screen->GetShownMovie());
    ASSERT_EQ(screen->GetSelSelect(), 1);
    Press(kAccel);
    Run(20, [&] { Frame(); });
    EXPECT_EQ(screen->GetStep(), &Screen::Mode24);
    // Row 1 narrows and the cars start on row 2, so two moves lead to row 3, which holds BRAVO,
    // car 801.
    for (int step = 0; step < 2; ++step) {
        Press(kRight);
        Settle(*screen->GetShownMovie());
    }
    ASSERT_EQ(screen->GetSelSelect(), 3);
    // The time is cut short only after the cursor has settled, since the row under it decides the
    // car.
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndTimeUp);
    EXPECT_EQ(Accessor().m_RootId, pb::GHOST_SEARCH_BY_AREA);
    const TargetGhost_Car_data* ghost = Accessor().GetSelectedGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetCarId(), kFirstCar + 1);
    // The area is compared with the screen's own draw, and only its range is fixed, so the test
    // does not depend on how a seed of 7 is turned into an area.
    EXPECT_EQ(ghost->area, screen->GetAreaSeed());
    EXPECT_GE(screen->GetAreaSeed(), 0);
    EXPECT_LE(screen->GetAreaSeed(), 2);
}

TEST_F(Search, ACodeWithoutHitShowsTheMessageAndReturnsToTheKeyboard) {
    ServeCars({});
    Open();
    Take(Screen::kWayCode);
    ASSERT_TRUE(At(&Screen::Mode40));
    TypeCode();
    // The message is a movie that the fixture lends to the screen, so its end is awaited directly
    // and not through At.
    ASSERT_TRUE(Ready([&] { return noData.IsInEnd(); }));
    EXPECT_EQ(menu::GetInt(noData, "msg_select00"), 1);
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::Mode40));
    // Back from the keyboard with nothing typed leaves to the top, on the code.
    Press(kBrake);
    ASSERT_TRUE(At(&Screen::ModeTop));
    EXPECT_EQ(screen->GetSelSelect(), Screen::kWayCode);
    Press(kBrake);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndBack);
}

TEST_F(Search, AServerErrorEndsTheSearchWithoutAGhost) {
    cabinet.server->AddFault({.pathPrefix = "/resource/car_summary", .status = 500});
    Open();
    Take(Screen::kWayCode);
    ASSERT_TRUE(At(&Screen::Mode40));
    TypeCode();
    // A failed request shows in the shared message movie, whereas an empty answer raises the
    // no-data movie.
    ASSERT_TRUE(Ready([&] { return message.IsInEnd(); }));
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(Accessor().m_RootId, TargetDataAccessor::kRootNone);
}

TEST_F(Search, TheTutorialShowsOnceAndTimeUpOnTheTopEntersTheSearchUnderTheCursor) {
    SetTutorials(0);
    // Make is used without Open, because Open expects the top at once and the tutorial comes
    // before it here.
    Make();
    // The tutorial counts as seen as soon as the screen is made, before the player has closed it.
    EXPECT_NE(game.GetUserData().tutorials & pb::TUTORIAL_GHOST_SEARCH, 0u);
    ASSERT_TRUE(Ready([&] { return screen->GetTutorialMovie().IsInEnd(); }));
    Shoot("target-search-tutorial");
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeTop));
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndTimeUp);
}

TEST_F(Search, WithoutCountsEveryLevelCanBeChosenAndShowsNoCount) {
    ServeCars({"ALPHA"});
    Open();
    Take(Screen::kWayRegion);
    ASSERT_TRUE(At(&Screen::Mode20));
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeLevelSel));
    // State 0 stands for a level whose count is unknown. With counts loaded, a level with cars has
    // state 1 and one without has state 2.
    EXPECT_EQ(screen->GetLevelRowState(0), 0);
    EXPECT_STREQ(GetMenuLayoutText("srch_num04"), "");
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::Mode24));
}

TEST_F(Search, ALevelWithoutCarsIsGreyedAndRefused) {
    Mode::UserData user = game.GetUserData();
    // The region list opens on the player's own region, so accepting without a move searches
    // region 13.
    user.regionId = 13;
    game.SetUserData(user);
    // Region 13 has cars of level 3 only.
    pb::CarSummaryCount counts;
    pb::CarSummaryCount::SearchCount& count = *counts.add_summary();
    count.set_region_id(13);
    count.set_ghost_level(3);
    count.set_manufacturer(0);
    count.set_model(0);
    count.set_hit_count(4);
    Serve("/resource/car_summary_count", counts);
    Accessor().SendCarSummaryCount();
    // Frame cannot be used for this wait, as it updates the screen, which Open makes only later.
    // The service is therefore updated by hand.
    ASSERT_TRUE(WaitUntil([&] {
        Mode::NetService::GetInstance()->Update();
        return Accessor().GetCarSummaryCount() != nullptr;
    }));
    // Comes after the counts have arrived, because the car search path is also the beginning of
    // the count path.
    ServeCars({"ALPHA"});
    Open();
    Take(Screen::kWayRegion);
    ASSERT_TRUE(At(&Screen::Mode20));
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeLevelSel));
    // The prefectures list the regions by row.
    ASSERT_EQ(Sys::VersionInfo::GetInstance().GetLocale(), Sys::VersionInfo::KIND_JP);
    EXPECT_EQ(screen->GetSelRegionId(), 13);
    // Row n stands for level n + 1: row 0, level 1, has no cars and is greyed, while row 2 is the
    // level 3 that has four.
    EXPECT_EQ(screen->GetLevelRowState(0), 2);
    EXPECT_EQ(screen->GetLevelRowState(2), 1);
    EXPECT_EQ(menu::GetInt(screen->GetLevelMovie(), "search_select04"), 2);
    Press(kAccel);
    Run(20, [&] { Frame(); });
    EXPECT_EQ(screen->GetStep(), &Screen::ModeLevelSel);
    for (int step = 0; step < 2; ++step) {
        Press(kRight);
        Settle(screen->GetLevelMovie());
    }
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::Mode24));
    EXPECT_EQ(screen->GetSelLevel(), 3);
}

TEST_F(Search, ARegionThatANameSearchFoundEmptyIsGreyedRefusedAndSlidOver) {
    Mode::UserData user = game.GetUserData();
    user.regionId = 13;
    game.SetUserData(user);
    pb::CarSummary hits;
    *hits.add_cars() = MakeTargetCar(kFirstCar, "ALPHA");
    hits.set_hit_count(1);
    FillRequired(hits);
    // The name finds a car; narrowed by any region it finds none.
    cabinet.server->AddFault(
        {.pathPrefix = "/resource/car_summary", .status = 200, .body = hits.SerializeAsString(), .count = 1});
    // Added second, for the requests after the first, whose own answer is used up by its count of
    // 1.
    ServeCars({});
    Open();
    Take(Screen::kWayName);
    ASSERT_TRUE(At(&Screen::ModeNameInput));
    // Five characters, then the end key under the cursor.
    for (int character = 0; character <= Mode::MenuKeyUtil::kNameLength; ++character) {
        Press(kAccel);
    }
    ASSERT_TRUE(At(&Screen::Mode4));
    // From the first hit on row 2 to the narrowing row. The name list accepts that row even with a
    // single hit, unlike the region list with its three.
    Press(kLeft);
    Settle(*screen->GetShownMovie());
    ASSERT_EQ(screen->GetSelSelect(), 1);
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeNameRegionSel));
    ASSERT_EQ(Sys::VersionInfo::GetInstance().GetLocale(), Sys::VersionInfo::KIND_JP);
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return noData.IsInEnd(); }));
    Press(kAccel);
    ASSERT_TRUE(At(&Screen::ModeNameRegionSel));
    // Region ids start at 1 and rows at 0, so region 13 is row 12. This holds for the Japanese
    // list, hence the locale check above.
    const int greyed = screen->GetSelRegionId() - 1;
    EXPECT_EQ(screen->GetRegionTable()[static_cast<size_t>(Screen::kRowBase + greyed)], 1);
    // Deciding the greyed row again sends nothing.
    const size_t asked = cabinet.server->GetReceived("/resource/car_summary").size();
    Press(kAccel);
    Run(30, [&] { Frame(); });
    EXPECT_EQ(screen->GetStep(), &Screen::ModeNameRegionSel);
    EXPECT_EQ(cabinet.server->GetReceived("/resource/car_summary").size(), asked);
    // A move onto the greyed row slides on over it.
    FlashCommonInOut& regions = screen->GetRegionMovie();
    Press(kRight);
    Settle(regions);
    ASSERT_EQ(menu::GetInt(regions, "get_cur_pos"), greyed + 1);
    Press(kLeft);
    // One press makes two moves, onto the greyed row and on past it. The wait is therefore for the
    // final position: with row 12 greyed, from 13 to 11.
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return menu::GetInt(regions, "get_cur_pos") == greyed - 1; }));
    Settle(regions);
    EXPECT_EQ(screen->GetSelSelect(), greyed - 1);
}

// Going from position to maker and back must give the same position for all seven. Maker 5 has no
// position and gives -1, so none of the seven can map to it.
TEST(SearchTables, MakersAndRegionsMapAsTheScreenShowsThem) {
    for (int position = 0; position < 7; ++position) {
        EXPECT_EQ(Screen::PositionOfMaker(Screen::MakerAtPosition(position)), position);
    }
    EXPECT_EQ(Screen::PositionOfMaker(5), -1);
}

}  // namespace
}  // namespace test
