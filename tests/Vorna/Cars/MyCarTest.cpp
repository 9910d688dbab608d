/*
 * Drives the player's car through TestTrack and checks what a driver would notice: gears, speed,
 * grip, walls, sounds and camera views. A test sets up a stage and a car, steps it frame by frame
 * with given controls or with Follow, and reads the state after the step. Many limits are bands,
 * since they come out of the simulation rather than a formula. The camera tests carry points into
 * view space, where -z is straight ahead.
 */
#include <gtest/gtest.h>

#include "Vorna/Base/rkRandom.h"
#include "Vorna/Base/rkResponse.h"
#include "Vorna/Camera/rkMyCarCamera.h"
#include "Vorna/Camera/rkRaceCamera.h"
#include "Vorna/Car/Player/rkMyCarAutoDrive.h"
#include "tests/Vorna/Cars/TestTrack.h"

namespace rk::test {
namespace {

constexpr std::string_view kCityLoop = "Dev_TkC1In";
constexpr std::string_view kMountain = "Dev_Hk";

float GetSlipDegrees(const TestTrack& track) {
    return ToDegrees(track.player.GetState().slip.nAngle);
}

TEST(MyCar, AnAutomaticStartsInSecondAndShiftsUpToItsTopSpeed) {
    for (const auto& [power, top] : {std::pair{0, 301.0f}, {22, 338.0f}}) {
        TestTrack track({.px = 85000.0f, .kmh = 0.0f, .power = power, .carType = 0});
        std::vector<int> gears;
        for (int frame = 0; frame < 60 * kSecond; ++frame) {
            track.Step({.fAccel = 1.0f});
            // The first step records the starting gear; after that only shifts add an entry.
            // Hunting between two gears would make the list longer than the expected five.
            if (gears.empty() || track.player.GetSoundState().bUpshift || track.player.GetSoundState().bDownshift) {
                gears.push_back(track.player.GetTransmission().GetGear());
            }
        }
        EXPECT_EQ(gears, (std::vector{2, 3, 4, 5, 6}));
        EXPECT_NEAR(track.Kmh(), top, 3.0f);
        EXPECT_TRUE(track.player.ShiftLamp());
        EXPECT_EQ(GetMyCarCamera(track.player, EView::Third).afBlur[0], 0.96f);
    }
}

TEST(MyCar, AManualHeldInGearBouncesOnTheLimiter) {
    TestTrack track({.transmission = ETransmission::MT});
    // Six seconds let the revs reach the limiter before the ratios are collected.
    track.Run(6 * kSecond, {.fAccel = 1.0f, .nGear = 3});
    std::vector<float> ratios;
    for (int frame = 0; frame < 4 * kSecond; ++frame) {
        track.Step({.fAccel = 1.0f, .nGear = 3});
        ratios.push_back(track.player.GetTransmission().EngineRevRatio());
    }
    // Checking both ends shows that the revs swing between them; a steady value would fail one of
    // the two.
    EXPECT_NEAR(std::ranges::min(ratios), 0.965f, 0.01f);
    EXPECT_NEAR(std::ranges::max(ratios), 0.99f, 0.01f);
}

TEST(MyCar, ParkedOnABankedSlopeItSettlesAndStaysPut) {
    TestTrack track({.stage = kMountain, .az = 2000000.0f, .kmh = 0.0f});
    track.Run(2 * kSecond, {});
    const Vec3 parked = track.player.GetState().vPosition;
    track.Run(5 * kSecond, {});
    // Proves that the car really stands tilted; on level ground the test would say little.
    EXPECT_LT(track.player.GetState().rotation.y.y, 0.9999f);
    EXPECT_LT(Length(track.player.GetState().vPosition - parked), 1.0f);
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        const Vec3 contact = track.player.GetBody().GetWheel(wheel).vContact;
        EXPECT_NEAR(contact.y, track.player.GetTracker().GetHeightUnder(ToPlane(contact)), 10.0f);
    }
}

TEST(MyCar, GripsWhenLedSlidesWhenPushedAndStraightensAgain) {
    TestTrack track({.px = 80000.0f, .kmh = 180.0f});
    track.Run(kSecond, {.fSteering = 0.2f, .fAccel = 0.5f});
    // Positive steering turns left, and the sideways position grows to the right, so the speed
    // across the road is negative.
    EXPECT_LT(track.player.GetTracker().GetPxSpeed(), -1000.0f);
    EXPECT_NEAR(GetSlipDegrees(track), 2.0f, 1.5f);
    EXPECT_EQ(track.player.GetEffectInfo().afSlip[2], 0.0f);

    track.Run(2 * kSecond, {.fSteering = 1.0f, .fAccel = 1.0f});
    EXPECT_NEAR(GetSlipDegrees(track), 15.0f, 5.0f);
    EXPECT_GT(track.player.GetEffectInfo().afSlip[2], 0.5f);
    EXPECT_GT(track.player.GetSoundState().aLoop[SEngineSoundState::kSqueal].fVolume, 0.8f);
    EXPECT_GT(track.player.GetFeedback().fCentre, 0.2f);
    // The body leans out of the bend, onto its right wheels.
    EXPECT_LT(track.player.GetBody().GetWheel(1).fLength, track.player.GetBody().GetWheel(0).fLength - 30.0f);

    track.Run(3 * kSecond / 2, {});
    EXPECT_NEAR(GetSlipDegrees(track), 0.0f, 1.0f);
}

TEST(MyCar, EveryTuneLapsCleanlyAndAHigherOneIsFaster) {
    for (const std::string_view stage : {kCityLoop, kMountain}) {
        // Starts again for each stage. The levels rise, so each drive is compared with the next
        // weaker tune on the same road.
        float slowerOdo = 0.0f;
        for (const int level : {0, 5, 10, 16}) {
            TestTrack track({.stage = stage, .power = level, .handling = level});
            for (int frame = 0; frame < 100 * kSecond; ++frame) {
                track.Step(track.Follow());
                ASSERT_FALSE(track.player.GetHitBody().wall.bWall) << stage << " at level " << level;
            }
            EXPECT_GT(track.player.GetOdo(), slowerOdo);
            slowerOdo = track.player.GetOdo();
        }
    }
}

TEST(MyCar, AWallCostsSpeedAndIsSeenHeardAndFelt) {
    TestTrack track({.stage = "Dev_TkRingLeft", .px = 3000.0f, .kmh = 250.0f});
    // Stops on the first frame of contact, because the one-shot sounds and the kick are read for
    // that very frame.
    for (int frame = 0; frame < 3 * kSecond && !track.player.GetHitBody().wall.bWall; ++frame) {
        track.Step({.fSteering = 0.8f, .fAccel = 1.0f});
    }
    const float before = track.Kmh();
    EXPECT_EQ(track.player.GetEffectInfo().wallScrape.fStrength, 1.0f);
    EXPECT_TRUE(track.player.GetSoundState().aOneShot[SEngineSoundState::kScrape].bTrigger ||
                track.player.GetSoundState().aOneShot[SEngineSoundState::kCrash].bTrigger);
    EXPECT_LT(track.player.GetFeedback().fKick, 0.0f);
    EXPECT_GT(track.player.GetSample().fWall, 6500.0f);
    // The lost speed is measured over one further step, even with the accelerator held down.
    track.Step({.fAccel = 1.0f});
    EXPECT_LT(track.Kmh(), before - 30.0f);
}

TEST(MyCar, NoDrivingTakesItOffTheRoad) {
    for (const std::string_view stage : {kCityLoop, kMountain}) {
        TestTrack track({.stage = stage, .power = 22, .handling = 10, .rules = {.bReverse = true}});
        track.AddTraffic(0);
        // The fixed seed makes the wild driving the same on each run, so a failure can be
        // repeated.
        CRandom random(7);
        for (int spell = 0; spell < 400; ++spell) {
            // Braced initialisers are evaluated from left to right, so the random draws keep a
            // fixed order. They are also made in spells that do not use them.
            const SMyCarInput wild{random.Uniform() * 2.0f - 1.0f, 1.0f, random.Uniform() < 0.1f ? 1.0f : 0.0f};
            for (int frame = 0; frame < 50; ++frame) {
                // Each third spell follows the road, so the car gets moving again after being
                // driven into a wall.
                track.Step(spell % 3 == 0 ? track.Follow(0.0f, 2.0f) : wild);
                const CCourseTracker& tracker = track.player.GetTracker();
                ASSERT_GT(tracker.GetPx(), tracker.GetLeftEdge());
                ASSERT_LT(tracker.GetPx(), tracker.GetRightEdge());
                ASSERT_NEAR(track.player.GetState().fHeight, 1500.0f, 1400.0f);
            }
        }
    }
}

TEST(MyCar, WithoutReversingItIsHeldThirtyMetresBack) {
    for (const bool mayReverse : {false, true}) {
        TestTrack track({.px = 40000.0f, .kmh = 60.0f, .rules = {.bReverse = mayReverse}});
        // The car's z axis points backwards, so the loop ends when the car faces against the road
        // direction.
        while (Dot(ToPlane(track.player.GetState().rotation.z), track.player.GetTracker().GetRoadDirection()) < 0.95f) {
            track.Step({.fSteering = 1.0f, .fAccel = 0.2f});
        }
        int heldFrames = 0;
        for (int frame = 0; frame < 6 * kSecond; ++frame) {
            track.Step({.fAccel = 1.0f});
            heldFrames += track.player.GetState().bHeldBack;
        }
        // The car may fall 30 m behind its furthest point. The extra metre in the limit leaves
        // room for the car to come to rest.
        EXPECT_EQ(track.player.GetFurthestOdo() - track.player.GetOdo() > 31000.0f, mayReverse);
        EXPECT_EQ(heldFrames > 3 * kSecond, !mayReverse);
    }
}

TEST(MyCar, AForcedSlowDownTakesAHundredKmhASecond) {
    TestTrack track({.kmh = 200.0f});
    track.Run(kSecond, {.bSlowDown = true});
    EXPECT_NEAR(track.Kmh(), 105.0f, 15.0f);
    // About 105 km/h is left, which takes just over a second at this rate; the rest of the time
    // shows that the car stays stopped.
    track.Run(5 * kSecond / 2, {.bSlowDown = true});
    EXPECT_LT(track.Kmh(), 1.0f);
}

TEST(MyCar, TheAutoPilotHoldsItsLaneAndSpeedThroughTheMountains) {
    // Starts well above the target speed and with a manual gearbox, so the pilot must both slow
    // the car and choose its gears.
    TestTrack track({.stage = kMountain, .kmh = 180.0f, .transmission = ETransmission::MT});
    CMyCarAutoDrive pilot;
    pilot.Init(track.player);
    pilot.SetTarget(1800.0f, 122.0f * kKmh);
    for (int frame = 0; frame < 60 * kSecond; ++frame) {
        // The pilot looks at the car as the last frame left it, so it is stepped before its
        // controls are used.
        pilot.Step(track.player);
        track.Step(pilot.GetControls());
        // The first five seconds are left for reaching the lane and the speed.
        if (frame > 5 * kSecond) {
            ASSERT_NEAR(track.player.GetTracker().GetPx(), 1800.0f, 1000.0f);
            ASSERT_NEAR(track.Kmh(), 122.0f, 10.0f);
        }
    }
}

TEST(MyCar, ThePedalSoundsOnlyWhenItCrossesItsBand) {
    TestTrack track({.kmh = 0.0f});
    // A reference kept over the steps, so the checks in the loop read the latest frame.
    const SEngineSoundState& sound = track.player.GetSoundState();
    EXPECT_EQ(sound.engine.nPitch, HzToCent(11000));
    EXPECT_EQ(sound.aLoop[SEngineSoundState::kBrake].nPitch, HzToCent(23500));
    const struct {
        float accel;
        int pressed, released;
    } frames[] = {{0.5f, 0, 0}, {0.6f, 1, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}, {0.3f, 0, 1}};
    // The press counts above 0.5 and the release only below 0.4. Falling to 0.4 and rising to 0.6
    // again stays inside the band and sounds nothing.
    for (const auto& frame : frames) {
        track.Step({.fAccel = frame.accel});
        EXPECT_EQ(sound.bAccelPressed, frame.pressed);
        EXPECT_EQ(sound.bAccelReleased, frame.released);
    }
}

TEST(Camera, EachViewLooksWhereItShould) {
    TestTrack track({.stage = kCityLoop, .az = 1000000.0f});
    track.Step(track.Follow());
    const SMyCarState& state = track.player.GetState();
    // Takes a point in the car's axes to the world, scales it to display units and then applies
    // the view. Scaling has to come last, as the car's position is in millimetres too.
    const auto see = [&](const SRenderCamera& camera, Vec3 inCarAxes) {
        return MtxApply(camera.view, (state.vPosition + MtxRotate(state.rotation, inCarAxes)) * kToDisplay);
    };
    const Vec3 ahead = see(GetMyCarCamera(track.player, EView::First), {0.0f, 800.0f, -20000.0f});
    EXPECT_LT(Length(ahead - Vec3{0.0f, 0.0f, -206.0f}), 8.0f);
    const Vec3 chased = see(GetMyCarCamera(track.player, EView::Third), {0.0f, 1100.0f, 0.0f});
    EXPECT_LT(Length(chased - Vec3{0.0f, 0.0f, -50.0f}), 2.0f);
    EXPECT_EQ(GetMyCarCamera(track.player, EView::Third).fNearClip, kDefaultNearClip);
    EXPECT_LT(Length(see(GetMyCarCamera(track.player, EView::Etc), {}) - Vec3{0.0f, 2.0f, -37.0f}), 0.2f);
    // A point 20 m behind the car must lie in front of the mirror's camera, hence the negative z.
    EXPECT_LT(see(GetMirrorCamera(track.player), {0.0f, 0.0f, 20000.0f}).z, -190.0f);

    // Models face +z.
    const SInfoCarDisp disp = track.player.GetCarDisp();
    EXPECT_GT(Dot(disp.body.z, Normalize(track.player.GetVelocity())), 0.99f);
    // Turning the offset back into the model's axes makes the result independent of where the car
    // is heading.
    EXPECT_LT(Length(MtxUnrotate(disp.body, disp.wheel[0].t - disp.body.t) - Vec3{7.0f, 0.0f, 14.0f}), 0.3f);
}

TEST(Camera, TheGoalSweepTurnsFromTheLastViewToTheCar) {
    const SRaceCamera last{{1000.0f, 2000.0f, 3000.0f}, Normalize(Vec3{1.0f, 0.2f, 1.0f}), 900, 58.0f};
    const Vec3 car{-90000.0f, 0.0f, 20000.0f};
    CGoalSweep sweep;
    sweep.Start(CameraToRender(last));
    // Any point will do here, since it goes through both views; the sweep has to begin where the
    // last camera stood.
    EXPECT_LT(Length(MtxApply(sweep.GetCamera(car).view, car) - MtxApply(CameraToRender(last).view, car)), 30.0f);
    for (int frame = 0; frame <= kSecond; ++frame) {
        sweep.Step();
    }
    // A unit vector with z of -1 means that the car is exactly in the centre of the picture.
    EXPECT_NEAR(Normalize(MtxApply(sweep.GetCamera(car).view, car * kToDisplay)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(sweep.GetCamera(car).fFov, 1.2740903f, 1e-5f);
    // Halfway between opposite directions the sum is zero and has no direction, so the first view
    // is kept.
    EXPECT_EQ(BlendCamera(last, {.View = -last.View}, 0.5f).View, last.View);
}

}  // namespace
}  // namespace rk::test
