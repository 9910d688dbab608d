#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/HeadLightSight.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Effect/Race/RaceEffectManager.h"
#include "APP/Game/Effect/Race/RaceEffects.h"
#include "engine/Texture/FineCopy.h"
#include "tests/APP/Game/Race/RaceFixture.h"

namespace {

namespace Race = Game::RaceManager;

/// A whole race with the effects joined to it, on the generated course.
class RaceEffectsTest : public test::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        RaceEffects::Install();
    }

    void TearDown() override {
        RaceTest::TearDown();
        RaceEffectLink::Install(nullptr);
        Game::CourseManager::SetHeadLightSource(nullptr);
    }

    /// Loads the race and runs it until it has started.
    void Run(Mode::ModeId mode) {
        Start(mode);
        Load();
        for (int frame = 0; frame < 2000 && Race::GetInstance()->m_niRacePhase != ::RaceManager::kRunning; ++frame) {
            Frame();
        }
        ASSERT_EQ(Race::GetInstance()->m_niRacePhase, ::RaceManager::kRunning);
    }

    static EffectManager& Effects() { return *EffectManager::GetInstance(); }
    static CarEffectWork& Work() { return Effects().GetCarEffectWork(); }

    static int CountAlive(const EffectBillboardManager& manager) {
        int alive = 0;
        for (int i = 0; i < manager.GetPoolSize(); ++i) {
            alive += manager.GetBillboard(i) != nullptr && manager.GetBillboard(i)->IsAlive() ? 1 : 0;
        }
        return alive;
    }

    /// The race view (or another scene) of the frame drawn again, without stepping anything and without the post
    /// effects (whose exposure follows the frames), with only the given draw switch on, or none for -1.
    test::Picture Shoot(int only, Game::Scene scene = Game::kSceneRace) {
        for (int index = 0; index < EffectManager::kSwitchCount; ++index) {
            Effects().SetDrawSwitch(index, index == only);
        }
        ::RaceManager& race = *Race::GetInstance();
        const std::uint32_t flags = race.m_nDrawFlags;
        race.m_nDrawFlags &= ~::RaceManager::kDrawPostEffects;
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        Race::Draw();
        render.end(true);
        race.m_nDrawFlags = flags;
        qoRenderTextureBegin(Game::SceneManager::GetCamera(scene).texture);
        test::Picture picture = test::FinishAndRead();
        for (int index = 0; index < EffectManager::kSwitchCount; ++index) {
            Effects().SetDrawSwitch(index, true);
        }
        return picture;
    }

    /// Pixels that the effect of one switch adds to the frame; the frame is drawn once first, so that every picture
    /// follows one drawn the same way.
    int CountShown(int effect) {
        Shoot(kNone);
        const test::Picture with = Shoot(effect);
        const test::Picture without = Shoot(kNone);
        const test::Picture again = Shoot(effect);
        EXPECT_EQ(CountChanged(with, again), 0) << "the same frame draws the same picture";
        return CountChanged(with, without);
    }

    static constexpr int kNone = -1;

    /// The frame shot with the stage effect's head light withdrawn and then in use, as the head-lamp road light's
    /// switch alone lets it be.
    struct HeadLightShots {
        test::Picture dark;
        test::Picture lit;
    };
    HeadLightShots ShootHeadLights() {
        Effects().SetStageEffectReady(false);
        Shoot(EffectManager::kHeadLampRoad);
        HeadLightShots shots;
        shots.dark = Shoot(EffectManager::kHeadLampRoad);
        Effects().SetStageEffectReady(true);
        shots.lit = Shoot(EffectManager::kHeadLampRoad);
        return shots;
    }

    static int Brightness(test::Pixel pixel) { return pixel.r + pixel.g + pixel.b; }

    static int CountChanged(const test::Picture& a, const test::Picture& b) {
        int count = 0;
        for (std::size_t index = 0; index < a.pixels.size() && index < b.pixels.size(); ++index) {
            count += !a.pixels[index].LooksLike(b.pixels[index], 8);
        }
        return count;
    }
};

TEST_F(RaceEffectsTest, ARaceShowsSmokeSkidMarksSparksAndAfterFireThatTheSwitchesHide) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    driver = rig::Driver({.pace = 1.6f, .avoidsCars = false});
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
    Work().SeedRandom(11);

    bool smoke = false;
    bool marks = false;
    bool sparks = false;
    bool fire = false;
    bool shown = false;
    for (int frame = 0; frame < 6000 && !(smoke && marks && sparks && fire && shown); ++frame) {
        Frame();
        const int puffs = CountAlive(Work().GetTireSmoke(0));
        const int streaks = CountAlive(Work().GetSpark(0, 0)) + CountAlive(Work().GetCrowdSpark(0, 0));
        const int flames = CountAlive(Work().GetAfterFire(0));
        smoke = smoke || puffs > 0;
        marks = marks || Effects().GetCarEffect(0).GetRibbon(2).GetNodes().size() > 2;
        sparks = sparks || streaks > 0;
        fire = fire || flames > 0;
        if (!shown && puffs > 8 && marks) {
            shown = CountShown(EffectManager::kTireSmoke) > 100 && CountShown(EffectManager::kSkidMarks) > 100;
        }
    }
    EXPECT_TRUE(smoke) << "a slide smokes";
    EXPECT_TRUE(marks) << "and leaves skid marks";
    EXPECT_TRUE(sparks) << "a scrape sparks";
    EXPECT_TRUE(fire) << "a lift-off fires";
    EXPECT_TRUE(shown) << "smoke and marks are on the picture, and their switches take them off";
}

