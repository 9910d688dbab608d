/*
 * Checks how traffic is laid out, shared between linked cabinets, kept in lane, heard and removed.
 * Most tests run the pool on a TestTrack, where the player leads the traffic, and read its
 * positions or link records after each step. CollectSpawns reduces a minute's drive to a set that
 * can be compared between runs, which relies on equal seeds giving equal traffic. The table and
 * the overtaking decision are tested on their own objects.
 */
#include <gtest/gtest.h>

#include <set>

#include "Vorna/Course/rkAreaLookup.h"
#include "tests/Vorna/Cars/TestTrack.h"

namespace rk::test {
namespace {

constexpr TrackSetup kRing{.stage = "Dev_TkRingLeft"};
constexpr int kDensePreset = 0;
constexpr int kFixedPreset = 2;
constexpr int kRacingPreset = 5;

/// Where and as what each car appeared during a minute's drive.
std::set<std::pair<float, int>> CollectSpawns(int preset, std::uint32_t seed, int linkCount = 0, int playerNo = 0) {
    TestTrack track(kRing);
    // Traffic cannot strike a player who is not solid, so his drive is the same whatever cars
    // appear, and spawns from different runs can be compared exactly.
    track.isPlayerSolid = false;
    track.AddTraffic(preset, seed, linkCount, playerNo);
    std::set<std::pair<float, int>> spawns;
    std::set<int> serials;
    std::array<SOtherLinkRecord, CSelfOtherPool::kMaxSlots> records{};
    for (int frame = 0; frame < 60 * kSecond; ++frame) {
        track.Step(track.Follow());
        track.traffic->WriteLinkRecords(records);
        for (const SOtherLinkRecord& record : records) {
            // Serial 0 marks an empty slot. Inserting a serial succeeds the first time only, so a
            // car is recorded in the frame in which it appears, before it has moved far from its
            // spawn point.
            if (record.serial != 0 && serials.insert(record.serial).second) {
                EXPECT_NEAR(record.odo - track.player.GetOdo(), 249000.0f, 1500.0f);
                spawns.emplace(record.odo, record.carType);
            }
        }
    }
    return spawns;
}

TEST(Traffic, TheTableKeepsItsLanesApart) {
    COtherTable table;
    table.Build(GetOtherPreset(kDensePreset), 99);
    EXPECT_NEAR(table.GetEntries().size(), 400, 45);
    // Starting from 0 means that the first car of a lane must also be at least 27000 from the
    // beginning of the table.
    std::array<float, kLaneCount> last{};
    for (const SOtherTableEntry& entry : table.GetEntries()) {
        EXPECT_GE(entry.fPosition - last[entry.nLane], 27000.0f);
        last[entry.nLane] = entry.fPosition;
    }
    const SOtherTableEntry& entry = table.GetEntries()[10];
    // Above 16777216 neighbouring floats are 2 apart, so a position found near 18 million can be
    // off by that much; hence the tolerance.
    EXPECT_NEAR(table.Lookup(18e6f + entry.fPosition + 10.0f, 18e6f, 1.0f)->fPosition, entry.fPosition, 2.0f);
    EXPECT_FALSE(table.Lookup(entry.fPosition + 10.0f, 0.0f, 0.0f));
}

TEST(Traffic, LinkedCabinetsShareOutTheSameCars) {
    for (const int preset : {kRacingPreset, kFixedPreset}) {
        const auto alone = CollectSpawns(preset, 5);
        // The last two arguments are the link count and the player's number: the same seed is
        // driven once as cabinet 0 and once as cabinet 1.
        auto shared = CollectSpawns(preset, 5, 1, 0);
        auto other = CollectSpawns(preset, 5, 1, 1);
        EXPECT_FALSE(shared.empty() || other.empty());
        // Merging moves over what `shared` lacks and leaves duplicates behind, so an empty `other`
        // proves that no car appeared on both cabinets. From here on `shared` holds the union.
        shared.merge(other);
        EXPECT_TRUE(other.empty());
        // With half the slots a cabinet now and then has none free.
        EXPECT_TRUE(std::ranges::includes(alone, shared));
        EXPECT_GT(shared.size(), 0.9f * alone.size());
    }
    EXPECT_NE(CollectSpawns(kRacingPreset, 5), CollectSpawns(kRacingPreset, 6));
}

TEST(Traffic, ASlowLeaderMeetsNobody) {
    TestTrack track(kRing);
    track.AddTraffic(kDensePreset);
    for (int frame = 0; frame < 40 * kSecond; ++frame) {
        SMyCarInput input = track.Follow();
        // The throttle is simply on or off around 130 km/h, which holds the player below the pace
        // that Follow would keep, while the steering still comes from Follow.
        input.fAccel = track.Kmh() < 130.0f ? 1.0f : 0.0f;
        track.Step(input);
        ASSERT_TRUE(track.traffic->GetPositions().empty());
    }
}

TEST(Traffic, HoldsItsLanesAndIsRemovedOutOfRange) {
    for (const std::string_view stage : {"Dev_TkC1In", "Dev_OsLong", "Dev_Hk"}) {
        TestTrack track({.stage = stage});
        track.isPlayerSolid = false;
        track.AddTraffic(stage == "Dev_Hk" ? 7 : kDensePreset);
        int seen = 0;
        int inLane = 0;
        int heard = 0;
        for (int frame = 0; frame < 150 * kSecond; ++frame) {
            track.Step(track.Follow());
            for (const SCarPosition& car : track.traffic->GetPositions()) {
                // A centre of 90000 with a tolerance of 162000 allows cars from 72000 behind the
                // player to 252000 ahead of him.
                ASSERT_NEAR(car.fOdo - track.player.GetOdo(), 90000.0f, 162000.0f);
                // Lane positions depend on the place, so they are looked up where the car is and
                // not where the player is.
                const SAreaPosition place = track.player.GetTracker().LocateOdo(car.fOdo);
                SSoundTraffic sound;
                ++seen;
                heard += track.traffic->GetSound(car.nIndex, sound);
                inLane += std::ranges::any_of(GetTrafficEntry(*place.area, place.az).lanePx,
                                              [&](float lane) { return std::abs(car.fPx - lane) < 500.0f; });
            }
        }
        // The counts are of cars times frames. The remaining twentieth leaves room for cars
        // between lanes, and a run without any traffic fails too, as 0 is not greater than 0.
        EXPECT_GT(inLane, 0.95f * seen) << stage;
        EXPECT_GT(heard, 0.1f * seen) << stage;
    }
}

TEST(Traffic, PassesASlowerCarWhenThereIsRoomAndElseFollowsIt) {
    TestTrack track({.stage = kRing.stage, .az = 1000000.0f});
    const CCourseTracker& road = track.player.GetTracker();
    const STrafficEntry lanes = GetTrafficEntry(road.GetArea(), road.GetAz());
    const float ownPx = lanes.lanePx[lanes.lowestLane];
    COtherCar car;
    car.Init(4, 100, GetSpecialCarInfo(kTruckCarType), track.route, 0.0f);
    car.Place(road.GetCoursePos(road.GetOdo(), ownPx), 27000.0f);
    // The first car is 15000 ahead in the same lane and much slower; the second is level in the
    // next lane and at equal speed, which closes the way round.
    const SCarPosition others[] = {{5, 63, road.GetOdo() + 15000.0f, 10000.0f, ownPx},
                                   {6, 63, road.GetOdo(), 27000.0f, lanes.lanePx[lanes.lowestLane + 1]}};

    SOtherSlot boxedIn{27000.0f, lanes.lowestLane};
    car.Decide(boxedIn, others);
    EXPECT_EQ(boxedIn.nLane, lanes.lowestLane);
    // Boxed in, the car must aim below the 10000 of the car in front, so that the gap stops
    // shrinking.
    EXPECT_LT(boxedIn.fTargetSpeed, 10000.0f);

    SOtherSlot clear{27000.0f, lanes.lowestLane};
    // With just the slow car left in the list, the next lane is free, so the car keeps its 27000
    // and steers out.
    car.Decide(clear, std::span(others).first(1));
    EXPECT_EQ(clear.fTargetSpeed, 27000.0f);
    EXPECT_EQ(clear.fSteering, 1.0f);

    // Another cabinet shows it just as this one does.
    car.Step(boxedIn.fTargetSpeed, clear.fSteering);
    car.Finish();
    SOtherLinkRecord record;
    car.WriteLinkRecord(record);
    CLxOtherCar copy;
    copy.Init(10, GetSpecialCarInfo(record.carType));
    // The copy knows the car from its type and this record alone, so what matches below must have
    // come through the link.
    copy.Attach(record);
    EXPECT_TRUE(copy.GetDisplay().bBrakeLamp);
    EXPECT_EQ(copy.GetDisplay().anWheelAngle, car.GetDisplay().anWheelAngle);
    EXPECT_LT(Length(copy.GetDisplay().wheel[3].t - car.GetDisplay().wheel[3].t), 0.1f);
}

}  // namespace
}  // namespace rk::test
