// The driver finishes whatever a menu can offer.
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

class Numbered : public RaceTest, public testing::WithParamInterface<int> {};

using EveryTimeAttack = Numbered;
using EveryRamp = Numbered;
using EveryEpisode = Numbered;

TEST_P(EveryTimeAttack, IsMetByACleanRunAndMissedByACarelessOne) {
    Start(rig::TimeAttackSetup(GetParam()));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
    EXPECT_FALSE(Get(rkGetPlayLog).bZoneEntered);

    Start(rig::TimeAttackSetup(GetParam()));
    int frame = 0;
    const Controls fromWallToWall = [&] {
        const bool isLeft = ++frame / (2 * kFramesPerSecond) % 2 == 0;
        return SSeqInput{.fAccel = 1.0f, .fSteer = isLeft ? -1.0f : 1.0f};
    };
    EXPECT_EQ(Finish(fromWallToWall), ERaceState::TimeUp);
}

INSTANTIATE_TEST_SUITE_P(, EveryTimeAttack, testing::Range(kFirstTimeAttackStage, kLastTimeAttackStage + 1),
                         [](const auto& stage) { return rkGetStageName(stage.param); });

TEST_P(EveryRamp, StartsABattleAndATargetRace) {
    Start(rig::BattleSetup(GetParam(), 12e6f));
    EXPECT_EQ(Finish(Driving({.branch = GetParam() % 2 == 0 ? ESide::Left : ESide::Right})), ERaceState::Goal);
    Start(rig::TargetSetup(GetParam()));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
}

INSTANTIATE_TEST_SUITE_P(, EveryRamp, testing::Range(1, kRampCount),
                         [](const auto& ramp) { return rkGetRampName(ramp.param); });

TEST_P(EveryEpisode, IsRacedToItsGoal) {
    const std::string name = std::to_string(1000 + GetParam()).substr(1);
    if (const int firstHalf = rkFindEpisode(name + "A")) {
        Start(rig::StorySetup(firstHalf));
        ASSERT_EQ(Finish(Driving()), ERaceState::Suspend);
    }
    const int episode = std::max(rkFindEpisode(name), rkFindEpisode(name + "B"));
    EXPECT_THAT(Start(rig::StorySetup(episode)), testing::Not(testing::HasSubstr("ERROR")));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
    EXPECT_LT(Get(rkGetRaceStatus).fRestDist[kPlayerIndex], 1500 * kMetre);
}

INSTANTIATE_TEST_SUITE_P(, EveryEpisode, testing::Range(1, 61), testing::PrintToStringParamName());

}  // namespace
}  // namespace rk
