/*
 * Tests the stage's ambient effects by direct calls, without loading any stage files: the strength
 * of the petals by speed, the search for trees near the car, the set-up and release of a stage,
 * and the sprites of the sun's lens flare. Tests that need textures create an EffectTestTable
 * first, so that it outlives the effect using it.
 */
#include <gtest/gtest.h>

#include "APP/Game/Effect/Ambient/StgEffect.h"
#include "tests/APP/Game/Effect/EffectTestTable.h"

namespace {

TEST(StageEffectTest, ThePetalsGrowStrongerWithSpeedUpToAHundredKilometresAnHour) {
    struct Row {
        float speed;
        float strength;
    };
    // The rows fit 0.34 + 0.66 * speed / 100, held at 1 from a speed of 100: 50 gives 0.34 + 0.33
    // = 0.67.
    for (const Row& row : {Row{0, 0.34f}, Row{50, 0.67f}, Row{100, 1.0f}, Row{180, 1.0f}}) {
        EXPECT_NEAR(StgEffect::PetalStrength(row.speed), row.strength, 1e-5f) << row.speed;
    }
}

TEST(StageEffectTest, AtMostThreeTreesNearTheCarSwarmInTheTablesOrder) {
    std::array<qoVector3, StgEffect::kTreeSwarmCount> trees{};
    EXPECT_EQ(StgEffect::FindTrees({310, 200, 12400}, trees), 3) << "a fourth tree within reach is left out";
    // Both trees are 200 away from the car in z, one on each side, and the results keep the
    // table's order.
    EXPECT_EQ(trees[0].z, 12600.0f);
    EXPECT_EQ(trees[2].z, 12200.0f);
    EXPECT_EQ(StgEffect::FindTrees({0, 0, 0}, trees), 0);
}

TEST(StageEffectTest, AStageIsSetUpOnceUntilItsRelease) {
    const test::EffectTestTable textures;
    StgEffect stage;
    stage.SetupStage(StgEffect::kDayKind);
    ASSERT_TRUE(stage.GetCarPetals().IsSetup());
    EXPECT_EQ(stage.GetCarPetals().m_mode, CherryPetalsManager::kCamera);
    EXPECT_EQ(stage.GetTreePetals(2).m_mode, CherryPetalsManager::kTree);
    const EffectBillboard* const first = stage.GetCarPetals().GetBillboard(0);
    stage.SetupStage(StgEffect::kDayKind);
    // The same address shows that the second call left the existing billboards alone.
    EXPECT_EQ(stage.GetCarPetals().GetBillboard(0), first);
    stage.Release();
    EXPECT_FALSE(stage.IsStageSet());
    EXPECT_FALSE(stage.GetCarPetals().IsSetup());
}

TEST(StageEffectTest, ASunAtTheScreensCentreDrawsEveryFlareSpriteThereWithoutAlpha) {
    const test::EffectTestTable textures;
    SunLensFlare flare;
    // Zero is the screen's centre: 1360 / 2 = 680 and 768 / 2 = 384.
    flare.m_projected = {};
    for (const qoSprite& sprite : flare.MakeSprites(1360, 768)) {
        EXPECT_FLOAT_EQ(sprite.position.x, 680.0f);
        EXPECT_FLOAT_EQ(sprite.position.y, 384.0f);
        EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
    }
    flare.m_projected = {0.5f, 0.5f, 0.5f};
    const std::array<qoSprite, SunLensFlare::kSpriteCount> sprites = flare.MakeSprites(1360, 768);
    EXPECT_FLOAT_EQ(sprites[7].position.z, 350.0f);
    // Alpha grows with the distance from the centre: sqrt(0.25 + 0.25) is sqrt(0.5), about 0.707,
    // and times 0.65 gives about 0.46.
    EXPECT_NEAR(sprites[0].color.a, std::sqrt(0.5f) * 0.65f, 1e-5f);
    EXPECT_EQ(sprites[2].texture, static_cast<std::uint32_t>(test::EffectTestTable::kFirst + 41));
    // Towards the centre: the sprites further along lie further down and to the left.
    EXPECT_LT(sprites[2].position.x, sprites[0].position.x);
    EXPECT_GT(sprites[2].position.y, sprites[0].position.y);
}

}  // namespace
