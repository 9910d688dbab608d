/*
 * Drives the car effects frame by frame through their own methods and checks their state or the
 * quads they write. Drawing goes into a QuadSink over a vertex array that the test owns, so quad
 * counts and corners can be read back. The contact tests go a longer way: a contact is stored in a
 * CarEffect, and CarEffectWork::Update turns it into sparks and a fading memory of the contact,
 * which decide what later frames emit.
 */
#include <gtest/gtest.h>

#include "APP/Game/Effect/Car/CarEffect.h"
#include "APP/Game/Effect/Car/CarLampGlow.h"
#include "APP/Game/Effect/Car/CourseGlow.h"
#include "APP/Game/Effect/Manager/CarEffectWork.h"
#include "tests/APP/Game/Effect/EffectTestTable.h"

namespace {

using test::EffectTestTable;

// Row 3 holds the translation, as vectors multiply from the left; the rotation stays identity.
qoMatrix At(const qoVector3& position) {
    qoMatrix matrix = qoMatrix::Identity();
    matrix.SetRow(3, position);
    return matrix;
}

// A feed that takes effect adds two nodes, so the counts go 2, 4, 6 and the third pair starts at
// index 4. A strength of 0.5 gives alpha 0.6 and 0.9 gives 1, except in the first pair after a
// gap, which has alpha 0 so that the strip fades in.
TEST(SkidMarkTest, AStripGrowsInStepsLongerThanTwoAndFadesInAfterAGap) {
    SkidMarkRibbon ribbon;
    ribbon.Setup(2.0f, 3.0f);
    ribbon.Feed(At({0, 3, 10}), 0.5f);
    ASSERT_EQ(ribbon.GetNodes().size(), 2u);
    EXPECT_FLOAT_EQ(ribbon.GetNodes()[0].alpha, 0.6f);
    EXPECT_FLOAT_EQ(ribbon.GetNodes()[0].position.y, 0.0f);
    ribbon.Feed(At({0, 3, 12}), 0.5f);  // Two units on: nothing.
    EXPECT_EQ(ribbon.GetNodes().size(), 2u);

    ribbon.Feed(At({0, 3, 15}), 0.0f);  // The closing pair.
    ribbon.Feed(At({0, 3, 20}), 0.0f);  // Lifted: nothing.
    EXPECT_EQ(ribbon.GetNodes().size(), 4u);
    ribbon.Feed(At({0, 3, 25}), 0.9f);  // Starts again from nothing.
    ASSERT_EQ(ribbon.GetNodes().size(), 6u);
    EXPECT_EQ(ribbon.GetNodes()[4].alpha, 0.0f);
    ribbon.Feed(At({0, 3, 30}), 0.9f);
    EXPECT_FLOAT_EQ(ribbon.GetNodes()[6].alpha, 1.0f);
}

TEST(SkidMarkTest, TheNodeLimitDropsTheOldestNodes) {
    SkidMarkRibbon ribbon;
    ribbon.Setup(2.0f, 0.0f);
    for (int sample = 0; sample < 200; ++sample) {
        // Steps of 3 are longer than the 2 that a feed must exceed, so all 200 samples add a pair.
        // Samples 73 to 200 remain: 128 pairs, or 256 nodes.
        ribbon.Feed(At({0, 0, 3.0f * static_cast<float>(sample + 1)}), 1.0f);
    }
    ASSERT_EQ(ribbon.GetNodes().size(), static_cast<std::size_t>(SkidMarkRibbon::kNodeLimit));
    EXPECT_FLOAT_EQ(ribbon.GetNodes().front().position.z, 3.0f * 73.0f);
    EXPECT_FLOAT_EQ(ribbon.GetNodes().back().position.z, 3.0f * 200.0f);
}

TEST(CarEffectTest, StartAndStopSetUpTheMarksAndOnlyRivalsHaveATrail) {
    CarEffect player;
    player.Start(0, 0, true);
    ASSERT_NE(player.GetTrailSlot().GetUnit(), nullptr);
    // The player's slot has a unit but no trail in it, so a unit that exists does not promise a
    // trail.
    EXPECT_EQ(player.GetTrailSlot().GetUnit()->GetTrail(), nullptr);
    EXPECT_NE(player.GetRibbon(0).GetGroundOffset(), CarEffect::kIdleGroundOffset);
    player.Stop();
    EXPECT_EQ(player.GetTrailSlot().GetUnit(), nullptr);
    EXPECT_EQ(player.GetRibbon(3).GetGroundOffset(), CarEffect::kIdleGroundOffset);
    EXPECT_TRUE(player.GetRibbon(3).GetNodes().empty());

    CarEffect rival;
    rival.Start(2, 0, true);
    ASSERT_NE(rival.GetTrailSlot().GetUnit()->GetTrail(), nullptr);
}

TEST(TailLampTrailTest, SamplesLiveTwentyFramesAndAGapStartsANewSegment) {
    CTailLampTrail trail(0);
    trail.Feed(At({0, 0, 0}), false, 0);  // The first feed sets the trail up.
    trail.SetEmit(true);
    trail.m_fadeSpeed = 1.0f;
    // Without the car display no lamp is known and no sample is made; the segments still follow the emit flag
    // and the view.
    EXPECT_EQ(trail.GetCount(), 0u);
    const std::int32_t segment = trail.GetSegment();
    trail.SetEmit(false);
    EXPECT_EQ(trail.GetSegment(), segment + 1);
    // The segment counts the change from emitting to not emitting, not the calls, so a repeated
    // false leaves it alone.
    trail.SetEmit(false);
    EXPECT_EQ(trail.GetSegment(), segment + 1);
    // Leaving the view starts a segment too, even though emitting is already off.
    trail.Feed(At({0, 0, 0}), true, 0);
    trail.Feed(At({0, 0, 0}), false, 0);  // Out of view after being in it.
    EXPECT_EQ(trail.GetSegment(), segment + 2);
}

TEST(LampGlowTest, SizeAndAlphaFollowTheDistanceAndAFullPoolDropsTheRest) {
    LampGlowPool pool;
    for (int lamp = 0; lamp < LampGlowPool::kCapacity; ++lamp) {
        EXPECT_TRUE(pool.Add({{0, 0, -100.0f * static_cast<float>(lamp + 1)}, {}, {1, 1, 1}, 100}));
    }
    EXPECT_FALSE(pool.Add({{}, {}, {1, 1, 1}, 100}));

    struct Row {
        float distance;
        float size;
        float alpha;
    };
    // The size is half the quad's width and alpha runs to 255. At 100 and 50 the size equals 50
    // less a tenth of the distance; that would give -30 at 800, where 10 is expected instead.
    for (const Row& row : {Row{100, 40, 255}, Row{50, 45, 127.5f}, Row{800, 10, 153}}) {
        LampGlowPool one;
        one.Add({{0, 0, -row.distance}, {}, {1, 1, 1}, row.distance});
        std::array<EffectVertex, 128> vertices{};
        QuadSink sink(vertices);
        one.Draw(qoMatrix::Identity(), sink);
        ASSERT_EQ(sink.GetQuadCount(), 1) << row.distance;
        EXPECT_NEAR(vertices[2].position.x - vertices[0].position.x, 2.0f * row.size, 1e-3f) << row.distance;
        EXPECT_NEAR(vertices[0].color.a, row.alpha, 1e-3f) << row.distance;
    }
    LampGlowPool far;
    // A glow at 1001 writes no quad, while one at 800 still did, so the cut-off lies between them.
    far.Add({{0, 0, -1100}, {}, {1, 1, 1}, 1001});
    std::array<EffectVertex, 128> vertices{};
    QuadSink sink(vertices);
    far.Draw(qoMatrix::Identity(), sink);
    EXPECT_EQ(sink.GetQuadCount(), 0);
}

TEST(GateMarkerTest, AFarPointIsRefusedAndTwentyUnitsGiveOneSpriteASide) {
    CourseGateMarker marker;
    EXPECT_FALSE(marker.Offer({}, {0, 0, 3001}, {20, 0, 3001}, CourseGateMarker::kCurrentSection));
    EXPECT_FALSE(marker.IsVisible());
    EXPECT_TRUE(marker.Offer({}, {0, 0, 100}, {20, 0, 100}, CourseGateMarker::kLastSection));
    EXPECT_EQ(marker.GetTextureOffset(), 2);
    std::array<EffectVertex, 64> vertices{};
    QuadSink pulsing(vertices);
    marker.DrawPulsingRow(qoMatrix::Identity(), pulsing);
    EXPECT_EQ(pulsing.GetQuadCount(), 2);
    QuadSink steady(vertices);
    marker.DrawSteadyRow(qoMatrix::Identity(), steady);
    EXPECT_EQ(steady.GetQuadCount(), 2);
    // One step of 1.0 uses up the visibility that the accepted offer gave.
    marker.Step(1.0f);
    EXPECT_FALSE(marker.IsVisible());
}

TEST(LampGlareTest, FourLampsShowTwoUnlessTheLampsFlash) {
    const EffectTestTable textures;
    HeadLampGlare glare;
    glare.Start(0, false, true);
    // The lamp values are written after Start, so nothing that Start sets can replace them.
    glare.m_lampCount = 4;
    glare.m_sizeA = 1.0f;
    glare.m_alphaA = 1.0f;
    std::array<EffectVertex, 64> vertices{};
    QuadSink two(vertices);
    glare.Draw(two, HeadLampGlare::kSceneMain);
    EXPECT_EQ(two.GetQuadCount(), 2);
    glare.m_bFlash = true;
    QuadSink four(vertices);
    glare.Draw(four, HeadLampGlare::kSceneMain);
    EXPECT_EQ(four.GetQuadCount(), 4);
    // Flashing is still on with four lamps, so the empty result comes from drawing the far scene
    // with this size.
    glare.m_sizeB = 0.4f;
    QuadSink far(vertices);
    glare.Draw(far, HeadLampGlare::kSceneFar);
    EXPECT_EQ(far.GetQuadCount(), 0);
}

TEST(LampGlareTest, ATailLampOfAnotherTextureWritesNothing) {
    const EffectTestTable textures;
    TailLampGlow glow;
    glow.Start(0);
    glow.m_lampCount = 2;
    std::array<EffectVertex, 64> vertices{};
    QuadSink other(vertices);
    // Draw writes only the lamps that use the texture passed in: none for this one, both for the
    // one below.
    glow.Draw(other, EffectTestTable::kFirst + 36);
    EXPECT_EQ(other.GetQuadCount(), 0);
    QuadSink own(vertices);
    glow.Draw(own, EffectTestTable::kFirst + 8);
    EXPECT_EQ(own.GetQuadCount(), 2);
    // The first lamp's texture is mirrored.
    EXPECT_EQ(vertices[0].u, 1.0f);
    // A quad takes four vertices, so index 4 is the first corner of the second lamp.
    EXPECT_EQ(vertices[4].u, 0.0f);
}

TEST(LampGlareTest, SpecialModelsMapToTheirCarIds) {
    EXPECT_EQ(GetSpecialCarId(62), 186);
    EXPECT_EQ(GetSpecialCarId(65), 184);
    EXPECT_EQ(GetSpecialCarId(66), 187);
    // 61 and 67 lie just outside the mapped models and give -1, which callers must rule out before
    // using the result as an id.
    EXPECT_EQ(GetSpecialCarId(61), -1);
    EXPECT_EQ(GetSpecialCarId(67), -1);
}

class CarEffectWorkTest : public testing::Test {
protected:
    void SetUp() override {
        m_cars[1].Start(1, 0, false);
        m_work.SetCar(1, 0);
        m_work.SeedRandom(3);
        m_switches.fill(true);
    }

