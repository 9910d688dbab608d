/*
 * Tests the target menu's host with scripted screens in place of real ones, so that the cursor,
 * the refusals, the opening of items and the ending are the host's own doing. Make builds and
 * starts a host: given -1, each screen ends with its own back value and the menu returns, while
 * another end id counts as a choice. Keys and frames then drive it, and the created and removed
 * counters of the scripted screens show what it opened. The second half puts the host on a manual
 * clock with a competition schedule and checks when that item opens.
 */
#include <gtest/gtest.h>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/System/Protobuf/service.pb.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Target/HostFixture.h"

namespace test {
namespace {

using Host = HostFixture;

// Keys pressed on at either end must leave the cursor there; it neither wraps round nor reaches
// the competition item.
TEST_F(Host, WithoutACompetitionTheCursorStopsAtTheSearch) {
    Make(-1);
    for (int step = 0; step < 6; ++step) {
        Press(kRight, [&] { Frame(); });
    }
    EXPECT_EQ(host->GetCursor(), MenuLayoutTarget2::kSearch);
    // The host's cursor and the selection shown by the movie are separate values and must agree.
    EXPECT_EQ(menu::GetSelection(host->GetMovie()), MenuLayoutTarget2::kSearch);
    for (int step = 0; step < 6; ++step) {
        Press(kLeft, [&] { Frame(); });
    }
    EXPECT_EQ(host->GetCursor(), MenuLayoutTarget2::kChallengeMap);
}

TEST_F(Host, RevengesWithoutAnyBattleAreRefused) {
    Make(-1);
    Press(kRight, [&] { Frame(); });
    Press(kRight, [&] { Frame(); });
    ASSERT_EQ(host->GetCursor(), MenuLayoutTarget2::kRevengesAndHistory);
    EXPECT_EQ(menu::GetInt(host->GetMovie(), "item_select02"), 1);
    Press(kAccel, [&] { Frame(); });
    // That nothing opens can only be shown by waiting, so 30 frames pass before the counters are
    // read.
    Run(30, [&] { Frame(); });
    EXPECT_EQ(host->GetRunningScreen(), nullptr);
    EXPECT_EQ(scripted[MenuLayoutTarget2::kRevengesAndHistory]->created, 0);
    EXPECT_FALSE(host->IsFinished());
}

TEST_F(Host, TimeUpInTheMenuOpensNoScreenAndLeavesWithNoGhost) {
    Make(-1);
    Press(kRight, [&] { Frame(); });
    Press(kRight, [&] { Frame(); });
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(Run(
        200, [&] { Frame(); }, [&] { return host->IsFinished(); }));
    // The cursor stood two items to the right when the time ran out, so it was the host that moved
    // it to the by-level item.
    EXPECT_EQ(host->GetCursor(), MenuLayoutTarget2::kByLevel);
    EXPECT_EQ(TargetMenuMemory::Get().rootId, MenuLayoutTarget2::kRootTimeUp);
    for (const ScriptedScreen* screen : scripted) {
        EXPECT_EQ(screen->created, 0);
    }
}

TEST_F(Host, AScreenLeftBackwardsReturnsToTheMenuAndOneThatChoseEndsIt) {
    Make(-1);
    // The first item's screen ends with 4, which is also its back value, so the host takes the end
    // as a step back and not as a choice.
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Run(
        100, [&] { Frame(); }, [&] { return host->GetRunningScreen() != nullptr; }));
    EXPECT_EQ(host->GetRunningScreen(), scripted[MenuLayoutTarget2::kChallengeMap]);
    ASSERT_TRUE(Run(
        100, [&] { Frame(); }, [&] { return host->GetRunningScreen() == nullptr; }));
    EXPECT_EQ(scripted[MenuLayoutTarget2::kChallengeMap]->removed, 1);
    EXPECT_TRUE(Load([&] { Frame(); }, [&] { return host->GetMovie().IsInEnd(); }));
    EXPECT_FALSE(host->IsFinished());
}

TEST_F(Host, AChallengeNeedsNoLockAndEndsTheMenu) {
    // End id 0 differs from the back value 4, so the host treats the screen as having chosen a
    // target.
    Make(0);
    TargetDataAccessor::Create();
    // A scripted screen chooses nothing, so the root that a real one would leave behind is set by
    // hand before the item is opened.
    TargetDataAccessor::GetInstance()->m_RootId = k529::protobuf::GHOST_CHALLENGE;
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Run(
        200, [&] { Frame(); }, [&] { return host->IsFinished(); }));
    EXPECT_EQ(scripted[MenuLayoutTarget2::kChallengeMap]->removed, 1);
    EXPECT_EQ(host->GetDataCheck(), MenuLayoutTarget2::DataCheck::Done);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, k529::protobuf::GHOST_CHALLENGE);
}

