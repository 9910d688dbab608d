/*
 * Runs the revenge and history screen against answers served for its requests, from the menu
 * through the lists and the area map to the chosen ghost. A test first serves its records and has
 * HaveRecords load the battle info, then opens the screen, and later requests meet the answers
 * already in place. The result is read from the end id, the accessor's root and selected ghost,
 * and TargetMenuMemory. Cursors in the lists and on the map count from 1, whereas areas count from
 * 0.
 */
#include <gtest/gtest.h>

#include "APP/Layout/Target/MenuLayoutTargetB071c.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Layout/Target/ScreenFixture.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Screen = MenuLayoutTargetB071c;

constexpr std::uint32_t kOpponent = 700;

/// Revenges and history against a server that says which of them the player has.
class Revenges : public ScreenFixture<Screen> {
protected:
    // The tutorial counts as seen, so the screen opens on its menu; the tutorial's own test clears
    // the mask again.
    Revenges() { SetTutorials(pb::TUTORIAL_GHOST_REVENGE); }

    // Must run before the screen is made, because the two flags decide which item the menu opens
    // on and which one it refuses. The answer is served before the request is sent, and the wait
    // keeps the network service updated until the accessor holds the info.
    void HaveRecords(bool revenges, bool history) {
        pb::LoadGhostBattleInfoResponse info;
        info.set_has_revenges(revenges);
        info.set_has_history(history);
        Serve("/method/load_ghost_battle_info", info);
        Accessor().SendGhostBattleInfo(1, 0);
        ASSERT_TRUE(WaitUntil([&] {
            Mode::NetService::GetInstance()->Update();
            return Accessor().GetGhostBattleInfo() != nullptr;
        }));
    }

    // Car ids count up from 600 in the order of the names, so ALPHA is 600 and BRAVO 601, apart
    // from the history's opponents at 700 and 701.
    void ServeRevenges(std::initializer_list<const char*> names) {
        pb::LoadRevengesResponse revenges;
        std::uint32_t id = 600;
        for (const char* name : names) {
            pb::GhostCar& ghost = *revenges.add_ghosts();
            *ghost.mutable_car() = MakeTargetCar(id++, name);
            ghost.set_area(1);
            ghost.set_ramp(2);
            ghost.set_revenge_level(2);
        }
        Serve("/method/load_revenges", revenges);
    }

    // DELTA comes first and carries kOpponent, so the history's first place is the car whose
    // ghosts ServeGhostList provides.
    void ServeHistory() {
        pb::LoadGhostBattleHistoryResponse history;
        *history.add_cars() = MakeTargetCar(kOpponent, "DELTA");
        *history.add_cars() = MakeTargetCar(kOpponent + 1, "ECHO");
        Serve("/method/load_ghost_battle_history", history);
    }

    /// The opponent's ghosts, in the areas given; none leaves the list to its padding.
    void ServeGhostList(std::initializer_list<int> areas) {
        // All the ghosts are of the same car and differ in area and ramp: area 2, for example, has
        // ramp 4.
        pb::GhostList list;
        for (const int area : areas) {
            pb::GhostCar& ghost = *list.add_ghosts();
            *ghost.mutable_car() = MakeTargetCar(kOpponent, "DELTA");
            ghost.set_area(area);
            ghost.set_ramp(area * 2);
        }
        Serve("/resource/ghost_list", list);
    }

    // A failed assertion here leaves this helper and not the test that called it, so the checks
    // after it still run.
    void Open() {
        Make();
        ASSERT_TRUE(Ready([&] { return screen->IsInMenu() && screen->GetMenuMovie().IsInEnd(); }));
    }

    void OpenHistory() {
        Open();
        // The menu opens on the history by itself when there are no revenges; otherwise one step
        // to the right is needed.
        if (screen->GetMenuCursor() != Screen::kItemHistory) {
            Press(kRight);
        }
        Press(kAccel);
        ASSERT_TRUE(Ready([&] { return screen->IsInHistoryList() && screen->GetHistoryMovie().IsInEnd(); }));
    }
};

