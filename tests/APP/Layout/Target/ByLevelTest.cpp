/*
 * Drives the ghosts-by-level screen with button presses and checks what each way through it leaves
 * in the shared target data. A test first sets what the server will answer, opens the screen on
 * its scale of levels, and waits for each stage's movie to reach its end state before it presses
 * again. From the scale the path leads to the area choice and a ghost list, or from the scale's
 * crown entry to the crown list. An empty answer, a failed one and a timer run out must all end
 * the screen without a new choice.
 */
#include <gtest/gtest.h>

#include "APP/Layout/Target/MenuLayoutTargetB071b.h"
#include "tests/APP/Layout/Target/ScreenFixture.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Screen = MenuLayoutTargetB071b;

/// Ghosts by level against a game server whose summaries and crowns the test writes.
class ByLevel : public ScreenFixture<Screen> {
protected:
    // The tutorial counts as seen, so that the screen opens straight on the scale; the tutorial
    // test clears the flag again.
    ByLevel() { SetTutorials(pb::TUTORIAL_GHOST_LEVEL); }

    /// The server's summary of any level and area holds these ghosts.
    void ServeGhosts(std::initializer_list<const char*> names) {
        pb::GhostSummary summary;
        // Ids count up in the order of the names: three names get 500, 501 and 502.
        std::uint32_t id = 500;
        for (const char* name : names) {
            pb::GhostCar& ghost = *summary.add_ghosts();
            *ghost.mutable_car() = MakeTargetCar(id++, name);
            ghost.set_area(2);
            ghost.set_ramp(3);
            ghost.set_ghost_level(4);
        }
        Serve("/resource/ghost_summary", summary);
    }

    // A fatal assertion leaves only the function it stands in: after a failed wait here the
    // calling test still goes on.
    void Open() {
        Make();
        ASSERT_TRUE(Ready([&] { return screen->GetLevelMovie().IsInEnd(); }));
    }

    /// Asks for the ghosts of the first area, whose answer brings the message with these lines; the host has written
    /// its network lines before the screen runs.
    void EndWithoutARoot(const char* firstLine, const char* secondLine) {
        // Written before the screen exists, so that a line the screen never touches is still here
        // at the end. That is how the tests tell an empty answer, which replaces both lines, from
        // a failed one, which replaces neither.
        AddMenuLayoutText("cmn_cnctmsg_00", "");
        AddMenuLayoutText("cmn_cnctmsg_01", kHostLine);
        Open();
        Press(kAccel);
        ASSERT_TRUE(Ready([&] { return screen->IsInAreaChoice() && screen->GetAreaMovie().IsInEnd(); }));
        Press(kAccel);
        ASSERT_TRUE(Ready([&] { return message.IsInEnd(); }));
        // Read while the message is still up, before the next press closes it.
        EXPECT_STREQ(GetMenuLayoutText("cmn_cnctmsg_00"), firstLine);
        EXPECT_STREQ(GetMenuLayoutText("cmn_cnctmsg_01"), secondLine);
        Press(kAccel);
        ASSERT_TRUE(UntilEnd());
        // The end id is the same as after a real choice; only the missing root tells that there is
        // no ghost to race.
        EXPECT_EQ(screen->GetEndId(), Screen::kEndGhostList);
        EXPECT_EQ(Accessor().m_RootId, TargetDataAccessor::kRootNone);
    }

    static constexpr const char* kHostLine = "The server is busy.";
};

TEST_F(ByLevel, ALevelAnAreaAndAGhostMakeTheRaceTarget) {
    ServeGhosts({"ALPHA", "BRAVO", "CHARLIE"});
    Open();
    Shoot("target-by-level-scale");
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaChoice() && screen->GetAreaMovie().IsInEnd(); }));
    EXPECT_EQ(screen->GetSelAreaId(), 1);
    Press(kRight);
    Settle(screen->GetAreaMovie());
    EXPECT_EQ(screen->GetSelAreaId(), 2);
    Shoot("target-by-level-area");
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInGhostList() && screen->GetGhostMovie().IsInEnd(); }));
    Shoot("target-by-level-ghosts");

    // Back reopens the area choice where it was, and the same ghosts come again.
    Press(kBrake);
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaChoice() && screen->GetAreaMovie().IsInEnd(); }));
    EXPECT_EQ(screen->GetSelAreaId(), 2);
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInGhostList() && screen->GetGhostMovie().IsInEnd(); }));

    // The reopened list stands on its first ghost again, so one step reaches the second.
    Press(kRight);
    Settle(screen->GetGhostMovie());
    // The cursor counts from one and the remembered position below from zero: BRAVO, second of
    // three, is cursor 2 and position 1.
    EXPECT_EQ(screen->GetListCursor(), 2);
    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndGhostList);
    TargetDataAccessor& accessor = Accessor();
    EXPECT_EQ(accessor.m_RootId, pb::GHOST_SELECT_BY_LEVEL);
    EXPECT_EQ(TargetMenuMemory::Get().rootId, pb::GHOST_SELECT_BY_LEVEL);
    EXPECT_EQ(TargetMenuMemory::Get().position, 1);
    EXPECT_STREQ(accessor.GetSelectedGhostName(), "BRAVO");
}

