/*
 * Runs the parts of a car one at a time on made-up input, from tune levels and drivetrain to body,
 * lights and sound. Parts with state are set up first and then stepped once per frame, kSecond
 * frames to a second, so many expected values hold only for the exact number of steps taken.
 */
#include <gtest/gtest.h>

#include "Vorna/Base/rkResponse.h"
#include "Vorna/Car/rkFfbFader.h"
#include "tests/Vorna/Cars/TestTrack.h"

namespace rk::test {
namespace {

SVehicleParam Build(int power, int handling, int carType = 0, bool isCardPlay = true) {
    return CVehicleParamBuilder().Build(ERegion::Metro, carType, isCardPlay, power, handling, ETransmission::MT, {},
                                        false);
}

TEST(VehicleParam, TuneLevelsAreLimitedAndSpanTheFactors) {
    // With power at 22, a handling of 22 is cut to 10.
    EXPECT_EQ(Build(22, 22).nHandling, 10);
    EXPECT_EQ(Build(-5, 99, 1000).nPower, 0);
    EXPECT_EQ(Build(-5, 99, 1000).eCarType, 0);
    EXPECT_FLOAT_EQ(Build(0, 0).factors.fSpeed, 0.95f);
    EXPECT_FLOAT_EQ(Build(22, 10).factors.fPower, 1.398f);
    EXPECT_FLOAT_EQ(Build(10, 22).factors.fGrip, 1.208f + 0.07f);
    EXPECT_GT(Build(0, 9).suspension.fSpringRate, Build(0, 8).suspension.fSpringRate);
    EXPECT_EQ(Build(0, 6).dimension.fRideHeight, 255.0f);
    EXPECT_EQ(Build(0, 6, 34).dimension.fRideHeight, 300.0f);
    EXPECT_EQ(Build(0, 0, 0, false).nShownPower, 4);
}

TEST(VehicleParam, ImpossibleTyresFallBackToTheDefaults) {
    STireDimension tires;
    EXPECT_TRUE(GetTireDimension(tires, {.vFront = {7.5f, 3.2f, 12.0f}}));
    EXPECT_EQ(tires.vFront.x, 750.0f);
    for (const SConfigCarInfo& car : {SConfigCarInfo{.vRear = {7.0f, 3.0f, -3.9f}}, SConfigCarInfo{.nSporkNum = 0},
                                      SConfigCarInfo{.vFront = {NAN, 3.0f, 14.0f}}}) {
        // One bad value on either axle, or an nSporkNum of 0, resets both axles; the 750 left in
        // tires by the first call must go too.
        EXPECT_FALSE(GetTireDimension(tires, car));
        EXPECT_EQ(tires.vFront, STireDimension{}.vFront);
        EXPECT_EQ(tires.vRear, STireDimension{}.vRear);
    }
}

TEST(SpeedWeights, ExtrapolateFromTheReferenceCars) {
    using Weights = std::array<float, kSpeedClassCount>;
    EXPECT_EQ(TuneBlend(10, 10).afWeight, (Weights{0, 0, 0, 1, 0, 0}));
    // The weights still add up to 1 beyond the reference cars: -1 + 1 + 1 subtracts one car and
    // adds two.
    EXPECT_EQ(TuneBlend(22, 22).afWeight, (Weights{0, 0, 0, -1, 1, 1}));
    EXPECT_EQ(TuneBlend(10, 0).afWeight, (Weights{1, -1, 0, 1, 0, 0}));
    EXPECT_EQ(TuneBlend(0, 10).afWeight, (Weights{1, 0, -1, 1, 0, 0}));
}

TEST(Transmission, AShiftCutsTheThrottleUntilTheClutchLocks) {
    const SVehicleParam param = Build(0, 0);
    CTransmission drive;
    drive.Init(param.engine, param.gearbox, param.axle, false);
    drive.InitGearAtSpeed(110.0f * kKmh);
    ASSERT_EQ(drive.GetGear(), 2);
    int frames = 0;
    // The first step starts the shift, so the clutch is looked at only afterwards; the frame limit
    // ends the loop if it never locks.
    do {
        const float before = drive.EngineRevRatio();
        drive.DrivetrainStep(1.0f / kSecond, {.fThrottle = 1.0f, .nGear = 3});
        EXPECT_LT(drive.EngineRevRatio(), before);
    } while (drive.GetClutch() == CTransmission::EClutch::IntoGear && ++frames < kSecond);
    EXPECT_EQ(drive.GetClutch(), CTransmission::EClutch::Engaged);

    drive.DrivetrainStep(1.0f / kSecond, {.nGear = 99});
    EXPECT_EQ(drive.GetGear(), 6);
    drive.DrivetrainStep(1.0f / kSecond, {.nGear = kGearReverse});
    // Reverse borrows the first ratio with its sign turned.
    EXPECT_FLOAT_EQ(drive.GearRatio(), -param.gearbox.fFinal * param.gearbox.aRatio[0]);
}

TEST(Transmission, LiftingOffBlowsOffAtOnceAndBackfiresTwelveFramesLater) {
    CBoostGauge gauge;
    CBackfire backfire;
    gauge.BoostInit(5);
    std::vector<int> blowOffs;
    std::vector<int> backfires;
    // Starting at -kSecond gives one second of full throttle to build the pressure up to 2, with
    // the lift falling on frame 0.
    for (int frame = -kSecond; frame < kSecond; ++frame) {
        const float throttle = frame < 0 ? 1.0f : 0.0f;
        if (frame == 0) {
            EXPECT_NEAR(gauge.GetPressure(), 2.0f, 1e-3f);
        }
        gauge.BoostStep(0.8f, throttle, false);
        backfire.BlowOffStep(0.8f, throttle, false);
        if (gauge.HasJustReleased()) {
            blowOffs.push_back(frame);
        }
        if (backfire.BlowOffFired()) {
            backfires.push_back(frame);
        }
    }
    ASSERT_FALSE(blowOffs.empty());
    EXPECT_EQ(blowOffs.front(), 0);
    EXPECT_EQ(backfires, std::vector{12});
    EXPECT_NEAR(gauge.GetPressure(), -0.5f, 1e-3f);
}

TEST(CarBody, WheelsNeverSeemToStandStill) {
    // 72.5 and 217 degrees are just past one and three steps of 72, where five equal spokes would
    // look nearly still, so 27 is shown. A slow turn of 10 passes unchanged, and the sign is kept.
    for (const auto& [turned, shown] : {std::pair{10.0f, 10.0f}, {72.5f, 27.0f}, {-72.5f, -27.0f}, {217.0f, 27.0f}}) {
        CCarBody body;
        body.WheelSpinDisplay(0, turned * kDegree);
        EXPECT_NEAR(ToDegrees(body.GetWheelSpin()), shown, 0.02f) << turned;
    }
}

TEST(CarBody, IsLiftedOffTheRoadAndLetsItsWheelsHang) {
    CCarBody body;
    // At height 200 the body is pushed up by 10 and scrapes, with the wheel touching at 0.
    EXPECT_NEAR(body.WheelPoses({}, {0.0f, 200.0f, 0.0f}, {}).y, 10.0f, 0.01f);
    EXPECT_TRUE(body.IsScraping());
    EXPECT_NEAR(body.GetWheel(0).vContact.y, 0.0f, 0.01f);
    // At 500 the road is out of reach: there is no push, and the wheel hangs 420 lower, at 80.
    EXPECT_EQ(body.WheelPoses({}, {0.0f, 500.0f, 0.0f}, {}).y, 0.0f);
    EXPECT_FALSE(body.GetWheel(3).bContact);
    EXPECT_NEAR(body.GetWheel(3).vContact.y, 80.0f, 0.01f);
}

TEST(CarModel, RecoveryEasesBackFromItsFloor) {
    CRecovery recovery;
    recovery.RecoveryHit(0.5f);
    EXPECT_FLOAT_EQ(recovery.GetFactor(), 0.86f);
    for (const float expected : {0.93f, 1.0f}) {
        // Each 226 frames add 0.07, so 0.86 is back at 1 after 452.
        for (int frame = 0; frame < 226; ++frame) {
            recovery.RecoveryStep();
        }
        EXPECT_NEAR(recovery.GetFactor(), expected, 0.001f);
    }
}

TEST(CarModel, HeadlightsFlashThreeTimesHoweverLongTheButtonIsHeld) {
    CFlashBlink flash(0.66f);
    int flashes = 0;
    for (int frame = 0; frame < kSecond; ++frame) {
        const bool wasLit = flash.IsLit();
        flash.Step(frame < 30);
        // Counts changes from dark to lit, so a flash lasting several frames counts once.
        flashes += flash.IsLit() && !wasLit;
    }
    EXPECT_EQ(flashes, 3);
    EXPECT_EQ(flash.GetCount(), 1);
}

TEST(FfbFader, FadesInFromHalfKeepsSpikesAndEndsNeutral) {
    const SFfbInfo source{1.0f, 1.0f, 1.0f, 0.0f};
    CFfbFader fader;
    fader.SetEnabled(true);
    fader.Step(source);
    // The first step gives 0.5 + 0.01 of the source; the 50 steps that follow bring it to full
    // strength.
    EXPECT_FLOAT_EQ(fader.GetOutput().fCentre, 0.51f);
    for (int frame = 2; frame < 52; ++frame) {
        fader.Step(source);
    }
    fader.Step({1.0f, 1.0f, 1.0f, -0.7f});
    EXPECT_EQ(fader.GetOutput().fKick, 0.0f);
    // A kick comes out one step late, so this step, whose own kick is 0, still delivers the -0.7
    // at full size.
    fader.Step(source);
    EXPECT_FLOAT_EQ(fader.GetOutput().fKick, -0.7f);

    fader.SetEnabled(false);
    for (int frame = 0; frame < 102; ++frame) {
        fader.Step(source);
    }
    EXPECT_EQ(fader.GetOutput().fCentre, 0.0f);
    // Neutral is not all zero: stiffness and viscosity settle at 0.3 and 0.5.
    EXPECT_FLOAT_EQ(fader.GetOutput().fStiffness, 0.3f);
    EXPECT_FLOAT_EQ(fader.GetOutput().fViscosity, 0.5f);
}

TEST(EngineSound, SourcesAreSpreadRoundTheListenerAndChangeBand) {
    CSoundListener listener;
    listener.Update({5000.0f, 0.0f, 0.0f}, MtxRotAxis(kQuarterTurn, EAxis::Y), {1000.0f, 0.0f, 0.0f});
    CEngineSource engine;
    engine.Start(300.0f, kRivalEngineGain);
    // A metre ahead, a metre up and a metre to the right of a listener who faces -x.
    engine.Update(listener, {4000.0f, 1000.0f, -1000.0f}, {101000.0f, 0.0f, 0.0f}, 150.0f);
    // Height is dropped; the metre to the right becomes 10 on x and the metre ahead becomes -30 on
    // z.
    EXPECT_LT(Length(engine.GetRecord().vPosition - Vec3{10.0f, 0.0f, -30.0f}), 0.01f);
    // Velocity is relative to the listener: 101000 - 1000 = 100000, scaled to 50.
    EXPECT_NEAR(engine.GetRecord().vVelocity.x, 50.0f, 0.01f);
    EXPECT_EQ(engine.GetRecord().nPitch, HzToCent(25166));
    engine.Update(listener, {}, {}, 100.0f);
    EXPECT_EQ(engine.GetBand(), 2);
    engine.Update(listener, {}, {}, 80.0f);
    EXPECT_EQ(engine.GetBand(), 1);
}

TEST(EngineSound, TrafficCompetesForVoices) {
    CVoicePools pools;
    std::array<COtherSource, 5> sources;
    const auto hearAt = [&](COtherSource& source, float distance) {
        source.Update({}, {distance, 0.0f, 0.0f}, {});
        source.RequestVoice(pools);
        return source.HasVoice();
    };
    for (int i = 0; i < 5; ++i) {
        sources[i].Start(i == 4 ? kTruckCarType : kFirstTrafficCarType, 0.0f);
        // Three cars take the voices open to them, so the fourth gets none; the truck does not
        // compete with them and is heard.
        EXPECT_EQ(hearAt(sources[i], 29999.0f), i != 3);
    }
    // At 30000 a source is out of hearing and gives up its voice, which source 3 takes next;
    // source 0 gets one again once source 1 lets go.
    EXPECT_FALSE(hearAt(sources[0], 30000.0f));
    EXPECT_TRUE(hearAt(sources[3], 0.0f));
    sources[1].ReleaseVoice();
    EXPECT_TRUE(hearAt(sources[0], 0.0f));
}

}  // namespace
}  // namespace rk::test