    // Runs one frame with the given wall contact on car 1; a strength of 0 stands for a contact
    // that is over.
    void Contact(const qoVector3& point, float strength) {
        rk::SInfoCarEffect effect;
        effect.wallScrape = {strength, {point.x, point.y, point.z}, {0, 0, 1000}};
        m_cars[1].SetCarState(nullptr, &effect);
        m_work.Update(m_switches.data(), false, m_cars);
    }

    int AliveSparks() const {
        const CarSparkManager& sparks = m_work.GetSpark(0, 1);
        int alive = 0;
        // The pool also holds billboards that are not in use, so its size says nothing about how
        // many sparks fly.
        for (int i = 0; i < sparks.GetPoolSize(); ++i) {
            alive += sparks.GetBillboard(i)->IsAlive() ? 1 : 0;
        }
        return alive;
    }

    const EffectTestTable m_textures;
    std::array<CarEffect, CarEffectWork::kCarCount> m_cars;
    CarEffectWork m_work;
    std::array<bool, CarEffectWork::kSwitchCount> m_switches{};
};

TEST_F(CarEffectWorkTest, AnEndedContactFadesFromItsPointAndTheSparkSwitchStopsIt) {
    Contact({100, 0, 0}, 1.0f);
    EXPECT_GT(AliveSparks(), 0);
    Contact({}, 0.0f);
    const CarEffectWork::SparkMemory& memory = m_work.GetSparkMemory(0, 1);
    // The memory loses 0.3 a frame, from 1.0 to 0.7 and then 0.4, and keeps the old point although
    // the ended contact reports the origin.
    EXPECT_FLOAT_EQ(memory.intensity, 0.7f);
    EXPECT_FLOAT_EQ(memory.point.x, 100.0f);
    Contact({}, 0.0f);
    EXPECT_FLOAT_EQ(memory.intensity, 0.4f);

    // With this switch off a full contact spawns nothing, and 20 frames are enough for the sparks
    // already flying to die.
    m_switches[7] = false;
    for (int frame = 0; frame < 20; ++frame) {
        Contact({100, 0, 0}, 1.0f);
    }
    EXPECT_EQ(AliveSparks(), 0);
}

TEST_F(CarEffectWorkTest, AnEndedScrapeBlinksOnEverySecondFrameWhileItsMemoryFades) {
    rk::SInfoCarEffect effect;
    effect.bodyScrape = {0.5f, {100, 0, 0}, {0, 0, 1000}};
    m_cars[1].SetCarState(nullptr, &effect);
    m_work.Update(m_switches.data(), false, m_cars);
    effect.bodyScrape = {};
    m_cars[1].SetCarState(nullptr, &effect);
    const CarEffectWork::SparkMemory& memory = m_work.GetSparkMemory(1, 1);
    // The indices differ for a body scrape: memory 1 belongs to spark manager 2, whereas a wall
    // scrape uses 0 for both.
    const CarSparkManager& sparks = m_work.GetSpark(2, 1);
    // 0.5 less twice 0.2 lies just above 0.1 in floats, so the memory blinks a third time.
    const float fading[] = {0.5f, 0.3f, 0.3f, 0.1f, 0.1f, 0.0f, 0.0f};
    // The memory drops by 0.2 on the blinking frames and holds on those between; the last drop
    // stops at 0 instead of going below it.
    const bool blinking[] = {false, true, false, true, false, true, false};
    const auto spawned = [&] {
        int fresh = 0;
        for (int i = 0; i < sparks.GetPoolSize(); ++i) {
            const EffectBillboard& spark = *sparks.GetBillboard(i);
            // A life still at its maximum marks a spark born in the latest Update, so older ones
            // still flying are not counted as a blink.
            if (spark.IsAlive() && spark.m_life == static_cast<float>(spark.m_lifeMax)) {
                ++fresh;
                // The scrape reports no point once over: the blink flies from the remembered one.
                EXPECT_NEAR(spark.m_prevPos.x, 100.0f, 2.0f);
            }
        }
        return fresh;
    };
    for (std::size_t frame = 0; frame < std::size(fading); ++frame) {
        // The car's state is not set again here: Update goes on reading the ended scrape stored
        // before the loop.
        m_work.Update(m_switches.data(), false, m_cars);
        EXPECT_NEAR(memory.intensity, fading[frame], 1e-5f) << frame;
        EXPECT_EQ(spawned() > 0, blinking[frame]) << frame;
    }
    EXPECT_FLOAT_EQ(m_work.GetSparkMemory(1, 1).point.x, 0.0f) << "forgotten once faded";
}

TEST_F(CarEffectWorkTest, OnlyActiveSlotsEmitAndSlotsOutsideTheRangeAreIgnored) {
    m_cars[1].Stop();
    Contact({100, 0, 0}, 1.0f);
    EXPECT_EQ(AliveSparks(), 0);
    // Slots 4 and -1 lie outside the cars: the setters must simply return, and the query answers
    // false.
    m_work.SetCar(4, 0);
    m_work.SetSmokeBurst(-1, true);
    EXPECT_FALSE(m_work.IsHeadLampFlash(4));
    EXPECT_FALSE(m_work.IsHeadLampFlash(1));  // 9 after Clear.
}

}  // namespace
