/*
 * Exercises the particle pools of the car and tree effects on a stand-alone texture table, without
 * loaded files. A manager's Setup builds its pool, and one emit call is one frame: it steps the
 * live particles and spawns new ones into free places. The tests then read single particles
 * through GetBillboard, or collect quads in a QuadSink over a plain vertex array. Where a test
 * needs the table it declares it before the managers, so that it is installed first and withdrawn
 * last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "APP/Game/Effect/Particle/AfterFire.h"
#include "APP/Game/Effect/Particle/Aura.h"
#include "APP/Game/Effect/Particle/CarSpark.h"
#include "APP/Game/Effect/Particle/CherryPetals.h"
#include "APP/Game/Effect/Particle/TireSmoke.h"
#include "tests/APP/Game/Effect/EffectTestTable.h"

namespace {

using test::EffectTestTable;

// Counts from first up to, but not including, first + count; a negative count runs to the pool's
// end. The pool must be set up, because a released one keeps its size while GetBillboard answers
// null, which is not tested for here.
int CountAlive(const EffectBillboardManager& manager, int first = 0, int count = -1) {
    const int last = count < 0 ? manager.GetPoolSize() : first + count;
    int alive = 0;
    for (int i = first; i < last; ++i) {
        alive += manager.GetBillboard(i)->IsAlive() ? 1 : 0;
    }
    return alive;
}

bool IsFinite(const qoVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(BillboardTest, APoolIsBuiltOnceAndRebuiltInTheSameArrayAfterItsRelease) {
    const EffectTestTable textures;
    CarSparkManager sparks;
    EXPECT_EQ(sparks.GetTexture(0), -1);  // No pool yet.
    sparks.Setup(0);
    ASSERT_EQ(sparks.GetPoolSize(), CarSparkManager::kPoolSize);
    EffectBillboard* const first = sparks.GetBillboard(0);
    // A second Setup on a standing pool must leave it alone: particle 0 keeps its address.
    sparks.Setup(0);
    EXPECT_EQ(sparks.GetBillboard(0), first);
    // The table gives slot n the index kFirst + n, so this pool draws with slot 12.
    EXPECT_EQ(sparks.GetTexture(0), EffectTestTable::kFirst + 12);
    EXPECT_EQ(sparks.GetTexture(-1), -1);
    EXPECT_EQ(sparks.GetTexture(CarSparkManager::kPoolSize), -1);

    sparks.Release();
    EXPECT_FALSE(sparks.IsSetup());
    // The size outlives the release, so it does not tell whether there are particles; IsSetup or
    // the pointer does.
    EXPECT_EQ(sparks.GetPoolSize(), CarSparkManager::kPoolSize);
    EXPECT_EQ(sparks.GetBillboard(0), nullptr);
    sparks.Setup(0);
    EXPECT_NE(sparks.GetBillboard(0), nullptr);
}

TEST(BillboardTest, PendingEmissionsBeyondTheFreeParticlesAreLostAndOnlyTheFractionIsCarried) {
    const EffectTestTable textures;
    CarSparkManager sparks;
    sparks.Setup(0);
    sparks.GetRandom().Seed(1);
    // Particle 0 stays the only free one, and the long life keeps the others busy through both
    // calls below.
    for (int i = 1; i < CarSparkManager::kPoolSize; ++i) {
        sparks.GetBillboard(i)->m_life = 100.0f;  // Busy.
    }
    // Three and a half sparks a frame: one free particle takes one, two are lost, the half is carried.
    sparks.Emit({0, 0, -500}, {}, 3.5f / 6.0f);
    EXPECT_EQ(sparks.GetCount(), CarSparkManager::kPoolSize);
    EXPECT_TRUE(sparks.GetBillboard(0)->IsAlive());
    // Frees the place again. Had the half not been carried, the next 0.5 alone would stay below
    // one whole spark and the place would remain empty.
    sparks.GetBillboard(0)->m_life = 0.0f;
    sparks.Emit({0, 0, -500}, {}, 0.5f / 6.0f);  // 0.5 carried + 0.5 = one spark.
    EXPECT_TRUE(sparks.GetBillboard(0)->IsAlive());
}

TEST(BillboardTest, AuraFlecksStartAtScatteredPointsOfTheirCycle) {
    const EffectTestTable textures;
    clCarAuraManager aura;
    aura.Setup(0);
    for (int i = 0; i < aura.GetPoolSize(); ++i) {
        const EffectBillboard& fleck = *aura.GetBillboard(i);
        EXPECT_GE(fleck.m_life, 0.9375f);
        EXPECT_LE(fleck.m_life, 240.0f);
        // The cast cuts the fraction off, so the shortest life, 0.9375, has a maximum of 0, while
        // 240 keeps 240.
        EXPECT_EQ(fleck.m_lifeMax, static_cast<std::uint32_t>(fleck.m_life));
    }
}

TEST(BillboardTest, ADrawWithATextureThatNoParticleCarriesWritesNothing) {
    const EffectTestTable textures;
    AfterFireManager fire;
    fire.Setup(0);
    CarMufflerRecord mufflers;
    mufflers.isPresent = {true, false, false, false};
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 1.0f, mufflers);
    std::array<EffectVertex, 512> vertices{};
    QuadSink none(vertices);
    // The table's indices start at kFirst, so no puff can carry 12345.
    fire.DrawByTexture(none, 12345);
    EXPECT_EQ(none.GetQuadCount(), 0);
    QuadSink all(vertices);
    // A texture of -1 means no filter. One muffler fires six puffs in its frame, each puff is one
    // quad, and 512 vertices have room for 128 quads, so the array does not limit the count.
    fire.DrawByTexture(all, -1);
    EXPECT_EQ(all.GetQuadCount(), 6);
}

TEST(BillboardTest, APoolMarksTheTexturesThatItsLiveParticlesCarry) {
    const EffectTestTable textures;
    AfterFireManager fire;
    // Neither 12345, which stands here twice, nor -1 is carried by a puff; entries 2 and 0 get the
    // real index later.
    std::array<std::int32_t, 4> slots{12345, -1, 0, 12345};
    std::array<bool, 4> shown{};
    fire.MarkShownTextures(slots, shown);
    EXPECT_EQ(shown, (std::array<bool, 4>{})) << "no pool before Setup";
    fire.Setup(0);
    CarMufflerRecord mufflers;
    mufflers.isPresent = {true, false, false, false};
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 1.0f, mufflers);
    const std::int32_t carried = fire.GetBillboard(0)->m_texture;
    ASSERT_NE(carried, -1);
    slots[2] = carried;
    fire.MarkShownTextures(slots, shown);
    EXPECT_EQ(shown, (std::array<bool, 4>{false, false, true, false}));
    // Cleared by hand, so that the mark of the call before cannot pass for a new one.
    shown = {};
    slots[0] = carried;
    fire.KillAll();
    fire.MarkShownTextures(slots, shown);
    EXPECT_EQ(shown, (std::array<bool, 4>{})) << "no live particle";
}

TEST(BillboardTest, ASinkHandsOutZeroedQuadsAndStopsAtTheEndOfItsArray) {
    // Ten vertices hold two quads of four and leave two over. The third Next therefore gets an
    // empty span, and the count stays at 8.
    std::array<EffectVertex, 10> vertices{};
    // Filled with 7 beforehand, so that the zeros read below can only come from Next.
    for (EffectVertex& vertex : vertices) {
        vertex.unused0 = 7.0f;
        vertex.unused2 = 7.0f;
    }
    QuadSink sink(vertices);
    for (const EffectVertex& vertex : sink.Next()) {
        EXPECT_EQ(vertex.unused0, 0.0f) << "the words that no effect writes reach the renderer as zeros";
        EXPECT_EQ(vertex.unused2, 0.0f);
    }
    EXPECT_EQ(sink.Next().size(), 4u);
    EXPECT_TRUE(sink.Next().empty());
    EXPECT_EQ(sink.GetVertexCount(), 8);
}

TEST(AfterFireTest, EachEnabledMufflerFiresSixPuffsAFrameAndAReleaseGivesOneFrameMore) {
    const EffectTestTable textures;
    AfterFireManager fire;
    fire.Setup(0);
    CarMufflerRecord mufflers;
    mufflers.isPresent = {true, true, false, false};
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 1.0f, mufflers);
    // Each muffler owns 32 particles of the pool: the first has 0 to 31, the second 32 to 63, and
    // the two absent ones leave the rest empty.
    EXPECT_EQ(CountAlive(fire, 0, 32), 6);
    EXPECT_EQ(CountAlive(fire, 32, 32), 6);
    EXPECT_EQ(CountAlive(fire, 64, 64), 0);
    // Only the puffs go. That the mufflers fired in the last frame is still remembered, and the
    // release frame below depends on it.
    fire.KillAll();
    // Released: one frame more at 0.4 (2.4 puffs), then nothing.
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 0.0f, mufflers);
    // Of 6 * 0.4 = 2.4 puffs two whole ones appear; the 0.4 left over must not bring out another
    // in the next call.
    EXPECT_EQ(CountAlive(fire, 0, 32), 2);
    fire.KillAll();
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 0.0f, mufflers);
    EXPECT_EQ(CountAlive(fire), 0);
}

TEST(AfterFireTest, APuffShrinksFirstThenGrowsAndRunsThroughTheNineFrames) {
    const EffectTestTable textures;
    AfterFireManager fire;
    fire.Setup(0);
    CarMufflerRecord mufflers;
    mufflers.isPresent = {true, false, false, false};
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 1.0f, mufflers);
    // A reference to the particle in the pool, so it shows the same puff after each later step.
    const EffectBillboard& puff = *fire.GetBillboard(0);
    const float size = puff.m_size;
    EXPECT_EQ(puff.m_texture, EffectTestTable::kFirst + 23);
    // Strength 0 still steps the puffs that live, and this first step takes 0.015 off the size.
    fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 0.0f, mufflers);
    EXPECT_NEAR(puff.m_size, size - 0.015f, 1e-5f);
    for (int frame = 0; frame < 6; ++frame) {
        fire.EmitAt({0, 0, -1}, qoMatrix::Identity(), 0.0f, mufflers);
    }
    // The pictures are slots 23 to 31. After seven steps the puff must have left the first one and
    // may not have run past the last.
    EXPECT_GT(puff.m_texture, EffectTestTable::kFirst + 23);
    EXPECT_LE(puff.m_texture, EffectTestTable::kFirst + 31);
}

TEST(SparkTest, APushOfNoLengthGivesFiniteSparks) {
    const EffectTestTable textures;
    CarSparkManager sparks;
    sparks.Setup(0);
    // A push of zero has no direction. Dividing by its length would put NaN into the position and
    // the velocity, and from there into the vertices.
    sparks.Emit({}, {10, 0, 0}, 1.0f);
    ASSERT_GT(CountAlive(sparks), 0);
    const EffectBillboard& spark = *sparks.GetBillboard(0);
    EXPECT_TRUE(IsFinite(spark.m_pos));
    EXPECT_TRUE(IsFinite(spark.m_vel));
    EXPECT_GE(spark.m_life, 3.0f);  // o is 0.4 at the least.
}

TEST(SparkTest, CrowdFlashesOfAStrongContactRiseAboveItAndAWeakOneMayFallBelow) {
    const EffectTestTable textures;
    CarCrowdSparkManager crowd;
    crowd.Setup(0);
    crowd.GetRandom().Seed(7);
    for (int frame = 0; frame < 8; ++frame) {
        crowd.Emit({0, 0, 1}, {0, 0, 50}, 1.0f, qoMatrix::Identity(), 1.0f);  // Ahead: |Q| = 1.
    }
    for (int i = 0; i < crowd.GetPoolSize(); ++i) {
        if (crowd.GetBillboard(i)->IsAlive()) {
            EXPECT_GE(crowd.GetBillboard(i)->m_offset.y, 0.0f);
        }
    }
    CarCrowdSparkManager weak;
    weak.Setup(0);
    // The same seed as above. Apart from the number of frames, only the sign of the second
    // vector's z differs between the two managers, so the different heights come from the contact
    // and not from the random numbers.
    weak.GetRandom().Seed(7);
    bool below = false;
    // One flash below the contact is enough. The offsets are random, so thirty frames give it many
    // chances.
    for (int frame = 0; frame < 30; ++frame) {
        weak.Emit({0, 0, 1}, {0, 0, -50}, 1.0f, qoMatrix::Identity(), 1.0f);  // Behind: |Q| = 0.5.
        for (int i = 0; i < weak.GetPoolSize(); ++i) {
            below = below || weak.GetBillboard(i)->m_offset.y < 0.0f;
        }
    }
    EXPECT_TRUE(below);
}

TEST(TireSmokeTest, ThePlayersPoolIsLargerAndEachEmitterHasItsHalf) {
    const EffectTestTable textures;
    clTireSmokeManager player;
    clTireSmokeManager rival;
    player.Setup(0);
    rival.Setup(2);
    EXPECT_EQ(player.GetPoolSize(), 112);
    EXPECT_EQ(rival.GetPoolSize(), 48);

    const std::array<qoVector3, 4> wheels = {qoVector3{}, {}, {0, 0, 0}, {100, 0, 0}};
    rival.Emit({0, 0, 1000}, wheels, {0, 0, 2.0f, 0}, false);
    // The 48 particles are split into 24 for each of the two smoking wheels. Only the third wheel
    // has an amount, so the second half must stay empty.
    EXPECT_GT(CountAlive(rival, 0, 24), 0);
    EXPECT_EQ(CountAlive(rival, 24, 24), 0);
}

TEST(TireSmokeTest, NoSmokeAmountsEmitNothingWhileLivePuffsRiseAndFade) {
    const EffectTestTable textures;
    clTireSmokeManager smoke;
    smoke.Setup(1);
    const std::array<qoVector3, 4> wheels{};
    smoke.Emit({0, 0, 1000}, wheels, {0, 0, 1.0f, 1.0f}, false);
    const int alive = CountAlive(smoke);
    ASSERT_GT(alive, 0);
    const EffectBillboard& puff = *smoke.GetBillboard(0);
    const float y = puff.m_pos.y;
    const float alpha = puff.m_color.a;
    // Without any amount the call still moves the live puffs: one step lifts them by 0.05 and
    // lowers their alpha. The equal count says that none was spawned and none died.
    smoke.Emit({0, 0, 1000}, wheels, {}, false);
    EXPECT_EQ(CountAlive(smoke), alive);
    EXPECT_FLOAT_EQ(puff.m_pos.y, y + 0.05f);
    EXPECT_LT(puff.m_color.a, alpha);
}

TEST(TireSmokeTest, PuffsOfASlowSourceStartNearItWhateverTheirLastLife) {
    const EffectTestTable textures;
    clTireSmokeManager smoke;
    smoke.Setup(1);
    for (int i = 0; i < smoke.GetPoolSize(); ++i) {
        // A start worked out from this old anchor would lie thousands of units away, far outside
        // the distance of 6 allowed below.
        smoke.GetBillboard(i)->m_anchor = {5000, 0, 0};  // Where an earlier life ended.
    }
    const std::array<qoVector3, 4> wheels{};
    smoke.Emit({0, 0, 1000}, wheels, {0, 0, 1.5f, 0}, false);
    int spawned = 0;
    for (int i = 0; i < 24; ++i) {
        const EffectBillboard& puff = *smoke.GetBillboard(i);
        if (puff.IsAlive()) {
            ++spawned;
            EXPECT_LT(Length3(puff.m_anchor - qoVector3{0, 0.5f, -3}), 6.0f);
        }
    }
    // Guards the loop as well: with no live puff its distance check would never run.
    EXPECT_EQ(spawned, 3);
}

TEST(TireSmokeTest, ALiveSmokePuffKeepsItsTint) {
    EffectBillboard live;
    live.m_kind = BillboardKind::kTireSmoke;
    live.m_life = 5.0f;
    // The tint is taken only while the puff is dead. Applied to a live one, it would make the
    // colour jump in the middle of its life, here from 1 to 0.5.
    live.SetSmokeTint(true, nullptr);
    EXPECT_EQ(live.m_color.r, 1.0f);
    live.m_life = 0.0f;
    live.SetSmokeTint(true, nullptr);
    EXPECT_EQ(live.m_color.r, 0.5f);
}

TEST(AuraTest, LevelsZeroToFourAreTakenAndOthersRefused) {
    clCarAuraManager aura;
    EXPECT_TRUE(aura.SetValue(4));
    EXPECT_FLOAT_EQ(aura.m_value, 1.0f);
    EXPECT_FALSE(aura.SetValue(5));
    EXPECT_FALSE(aura.SetValue(-1));
    // A refused level leaves the last accepted strength in place.
    EXPECT_FLOAT_EQ(aura.m_value, 1.0f);
}

TEST(AuraTest, FullStrengthSpawnsAFleckInEveryGroupAndAnotherRendersTextureDrawsNothing) {
    const EffectTestTable textures;
    clCarAuraManager aura;
    aura.Setup(0);
    // Setup leaves flecks alive at scattered points of their cycle, so they are ended first;
    // otherwise the count below would include them.
    for (int i = 0; i < aura.GetPoolSize(); ++i) {
        aura.GetBillboard(i)->m_life = 0.0f;
    }
    aura.SetValue(4);
    aura.Emit();
    EXPECT_EQ(CountAlive(aura), clCarAuraManager::kGroupCount);
    // Must hold kGroupCount flecks of kVerticesPerFleck vertices each, or the sink would run out
    // and the last count would fall short.
    std::array<EffectVertex, 2048> vertices{};
    QuadSink sink(vertices, clCarAuraManager::kVerticesPerFleck);
    aura.DrawAura(sink, 77);  // No render of that texture.
    EXPECT_EQ(sink.GetQuadCount(), 0);
    aura.DrawAura(sink, -1);
    EXPECT_EQ(sink.GetQuadCount(), clCarAuraManager::kGroupCount);
}

TEST(AuraTest, AMaskPuffAfterAJumpStartsBetweenTheLastAndTheCurrentWheel) {
    const EffectTestTable textures;
    EffectAuraMask puff;
    puff.m_kind = BillboardKind::kAuraMask;
    puff.m_lastSource = {30, 0, 0};
    EffectRandom random;
    ASSERT_EQ(puff.Step({0, 0, 0}, {}, 2, 14, 1.0f, random), kStepSpawned);
    // The source went from x = 30 to 0 within one step. The start at 20 is a third of the way
    // along, so it is neither the old place nor the new one.
    EXPECT_FLOAT_EQ(puff.m_anchor.x, 20.0f);
    EXPECT_FLOAT_EQ(puff.m_anchor.y, -3.0f);
}

TEST(PetalTest, ATreeWithoutASourceLetsItsPetalsFallAndSpawnsNone) {
    const EffectTestTable textures;
    EffectCherryPetals petal;
    EffectRandom random;
    EXPECT_EQ(petal.StepTree({}, {0.5f, -0.2f, 0.5f}, 0, 30, 1.0f, random), kStepIdle);
    // The third argument decides for a dead petal: with 0 it stays idle, with 1 it spawns. Once
    // alive, it answers kStepMoved to the same 1.
    EXPECT_EQ(petal.StepTree({}, {0.5f, -0.2f, 0.5f}, 1, 30, 1.0f, random), kStepSpawned);
    EXPECT_GE(petal.m_life, 24.0f);
    EXPECT_EQ(petal.m_texture, 0);  // A texture it had is kept.
    EXPECT_EQ(petal.StepTree({}, {}, 1, 30, 1.0f, random), kStepMoved);
}

TEST(PetalTest, EachRandomValueOfASpawnIsDrawnAfreshSoThatPetalsScatterOnBothAxes) {
    const EffectTestTable textures;
    EffectRandom random;
    random.Seed(5);
    int apart = 0;
    int unlike = 0;
    for (int spawn = 0; spawn < 64; ++spawn) {
        // A new petal for each turn, because a live one would be moved and not spawned.
        EffectCherryPetals petal;
        ASSERT_EQ(petal.StepTree({}, {0.5f, -0.2f, 0.5f}, 1, 30, 1.0f, random), kStepSpawned);
        apart += petal.m_offset.x != petal.m_offset.z ? 1 : 0;
        unlike += petal.m_vel.x != petal.m_vel.z ? 1 : 0;
    }
    // Two separate draws may still come out equal, so more than half of the 64 must differ, not
    // all. One draw used for both axes would give 0.
    EXPECT_GT(apart, 32) << "the offsets across and along are drawn apart";
    EXPECT_GT(unlike, 32) << "and so are the drifts";
}

TEST(PetalTest, AnglesKeepTheRemainderOfASignedDivision) {
    // The remainder takes the sign of the dividend: 65540 % 65535 is 5 and -65540 % 65535 is -5. A
    // wrap at 65536 would give 4 instead.
    EXPECT_EQ(AdvanceAngle(65530, 10.0f), 65540 % 0xFFFF);
    EXPECT_EQ(AdvanceAngle(-65530, -10.0f), -65540 % 0xFFFF);
}

}  // namespace