TEST_F(RaceEffectsTest, AtNightLampsGlowAndARivalAheadLeavesATrailThatFlaresWhenItBrakes) {
    ASSERT_TRUE(game.SetTargetStage(1));
    game.SetCarID(1, 3);
    game.SetTargetRace({}, 0, false);
    game.SetGhostBuffer({});
    driver = rig::Driver({.pace = 0.8f, .topSpeed = 150.0f});
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTargetRace));
    ASSERT_NE(Effects().GetCarEffect(0).GetTrailSlot().GetUnit(), nullptr);
    EXPECT_EQ(Effects().GetCarEffect(0).GetTrailSlot().GetUnit()->GetTrail(), nullptr) << "the player has no trail";
    const CTailLampTrail* const trail = Effects().GetCarEffect(1).GetTrailSlot().GetUnit()->GetTrail();
    ASSERT_NE(trail, nullptr);

    bool glow = false;
    bool streak = false;
    bool flare = false;
    for (int frame = 0; frame < 6000 && !(glow && streak && flare); ++frame) {
        Frame();
        glow = glow || Work().GetLampGlowPool().CountUsed() > 0;
        streak = streak || trail->GetCount() > 1;
        flare = flare || trail->IsFlareShown();
    }
    EXPECT_TRUE(glow) << "street lamps glow at night";
    EXPECT_TRUE(streak) << "the rival ahead leaves a trail";
    EXPECT_TRUE(flare) << "and flares when it brakes";
}

TEST_F(RaceEffectsTest, AtNightThePlayersHeadLightsLightTheRoadAheadAndByDayNothing) {
    for (const bool night : {true, false}) {
        SCOPED_TRACE(night ? "night" : "day");
        ASSERT_TRUE(game.SetTimeAttackRace(0, false));
        game.SetNight(night);
        ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
        for (int frame = 0; frame < 60; ++frame) {
            Frame();
        }
        EXPECT_EQ(Effects().IsLightSpotOn(), night);
        const HeadLightShots shots = ShootHeadLights();
        ASSERT_EQ(shots.dark.pixels.size(), shots.lit.pixels.size());
        // The car stands in the lower half of the race view, its lane running up from it to the horizon.
        int brighter = 0;
        int brighterAbove = 0;
        int darker = 0;
        for (int y = 0; y < shots.lit.height; ++y) {
            for (int x = 0; x < shots.lit.width; ++x) {
                const int change = Brightness(shots.lit.At(x, y)) - Brightness(shots.dark.At(x, y));
                brighter += change > 24 && y >= shots.lit.height / 2;
                brighterAbove += change > 24 && y < shots.lit.height / 3;
                darker += change < -3;
            }
        }
        if (night) {
            EXPECT_GT(brighter, shots.lit.width * shots.lit.height / 200) << "the road ahead of the car is lit";
        } else {
            EXPECT_EQ(CountChanged(shots.dark, shots.lit), 0) << "by day the head light throws no beam";
        }
        EXPECT_LT(brighterAbove, brighter / 10 + 1) << "the beam falls on the road, not on the sky";
        EXPECT_EQ(darker, 0) << "and only ever adds light";
        // The renderer reads the beam's small picture through a finer copy, nearest; read as the word asks, it lights
        // the same pixels to a step.
        QO::Texture::FineCopy::SetEnabled(false);
        const test::Picture asAsked = ShootHeadLights().lit;
        QO::Texture::FineCopy::SetEnabled(true);
        ASSERT_EQ(asAsked.pixels.size(), shots.lit.pixels.size());
        int largest = 0;
        for (std::size_t index = 0; index < asAsked.pixels.size(); ++index) {
            const test::Pixel a = asAsked.pixels[index];
            const test::Pixel b = shots.lit.pixels[index];
            largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        EXPECT_LE(largest, 2);
        // A day race after a night one, as in a shop, whose stage effect keeps the night's beam points.
        EndRace();
    }
}

TEST_F(RaceEffectsTest, AViewThatLooksAwayFromTheBeamLeavesItOutAndDrawsTheSamePicture) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(true);
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    ASSERT_TRUE(Effects().IsLightSpotOn());
    // What the cars mirror is seen from the player's car towards the camera behind it, away from its lamps.
    constexpr Game::Scene kAway = Game::kSceneReflection;
    Game::CourseManager::SetHeadLightSight(false);
    Shoot(EffectManager::kHeadLampRoad, kAway);
    const test::Picture whole = Shoot(EffectManager::kHeadLampRoad, kAway);
    EXPECT_TRUE(Game::CourseManager::AreHeadLightsSeen(kAway)) << "without the sight every view throws the beam";
    Game::CourseManager::SetHeadLightSight(true);
    const test::Picture lean = Shoot(EffectManager::kHeadLampRoad, kAway);
    EXPECT_FALSE(Game::CourseManager::AreHeadLightsSeen(kAway));
    EXPECT_TRUE(Game::CourseManager::AreHeadLightsSeen(Game::kSceneRace)) << "the race view looks along the beam";
    ASSERT_EQ(lean.pixels.size(), whole.pixels.size());
    EXPECT_EQ(CountChanged(lean, whole), 0);
}