TEST_F(Revenges, ARevengeIsRacedStraightFromItsList) {
    HaveRecords(true, true);
    ServeRevenges({"ALPHA", "BRAVO", "CHARLIE"});
    Open();
    EXPECT_EQ(screen->GetMenuCursor(), Screen::kItemRevenges);
    Shoot("target-revenge-menu");
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInRevengeList() && screen->GetRevengeMovie().IsInEnd(); }));
    Shoot("target-revenge-list");
    // One step from the first place leads to place 2, which is BRAVO, the second name served.
    Press(kRight);
    Settle(screen->GetRevengeMovie());
    EXPECT_EQ(screen->GetRevengeCursor(), 2);
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndList);
    EXPECT_EQ(Accessor().m_RootId, pb::GHOST_SELECT_FROM_REVENGES);
    // The root is kept in the menu's memory as well as in the accessor, and both must name the
    // revenge list.
    EXPECT_EQ(TargetMenuMemory::Get().rootId, pb::GHOST_SELECT_FROM_REVENGES);
    EXPECT_STREQ(Accessor().GetSelectedGhostName(), "BRAVO");
}

TEST_F(Revenges, AnItemThatThePlayerHasNoneOfIsRefused) {
    struct Case {
        bool revenges;
        bool history;
        int opensOn;
        Key toRefused;
    };
    // Each case has one kind of record. The menu opens on the item that has some, and the key
    // moves to the other, which must be refused.
    for (const Case& c :
         {Case{true, false, Screen::kItemRevenges, kRight}, Case{false, true, Screen::kItemHistory, kLeft}}) {
        SCOPED_TRACE(c.revenges ? "without history" : "without revenges");
        // Drops the answers of the former case, so that this one's request meets its own battle
        // info.
        cabinet.server->ClearFaults();
        HaveRecords(c.revenges, c.history);
        Open();
        EXPECT_EQ(screen->GetMenuCursor(), c.opensOn);
        Press(c.toRefused);
        Press(kAccel);
        Run(30, [&] { Frame(); });
        EXPECT_TRUE(screen->IsInMenu());
        // Back leaves the screen with the host's back value.
        Press(kBrake);
        // The refusal must not block the menu: the brake still leaves it afterwards.
        ASSERT_TRUE(UntilEnd());
        EXPECT_EQ(screen->GetEndId(), Screen::kEndBack);
        screen->Remove();
    }
}

// No revenges are served, so the notice comes up and the key closes it. The screen then ends with
// kEndList just as after a real choice, and kRootNone is what tells that no target was chosen.
TEST_F(Revenges, AnEmptyRevengeListIsAFailedRequest) {
    HaveRecords(true, true);
    Open();
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return message.IsInEnd(); }));
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndList);
    EXPECT_EQ(Accessor().m_RootId, TargetDataAccessor::kRootNone);
}

TEST_F(Revenges, AHistoryOpponentIsRacedInTheAreaChosenOnTheMap) {
    HaveRecords(true, true);
    ServeHistory();
    ServeGhostList({0, 1, 2});
    OpenHistory();
    Shoot("target-history-list");
    // A step right and one back left must end on the first opponent again, so the map below
    // belongs to kOpponent.
    Press(kRight);
    Settle(screen->GetHistoryMovie());
    Press(kLeft);
    Settle(screen->GetHistoryMovie());
    EXPECT_EQ(screen->GetHistoryCursor(), 1);
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaMap() && screen->GetAreaMapMovie().IsInEnd(); }));
    EXPECT_EQ(screen->GetAreaMapCursor(), 1);
    Press(kRight);
    Settle(screen->GetAreaMapMovie());
    EXPECT_EQ(screen->GetAreaMapCursor(), 2);
    // The second place on the map shows the number 2 but stands for area 1, which is the course id
    // and the area of the ghost raced.
    EXPECT_EQ(menu::GetInt(screen->GetAreaMapMovie(), "displayed_area_id04"), 2);
    EXPECT_EQ(screen->GetSelCourseId(), 1);
    Shoot("target-history-area-map");
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(Accessor().m_RootId, pb::GHOST_SELECT_FROM_HISTORY);
    // The memory keeps the place, counted from 1, and not the area.
    EXPECT_EQ(TargetMenuMemory::Get().position, 2);
    const TargetGhost_Car_data* ghost = Accessor().GetSelectedGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetCarId(), kOpponent);
    EXPECT_EQ(ghost->area, 1);
}

