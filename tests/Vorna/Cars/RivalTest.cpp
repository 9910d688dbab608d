/*
 * Drives story rivals round a loop stage and checks how they plan, change state, block and keep
 * pace. Most tests build a TestTrack, add a rival, then step the world frame by frame with the
 * input that Follow derives from the player's present state. The event tests advance through
 * DriveToNextState and compare the state it returns, so the order of those calls is the order of
 * the scene. The lane planner and the pace control are tested directly, without a track.
 */
#include <gtest/gtest.h>

#include "tests/Vorna/Cars/TestTrack.h"

namespace rk::test {
namespace {

using EState = CRivalController::EState;

constexpr TrackSetup kRing{.stage = "Dev_TkRingLeft", .power = 10, .handling = 10};

/// About as fast as the player on kRing, and banded to stay near him.
SStoryRivalFeature MakeRacer() {
    return {.fLevel = 0.75f, .nBand = {10, -30, 1, -1, 2, 2, 3, 0, 0, 0}};
}

/// Drives until the rival's state changes, for two minutes at most.
EState DriveToNextState(TestTrack& track, const TestRival& rival) {
    // The state on entry is kept, so a rival that never changes gives this same state back after
    // 7200 frames, and the caller's comparison fails instead of hanging.
    const EState before = rival.controller.GetState();
    for (int frame = 0; frame < 120 * kSecond && rival.controller.GetState() == before; ++frame) {
        track.Step(track.Follow());
    }
    return rival.controller.GetState();
}

TEST(LanePlanner, SteersDownhillAndPassesOnTheSideThatHasRoom) {
    CLanePlanner planner;
    planner.FieldInit({.fSpeed = 70000.0f, .fPx = 2000.0f});
    EXPECT_EQ(planner.FieldSteer(), 0.0f);
    // The truck is 30000 ahead and slower. Its centre at 1800 lies 200 to the left of the car's
    // 2000, so the field slopes down to the right and the steer is 1.
    const SCarPosition truck{4, kTruckCarType, 30000.0f, 27000.0f, 1800.0f};
    planner.FieldAddCar(truck);
    EXPECT_EQ(planner.FieldSteer(), 1.0f);

    // FieldInit starts the field afresh, so nothing of the first case is left. With an edge at
    // 2500 just 500 remain on the right, and the same truck now sends the car left.
    planner.FieldInit({.fSpeed = 70000.0f, .fPx = 2000.0f});
    planner.FieldAddEdges(-2500.0f, 2500.0f);
    planner.FieldAddCar(truck);
    EXPECT_EQ(planner.FieldSteer(), -1.0f);

    // What lies beyond a car alongside is no way out.
    planner.FieldInit({.fOdo = 30000.0f, .fPx = -1800.0f});
    // Both stand at 30000 along the road, so the truck is alongside rather than ahead.
    planner.FieldAddCar(truck);
    // The peak is read before FieldSpread raises the far side. Afterwards 6000, behind the truck,
    // must cost more than the truck itself, while the open side at -6000 stays at 0.
    const float peak = planner.FieldSideMax(2000.0f);
    planner.FieldSpread();
    EXPECT_GT(planner.FieldSideMax(6000.0f), peak);
    EXPECT_EQ(planner.FieldSideMax(-6000.0f), 0.0f);
}

TEST(Rival, KeepsUpWithThePlayerAndOvertakesTheTraffic) {
    TestTrack track(kRing);
    // The player is kept out of the hit driver, so the contacts counted below are with traffic or
    // walls.
    track.isPlayerSolid = false;
    track.AddTraffic(5);
    TestRival& rival = track.AddRival(MakeRacer(), 0.0f, 1800.0f);
    int contactFrames = 0;
    int framesBeside = 0;
    for (int frame = 0; frame < 110 * kSecond; ++frame) {
        track.Step(track.Follow());
        // The two flags are joined before adding, so a frame with both kinds of contact counts
        // once.
        contactFrames += rival.car.GetHitBody().car.bHit || rival.car.GetHitBody().wall.bWall;
        framesBeside += std::ranges::any_of(track.traffic->GetPositions(), [&](const SCarPosition& other) {
            return std::abs(other.fOdo - rival.car.GetOdo()) < 3000.0f;
        });
        ASSERT_NEAR(rival.car.GetOdo(), track.player.GetOdo(), 120000.0f);
    }
    // More than 100 frames beside other cars show that the low contact count was not earned on an
    // empty road.
    EXPECT_GT(framesBeside, 100);
    EXPECT_LT(contactFrames, 15);
}

TEST(Rival, ThePlayersLossesSlowItDown) {
    // Each call builds its own track, so the two runs differ in the losses alone.
    const auto getLead = [](int losses) {
        TestTrack track(kRing);
        track.isPlayerSolid = false;
        const TestRival& rival = track.AddRival(MakeRacer(), 0.0f, 1800.0f, losses);
        for (int frame = 0; frame < 100 * kSecond; ++frame) {
            track.Step(track.Follow());
        }
        return rival.car.GetOdo() - track.player.GetOdo();
    };
    // The lead is signed and negative when the rival is behind: with 10000 after no losses, three
    // losses have to leave it below -20000.
    EXPECT_LT(getLead(3), getLead(0) - 30000.0f);
}

TEST(Rival, AnAmbusherStandsUntilThePlayerComes) {
    TestTrack track(kRing);
    SStoryRivalFeature feature = MakeRacer();
    feature.eEventFirst = EEventFirst::Ambush;
    feature.fEventFirstOdo = 800000.0f;
    const TestRival& rival = track.AddRival(feature, 900000.0f, 3600.0f);
    EXPECT_FALSE(rival.controller.IsActive());
    EXPECT_EQ(DriveToNextState(track, rival), EState::Run);
    // Event positions count from the start of the race, which is the player's starting az: 200000
    // + 800000 = 1000000. The rival must still be within 1000 of where it was placed when it
    // wakes.
    EXPECT_NEAR(track.player.GetOdo(), kRing.az + 800000.0f, 3000.0f);
    EXPECT_NEAR(rival.car.GetOdo(), kRing.az + 900000.0f, 1000.0f);
}

TEST(Rival, AChaserLurksOutOfSightAndThenComesUp) {
    TestTrack track(kRing);
    track.isPlayerSolid = false;
    SStoryRivalFeature feature{.fLevel = 0.75f, .eEventFirst = EEventFirst::Chase, .fEventFirstOdo = 4000000.0f};
    const TestRival& rival = track.AddRival(feature, -20000.0f, 1800.0f);
    // The event is due at 200000 + 4000000 = 4200000, so at 2500000 the rival is still lurking. It
    // began 20000 behind and must have dropped back to about 300000.
    while (track.player.GetOdo() < 2500000.0f) {
        track.Step(track.Follow());
    }
    EXPECT_NEAR(track.player.GetOdo() - rival.car.GetOdo(), 300000.0f, 100000.0f);
    EXPECT_EQ(DriveToNextState(track, rival), EState::Run);
    EXPECT_NEAR(rival.car.GetOdo(), track.player.GetOdo(), 80000.0f);
}

TEST(Rival, PlaysItsLastEventInFrontOfThePlayerAndPullsOver) {
    const struct {
        EEventLast event;
        EState during, after;
        // The sign expected of the car's heading against the road at the end: -1 means it has come
        // to rest turned round.
        float facing;
    } scenes[] = {{EEventLast::Dropout, EState::Dropout, EState::Gone, 1.0f},
                  {EEventLast::Blow, EState::Blow, EState::Stopped, 1.0f},
                  {EEventLast::Spin, EState::Spin, EState::Stopped, -1.0f},
                  {EEventLast::HalfSpin, EState::HalfSpin, EState::Gone, 1.0f}};
    for (const auto& scene : scenes) {
        TestTrack track(kRing);
        track.isPlayerSolid = false;
        SStoryRivalFeature feature = MakeRacer();
        feature.eEventLast = scene.event;
        feature.fEventLastOdo = 3000000.0f;
        const TestRival& rival = track.AddRival(feature, 0.0f, 1800.0f);
        // Two changes of state are needed, for the rival first enters Approach and starts its
        // scene from there.
        ASSERT_EQ(DriveToNextState(track, rival), EState::Approach);
        ASSERT_EQ(DriveToNextState(track, rival), scene.during);
        // A target of 30000 with a tolerance of 30000 accepts any lead from 0 to 60000, but not a
        // rival behind the player.
        EXPECT_NEAR(rival.car.GetOdo() - track.player.GetOdo(), 30000.0f, 30000.0f);
        EXPECT_EQ(rival.car.GetEffectInfo().bSmokeBurst, scene.event == EEventLast::Blow);
        // Taken as the scene begins, so that the sideways move to the final resting place can be
        // measured.
        const float px = rival.car.GetTracker().GetPx();
        ASSERT_EQ(DriveToNextState(track, rival), scene.after);

        const CCourseTracker& tracker = rival.car.GetTracker();
        EXPECT_TRUE(rival.car.IsHeld());
        EXPECT_GT(std::abs(tracker.GetPx() - px), 1500.0f);
        EXPECT_GT(scene.facing * Dot(ToPlane(rival.car.GetCarDisp().body.z), tracker.GetRoadDirection()), 0.9f);
    }
}

TEST(Rival, ABlockerShutsTheDoor) {
    for (const int level : {0, 4}) {
        TestTrack track({.stage = kRing.stage, .px = -3600.0f, .power = 22, .handling = 10});
        const TestRival& rival = track.AddRival({.nFeature = {level}}, 18000.0f, 0.0f);
        for (int frame = 0; frame < 3 * kSecond; ++frame) {
            track.Step(track.Follow(-3600.0f));
        }
        // The player holds -3600 and the rival starts at 0. At level 0 it keeps its line, and at
        // level 4 it moves across in front of him; the tolerance of 1000 keeps the two results
        // apart.
        EXPECT_NEAR(rival.car.GetTracker().GetPx(), level > 0 ? -3600.0f : 0.0f, 1000.0f);
    }
}

TEST(Rival, ThePaceHasADeadBandAndRelaxesOneFactorAtATime) {
    SRivalPace pace;
    // A speed difference of 2 lies inside the dead band, so the factor stays exactly 1.
    pace.Chase(0.0f, 1000.0f, 0.0f, 1002.0f);
    EXPECT_EQ(pace.fSpeedFactor, 1.0f);
    for (int frame = 0; frame < 10 * kSecond; ++frame) {
        pace.Chase(0.0f, 1000.0f, 500000.0f, 2000.0f);
    }
    // Ten seconds far behind a faster car drive both factors to their limits, a product of 1.38.
    EXPECT_FLOAT_EQ(pace.fSpeedFactor * pace.fDistanceFactor, 1.2f * 1.15f);
    for (int frame = 0; frame < 5 * kSecond; ++frame) {
        // Tested before each Relax: the distance factor may not leave 1.15 until the speed factor
        // is back at 1.
        EXPECT_TRUE(pace.fSpeedFactor == 1.0f || pace.fDistanceFactor == 1.15f);
        pace.Relax();
    }
    EXPECT_TRUE(pace.bSettled);
}

}  // namespace
}  // namespace rk::test