TEST_F(Host, TheMenuCanBeRead) {
    Make(-1);
    UseGlyphCache();
    // The callback stays registered until the fixture's destructor clears the layers.
    LayoutLayerMgr::GetInstance().Regist([&] { host->Draw(); }, menu::kLayerScreen);
    Press(kRight, [&] { Frame(); });
    Run(20, [&] { Frame(); });
    const Picture picture = DrawFrame([&] {
        Frame();
        host->DrawUpdateText();
    });
    Keep(picture, "target-menu");
    DropGlyphCache();
}

}  // namespace
}  // namespace test

namespace test {
namespace {

namespace pb = k529::protobuf;

constexpr std::time_t kStart = 1'380'585'600;  ///< 1 October 2013, 00:00 UTC.

/// The clock comes before the play state that reads it.
struct ClockFirst {
    common::ManualClock clock{std::chrono::system_clock::from_time_t(kStart)};
};

/// A competition whose qualifying opens after an hour, and whose final has a break from 203,000 seconds on.
class CompetitionItem : public ClockFirst, public HostFixture {
protected:
    CompetitionItem() {
        Mode::GameInfo::Initialize(clock).SetGameInput(input);
        GhostCompetitionTargetMgr::Create();
        pb::RegisterSystemInfoResponse response;
        pb::GhostCompetitionSchedule& schedule = *response.mutable_competition_schedule();
        schedule.set_qualifying_period_start_at(kStart + 3600);
        schedule.set_qualifying_period_close_at(kStart + 100'000);
        schedule.set_competition_start_at(kStart + 200'000);
        schedule.set_competition_close_at(kStart + 208'000);
        schedule.set_competition_end_at(kStart + 300'000);
        // A part of 3000 seconds and a break of 600 repeat from the final's start: racing from
        // 200,000, a break from 203,000, racing again from 203,600. The close at 208,000 cuts the
        // third part short.
        schedule.set_length_of_period(3000);
        schedule.set_length_of_interval(600);
        GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(response);
    }

    ~CompetitionItem() override { GhostCompetitionTargetMgr::Destroy(); }

    // The user record holds one car and one state, both at index 0.
    void SetCarState(pb::GhostCompetitionParticipantState state) {
        pb::LoadUserResponse user;
        user.add_cars()->set_car_id(5);
        user.add_car_states()->set_competition_state(state);
        GhostCompetitionTargetMgr::GetInstance()->SetLoadUserResponse(user, 0);
    }
};

TEST_F(CompetitionItem, OpensDuringTheQualifyingAndTheFinalsRunningPartsForAQualifiedCar) {
    // The rows sit on the edges of the phases: 3599 is still closed and 3600 open, while 100,000
    // and 208,000 are already closed. A car that is not qualified gets icon 4 in the final,
    // whether a part is running or not.
    const struct {
        int second;
        bool qualified;  ///< The player's car may race the final.
        int icon;
        bool opens;
    } rows[] = {
        {3599, true, 1, false},    {3600, true, 2, true},      {100'000, true, 6, false},
        {200'000, true, 3, true},  {200'000, false, 4, false}, {203'000, true, 6, false},
        {208'000, true, 6, false}, {208'000, false, 4, false}, {300'000, true, 5, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.second);
        clock.Advance(std::chrono::seconds(kStart + row.second - clock.UtcSeconds()));
        SetCarState(row.qualified ? pb::COMPETITION_QUALIFIED : pb::COMPETITION_NOT_PARTICIPATED);
        // Clock and car state are set before the host is built, so each row starts a new host in
        // its own phase.
        Make(-1);
        // The cursor starts at item 0 and moves one item for a key, so the item's index is the
        // number of presses. The item can be reached even while it is closed.
        for (int step = 0; step < MenuLayoutTarget2::kCompetition; ++step) {
            Press(kRight, [&] { Frame(); });
        }
        EXPECT_EQ(host->GetCursor(), MenuLayoutTarget2::kCompetition);
        EXPECT_EQ(menu::GetInt(host->GetMovie(), "whole_1st_icon00"), row.icon);
        Press(kAccel, [&] { Frame(); });
        Run(60, [&] { Frame(); });
        // Must be read before the reset below, as the host owns the screens and scripted holds
        // plain pointers to them.
        EXPECT_EQ(scripted[MenuLayoutTarget2::kCompetition]->created, row.opens ? 1 : 0);
        host.reset();
    }
}

}  // namespace
}  // namespace test
