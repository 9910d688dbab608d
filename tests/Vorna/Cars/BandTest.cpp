/*
 * Drives the boost control of two cars frame by frame, without a track: a pair sets the player's
 * progress, then the group ranks the cars and updates their boost factors. Progress counts in
 * millimetres, as 1e9 stands for 1000 km. State carries over between runs, so several runs on one
 * pair act as one race.
 */
#include <gtest/gtest.h>

#include "Vorna/Band/rkBandControl.h"

namespace rk {
namespace {

/// A player and one other car, both on a race of 1000 km so that progress hardly counts.
struct BandPair {
    // The group keeps references to this pair's cars, so a copied pair would still drive the first
    // one's.
    BandPair(const SBandParam& playerParam, const SBandParam& otherParam, EBandKind otherKind = EBandKind::Cpu)
        : params{playerParam, otherParam} {
        player.Init(&params[0], EBandKind::Player);
        other.Init(&params[1], otherKind);
        group.Create(0.0f, 1e9f);
        group.Regist(player);
        group.Regist(other);
    }

    void Run(float playerLead, float seconds) {
        player.fProgress = playerLead;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            group.Drive();
        }
    }

    SBandParam params[2];
    CBandControl player;
    CBandControl other;
    CBandGroup group;
};

SBandParam MakeFlat(float chase, float wait) {
    SBandParam param;
    // Both ends of each range are equal, so the boost does not vary with the size of the gap.
    param.behavior[0] = {3.0f, 6.0f, {chase, chase}, {wait, wait}, {}, {0.0f, 0.0f}};
    param.nBehaviorNum = 1;
    return param;
}

TEST(Band, NeutralCarsAreNeverBoostedAndTiesKeepTheirOrder) {
    BandPair pair({}, {});
    pair.Run(0.0f, 1.0f);
    // On a tie the car registered first stays ahead; rank 0 leads.
    EXPECT_EQ(pair.other.nRank, 1);
    pair.Run(-500000.0f, 20.0f);
    EXPECT_EQ(pair.other.nRank, 0);
    EXPECT_EQ(pair.player.fBoost, 1.0f);
    EXPECT_EQ(pair.other.fBoost, 1.0f);
}

TEST(Band, ACarBehindWaitsThenBlendsIntoTheChaseAndBack) {
    BandPair pair({}, MakeFlat(1.2f, 0.8f));
    const struct {
        // The car waits 3 seconds at 0.8, then blends for 6: after 6 seconds in all, half the
        // blend is done, 0.8 + 0.2 = 1. The way back has no wait, so 3 seconds already reach 1.
        float playerLead, seconds, boost;
    } steps[] = {{1, 3, 0.8f}, {1, 3, 1.0f}, {1, 7, 1.2f}, {-1, 3, 1.0f}, {-1, 4, 0.8f}};
    for (const auto& step : steps) {
        pair.Run(step.playerLead, step.seconds);
        EXPECT_NEAR(pair.other.fBoost, step.boost, 0.005f);
    }
}

TEST(Band, TheShapedBoostIsCutBeforeTheRate) {
    SBandParam param = MakeFlat(2.5f, 2.5f);
    param.fRate = 1.1f;
    BandPair pair(param, {});
    pair.Run(0.0f, 1.0f);
    // 2.5 is first cut to 2, then 2 * 1.1 = 2.2; cutting last would give 2.
    EXPECT_FLOAT_EQ(pair.player.fBoost, 2.2f);
}

TEST(Band, AnInvertedCarSlowsThePlayerInstead) {
    BandPair pair({}, MakeFlat(1.25f, 1.25f), EBandKind::Inverted);
    pair.Run(0.0f, 1.0f);
    // The player gets the reciprocal, 1 / 1.25 = 0.8.
    EXPECT_FLOAT_EQ(pair.player.fBoost, 0.8f);
}

TEST(Band, VersusSetsEvenOutTheTunesAndHelpTheCarBehind) {
    EXPECT_NEAR(GetBandPerf(ERegion::Hakone, 10, 12), 1.239704f + 0.2f * (1.346732f - 1.239704f), 1e-5f);
    const int stock = 0;
    const int tuned = 16;
    const SBandParam weak = MakeBandParamVersus(ERegion::Metro, stock, stock, &tuned, &tuned, 1);
    const SBandParam strong = MakeBandParamVersus(ERegion::Metro, tuned, tuned, &stock, &stock, 1);
    // The two rates differ by exactly the tuned car's performance factor.
    EXPECT_NEAR(weak.fRate, strong.fRate * GetBandPerf(ERegion::Metro, tuned, tuned), 1e-5f);

    BandPair even(MakeBandParamVersus(ERegion::Metro, stock, stock, &stock, &stock, 1), {});
    even.Run(-50000.0f, 10.0f);
    EXPECT_NEAR(even.player.fBoost, 1.18f, 0.001f);
}

TEST(Band, RegionsWithoutDataGetTheNeutralSet) {
    const int tuned = 16;
    for (const ERegion region : {ERegion::None, ERegion::Western}) {
        for (const SBandParam& param : {MakeBandParamVersus(region, 0, 0, &tuned, &tuned, 1),
                                        MakeBandParamTarget(region, 0, 0, tuned, tuned, 100, false),
                                        MakeBandParamTargetCar(region, 0, 0, tuned, tuned, 100, false),
                                        MakeBandParamRival(region, 0, 0, tuned, tuned, false)}) {
            BandPair pair(param, {});
            pair.Run(-100000.0f, 10.0f);
            // Even a stock car 100 m behind a tuned one gets exactly 1 here.
            EXPECT_EQ(pair.player.fBoost, 1.0f);
        }
    }
}

}  // namespace
}  // namespace rk