TEST_F(Revenges, TheAreaMapOpensOnAFreeAreaAndDropsMovesTowardsLockedOnesOnly) {
    // The opponent holds the crowns of areas 0 and 1, which other cabinets race now.
    pb::CrownList crowns;
    for (const int area : {0, 1}) {
        pb::Crown& crown = *crowns.add_crowns();
        crown.set_car_id(kOpponent);
        crown.set_area(area);
        // Ten minutes ahead of the game's time, so both crowns stay locked throughout the test.
        crown.set_unlock_at(game.GetTime() + 600);
        *crown.mutable_car() = MakeTargetCar(kOpponent, "DELTA");
    }
    Serve("/resource/crown_list", crowns);
    Mode::NetService& net = *Mode::NetService::GetInstance();
    net.LoadCrownList();
    // The locks are known only once the crown list has been fetched, so the check must be over
    // before the map is opened.
    ASSERT_TRUE(WaitUntil([&] {
        net.Update();
        return net.GetCrownListState() != Mode::ESystemState_Checking;
    }));
    HaveRecords(true, true);
    ServeHistory();
    ServeGhostList({0, 1, 2});
    // The last choice was area 0's place.
    TargetMenuMemory::Get().position = 1;
    OpenHistory();
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaMap() && screen->GetAreaMapMovie().IsInEnd(); }));
    // The remembered place 1 is area 0 and place 2 is area 1, both locked, so the map opens on
    // place 3, area 2.
    EXPECT_EQ(screen->GetAreaMapCursor(), 3);
    // The step would lead to place 2, which is locked, so it is dropped and the cursor stays.
    Press(kLeft);
    Settle(screen->GetAreaMapMovie());
    EXPECT_EQ(screen->GetAreaMapCursor(), 3);
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(Accessor().GetSelectedGhost()->area, 2);
}

TEST_F(Revenges, TimeUpOnTheHistoryRacesARandomGhostOfTheOpponentUnderTheCursor) {
    HaveRecords(false, true);
    ServeHistory();
    // An empty answer leaves the opponent without listed ghosts, so the screen has to draw an area
    // by itself.
    ServeGhostList({});
    const int level = Sys::VersionInfo::GetInstance().GetContentLevelCapped();
    // Every draw of an empty list lands on an area that the content offers, or on entry 0 where it is refused.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Fixes the draw, so that a failing seed can be run again. The seed is captured by value,
        // as the function is kept beyond this statement.
        TargetDataAccessor::SetSeedSource([seed] { return seed; });
        OpenHistory();
        TargetMenuState::GetTimer().Start(1);
        ASSERT_TRUE(UntilEnd());
        EXPECT_EQ(screen->GetEndId(), Screen::kEndTimeUp);
        // Although the end id says time-up, the target counts as chosen from the history.
        EXPECT_EQ(Accessor().m_RootId, pb::GHOST_SELECT_FROM_HISTORY);
        const TargetGhost_Car_data* ghost = Accessor().GetSelectedGhost();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->GetCarId(), kOpponent);
        const int drawn = screen->GetGhostListRandomId();
        EXPECT_EQ(ghost->area, drawn);
        // The area drawn must be one that the present content level offers, whichever seed was
        // used.
        EXPECT_FALSE(Screen::IsRandomAreaRefused(drawn, level)) << drawn;
        screen->Remove();
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
    }
}

// The rule is a static function, so it is checked without a screen or a server. Area 6 is refused
// at level 2 and free at 3, area 8 is refused at 0 and free at 1, and -1 is not refused even at
// the lowest level tried.
TEST(RevengeAreas, TheRefusedAreasOfARandomGhostFollowTheContentLevel) {
    EXPECT_TRUE(Screen::IsRandomAreaRefused(4, 3));
    EXPECT_FALSE(Screen::IsRandomAreaRefused(6, 3));
    EXPECT_TRUE(Screen::IsRandomAreaRefused(6, 2));
    EXPECT_FALSE(Screen::IsRandomAreaRefused(8, 1));
    EXPECT_TRUE(Screen::IsRandomAreaRefused(8, 0));
    EXPECT_FALSE(Screen::IsRandomAreaRefused(-1, 0));
}

TEST_F(Revenges, TheTutorialIsMarkedSeenAtOnce) {
    SetTutorials(0);
    HaveRecords(true, true);
    Make();
    // Read straight after Make and before any key, so leaving during the tutorial would not bring
    // it back.
    EXPECT_NE(game.GetUserData().tutorials & pb::TUTORIAL_GHOST_REVENGE, 0u);
    ASSERT_TRUE(Ready([&] { return screen->GetTutorialMovie().IsInEnd(); }));
    Shoot("target-revenge-tutorial");
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInMenu() && screen->GetMenuMovie().IsInEnd(); }));
    // The second visit of the play goes straight to the menu.
    screen->Remove();
    // Open presses no key, so it would fail if the tutorial came up a second time.
    Open();
}

}  // namespace
}  // namespace test