TEST_F(ByLevel, AnEmptySummarySaysThatNoGhostWasFoundAndEndsWithoutARoot) {
    EndWithoutARoot("No ghost was found.", "A ghost of your level will race you.");
}

TEST_F(ByLevel, AFailedSummaryLeavesTheHostsNetworkLinesAndEndsWithoutARoot) {
    // The fault covers each path that begins with this prefix, whatever level and area the screen
    // asks for.
    cabinet.server->AddFault({.pathPrefix = "/resource/ghost_summary", .status = 500});
    EndWithoutARoot("", kHostLine);
}

TEST_F(ByLevel, TheTutorialShowsOnceAndTimeUpOnTheScaleChoosesNothing) {
    SetTutorials(0);
    Make();
    // The flag is set as soon as the screen is made, before the player has closed the tutorial.
    EXPECT_NE(game.GetUserData().tutorials & pb::TUTORIAL_GHOST_LEVEL, 0u);
    ASSERT_TRUE(Ready([&] { return screen->GetTutorialMovie().IsInEnd(); }));
    Press(kAccel);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->GetLevelMovie().IsInEnd(); }));

    // Taken before the time runs out: the root must stay as it was, whatever value that is.
    const int root = Accessor().m_RootId;
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndGhostList);
    EXPECT_EQ(Accessor().m_RootId, root);
}

TEST_F(ByLevel, TheCrownListOpensOnTheFirstFreeHolderAndSlidesOverLockedOnes) {
    // The holders of areas 0 and 1 are raced elsewhere; area 2's is free.
    pb::CrownList crowns;
    for (const int area : {0, 1, 2}) {
        pb::Crown& crown = *crowns.add_crowns();
        crown.set_car_id(900 + area);
        crown.set_area(area);
        // Areas 0 and 1 unlock 600 after the game's present time and so are locked; area 2 has 0
        // and is free.
        crown.set_unlock_at(area < 2 ? game.GetTime() + 600 : 0);
        *crown.mutable_car() = MakeTargetCar(900 + area, area < 2 ? "LOCKED" : "FREE");
    }
    Serve("/resource/crown_list", crowns);
    Mode::NetService& net = *Mode::NetService::GetInstance();
    net.LoadCrownList();
    // No screen is running yet, so the wait has to update the service itself. It ends on any
    // result, failure included; the cursor check further down shows that the crowns arrived.
    ASSERT_TRUE(WaitUntil([&] {
        net.Update();
        return net.GetCrownListState() != Mode::ESystemState_Checking;
    }));
    Open();
    Accessor().SetCrownCarInfo();
    // The scale starts at 0 and moves one entry for a press. Each move must come to rest before
    // the next press, or the count would not lead to the crown entry.
    for (int step = 0; step < Screen::kCrownEntry; ++step) {
        Press(kRight);
        Settle(screen->GetLevelMovie());
    }
    ASSERT_EQ(screen->GetSelLevel(), Screen::kCrownEntry);
    Press(kAccel);
    ASSERT_TRUE(Ready([&] { return screen->IsInCrownList() && screen->GetCrownMovie().IsInEnd(); }));
    // Counted from one: the holders of areas 0 and 1 are entries 1 and 2, so the first free one is
    // entry 3.
    EXPECT_EQ(screen->GetListCursor(), 3);
    Shoot("target-crown-list");

    // Up runs only into locked holders: nothing moves.
    Press(kLeft);
    Settle(screen->GetCrownMovie());
    EXPECT_EQ(screen->GetListCursor(), 3);

    Press(kAccel);
    ASSERT_TRUE(UntilEnd());
    EXPECT_EQ(screen->GetEndId(), Screen::kEndCrownList);
    TargetDataAccessor& accessor = Accessor();
    EXPECT_TRUE(accessor.m_bCrownBattle);
    EXPECT_EQ(accessor.m_RootId, pb::GHOST_SELECT_BY_LEVEL);
    // The car id is 900 plus the area, so 902 is the free holder of area 2.
    EXPECT_EQ(accessor.GetSelectedGhost()->GetCarId(), 902u);
}

}  // namespace
}  // namespace test
