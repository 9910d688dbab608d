/*
 * Starts the race library for a single car, lays the demo's car manager over it and reads car
 * records back after each step. Update moves the manager on by one frame, and GetCar then fills
 * the two records that the fixture keeps. The library has to run before the manager is
 * initialised, so the teardown goes the other way round.
 */
#include <gtest/gtest.h>

#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Game/Scene/DemoCarManager.h"
#include "Vorna/vorna.h"
#include "rig/Driver/RaceSetups.h"

namespace {

using namespace Game;

/// The race library with the player alone, as a time attack has it.
class DemoCarManagerTest : public testing::Test {
protected:
    void SetUp() override {
        const rk::SConfig config = rig::TimeAttackSetup(Mode::GetCourseStage(0));
        rkSeqInit(&config);
        ASSERT_TRUE(DemoCarManager::Initialize());
    }
    void TearDown() override {
        DemoCarManager::Finalize();
        rkSeqEnd();
    }

    rk::SInfoCarDisp m_display;
    rk::SInfoCarEffect m_effect;
};

TEST_F(DemoCarManagerTest, EffectSwitchPulsesTheSmokeAndFiresEvery32Frames) {
    DemoCarManager::SetEffect(true);
    for (int frame = 0; frame < 300; ++frame) {
        DemoCarManager::Update();
        ASSERT_TRUE(DemoCarManager::GetCar(0, &m_display, &m_effect));
        // A triangle wave of 256 frames: frame 64 gives 0.5, frame 128 gives 1, frame 192 gives
        // 1.5 and so 0.5 again, and frame 256 is back at 0.
        const float phase = static_cast<float>(frame % 256) / 128.0f;
        const float pulse = phase > 1.0f ? 2.0f - phase : phase;
        ASSERT_FLOAT_EQ(m_effect.afSlip[3], pulse) << "frame " << frame;
        ASSERT_FLOAT_EQ(m_effect.wallScrape.fStrength, pulse) << "frame " << frame;
        ASSERT_EQ(m_effect.afSmoke[0], 0.25f);
        if (frame % 32 == 0) {
            ASSERT_TRUE(m_effect.bAfterFire) << "frame " << frame;
        }
    }
    // A missing rival's copy of the player carries no after-fire and no sparks.
    ASSERT_FALSE(DemoCarManager::GetCar(1, &m_display, &m_effect));
    EXPECT_FALSE(m_effect.bAfterFire);
    // The loop's last frame, 299, left 43 / 128 here, so the zero shows that GetCar writes the
    // record even when it answers false.
    EXPECT_EQ(m_effect.wallScrape.fStrength, 0.0f);
}

TEST_F(DemoCarManagerTest, WithoutEffectsTheRecordsAreTheRacesAndOnlyCars0To15Exist) {
    DemoCarManager::Update();
    ASSERT_TRUE(DemoCarManager::GetCar(0, &m_display, &m_effect));
    EXPECT_EQ(m_effect.afSmoke[0], 0.0f);
    EXPECT_FALSE(DemoCarManager::GetCar(15, &m_display, &m_effect));
    DemoCarManager::SetActive(true);
    EXPECT_TRUE(DemoCarManager::GetCar(15, &m_display, &m_effect));
    EXPECT_FALSE(m_display.bBrakeLamp);
    // Both neighbours of the valid range, asked while the manager is active, so the number alone
    // is what gets them refused.
    for (const int car : {-1, 16}) {
        EXPECT_FALSE(DemoCarManager::GetCar(car, &m_display, &m_effect)) << car;
    }
}

}  // namespace