// Seen from behind the car, the beam lights a small share of the race view, which its course then draws with the
// gated forms of its programs: the same picture as the full forms draw.
TEST_F(RaceEffectsTest, TheRaceViewFromBehindTheCarDrawsTheSamePictureWithTheGatedBeam) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(true);
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    ASSERT_TRUE(Effects().IsLightSpotOn());
    const qoVector3 eye = Game::SceneManager::GetCamera(Game::kSceneRace).GetEye();
    for (int lamp = 0; lamp < 2; ++lamp) {
        ASSERT_FALSE(Game::HeadLightSight::IsNearLamp(Effects().GetLightSpotProjection(lamp), eye)) << lamp;
    }
    Game::CourseManager::SetHeadLightSight(false);
    Shoot(EffectManager::kHeadLampRoad);
    const test::Picture full = Shoot(EffectManager::kHeadLampRoad);
    const test::Picture unlit = Shoot(kNone);
    Game::CourseManager::SetHeadLightSight(true);
    Shoot(EffectManager::kHeadLampRoad);
    const test::Picture gated = Shoot(EffectManager::kHeadLampRoad);
    ASSERT_EQ(gated.pixels.size(), full.pixels.size());
    EXPECT_EQ(CountChanged(gated, full), 0);
    EXPECT_GT(CountChanged(full, unlit), 1000) << "the beam lights part of the view";
}

TEST_F(RaceEffectsTest, TheNextNightStageThrowsNoBeamUntilItsHeadLightFollowsTheNewRacesCar) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(true);
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
    Frame();
    ASSERT_TRUE(Effects().IsLightSpotOn());
    EndRace();
    // The next race sets its stage up while it loads, frames before its effects are first updated.
    Effects().SetupStage(StgEffect::kNightKind);
    EXPECT_FALSE(Effects().IsLightSpotOn()) << "the last race's beam is left where that race's car stood";
}

TEST_F(RaceEffectsTest, AfterTheStageEffectWasNotReadyTheBeamComesFromTheLampsAgain) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(true);
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
    Frame();
    // The effects alone are updated, so that the car stands where it stood.
    Effects().Update();
    const qoMatrix before = Effects().GetLightSpotProjection(0);
    // As a story race does around each of its events.
    Effects().SetStageEffectReady(false);
    Effects().Update();
    Effects().SetStageEffectReady(true);
    Effects().Update();
    ASSERT_TRUE(Effects().IsLightSpotOn());
    const qoMatrix after = Effects().GetLightSpotProjection(0);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(after.m[row][column], before.m[row][column]) << row << ", " << column;
        }
    }
}

TEST_F(RaceEffectsTest, ASpecialFinishReleasesOneCarTheRaceEffectsOrTheStageAloneAndTheRaceGoesOn) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    ASSERT_NO_FATAL_FAILURE(Run(Mode::kModeTimeAttackRace));
    RaceEffectLink& link = *RaceEffectLink::Get();
    const int slots[] = {0};
    ASSERT_TRUE(Effects().GetCarEffect(0).IsActive());

    link.ResetCarEffect(0);
    EXPECT_FALSE(Effects().GetCarEffect(0).IsActive());
    link.SetCarEffect(0, game.GetCarID(0), game.IsNight());
    EXPECT_TRUE(Effects().GetCarEffect(0).IsActive());

    link.FinalizeRaceEffects();
    EXPECT_EQ(Game::RaceEffectManager::GetInstance(), nullptr);
    EXPECT_EQ(EffectManager::GetInstance(), &Effects()) << "the rest stays";
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }

    link.ReleaseStage(slots);
    EXPECT_FALSE(Effects().GetCarEffect(0).IsActive());
    link.LoadStage();
    int frames = 0;
    while (link.IsLoading() && frames < 600) {
        Frame();
        ++frames;
    }
    ASSERT_FALSE(link.IsLoading());
    const int carIds[] = {game.GetCarID(0)};
    link.SetupCars(carIds, game.IsNight());
    EXPECT_TRUE(Effects().GetCarEffect(0).IsActive()) << "the cars are set again once the stage has loaded";
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
}

}  // namespace
