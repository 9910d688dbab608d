// The driver finishes whatever a menu can offer.
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

// One fixture serves three suites. The number is a stage, a ramp or an episode, depending on the
// suite.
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
        // The first two seconds steer left, the next two right, and so on. The count lives outside
        // the lambda, so copies of it share the same one.
        const bool isLeft = ++frame / (2 * kFramesPerSecond) % 2 == 0;
        return SSeqInput{.fAccel = 1.0f, .fSteer = isLeft ? -1.0f : 1.0f};
    };
    EXPECT_EQ(Finish(fromWallToWall), ERaceState::TimeUp);
}

// Range leaves out its end, hence the + 1 to include the last stage.
INSTANTIATE_TEST_SUITE_P(, EveryTimeAttack, testing::Range(kFirstTimeAttackStage, kLastTimeAttackStage + 1),
                         [](const auto& stage) { return rkGetStageName(stage.param); });

using EverySpeedCheck = RaceTest;

TEST_F(EverySpeedCheck, IsMetByAFullyTunedCar) {
    struct Check {
        float metresToGoal;
        float kmh;
    };
    // The distances of a stage must fall, because only the first remaining check is compared with
    // the distance left.
    const std::pair<const char*, std::vector<Check>> stages[] = {
        {"TA_C1In", {{13052, 270}, {3963, 269}, {2933, 291}, {2701, 283}}},
        {"TA_C1Out", {{12385, 277}, {2205, 288}, {2013, 307}}},
        {"TA_RingLeft", {{9060, 288}, {8863, 307}}},
        {"TA_RingRight", {{21956, 269}, {20932, 291}, {20702, 283}, {15934, 294}}},
        {"TA_TrelvoEast", {{10306, 325}, {1471, 329}}},
        {"TA_K1_Down", {{8154, 313}, {2072, 265}}},
        {"TA_K1_Up", {{13171, 262}, {10510, 314}}},
        {"TA_YaesuIn", {{12072, 286}}},
        {"TA_YaesuOut", {{10676, 277}}},
        {"TA_Nagoya", {{12178, 321}, {4711, 321}}},
        {"TA_Osaka", {{17327, 304}, {16111, 248}, {12575, 283}, {10698, 305}, {6205, 283}, {1930, 283}, {52, 305}}},
        {"TA_HakoneFor", {{6820, 233}, {4718, 203}, {2108, 220}}},
        {"TA_HakoneBack", {{6612, 220}, {4035, 210}, {2148, 221}}},
        {"TA_TokyoAll",
         {{58244, 260},
          {48070, 288},
          {47869, 307},
          {28952, 286},
          {19862, 269},
          {18832, 291},
          {18600, 283},
          {13833, 294}}},
        {"TA_KanagawaAll", {{42405, 313}, {36320, 265}, {10322, 325}}},
    };
    for (const auto& stage : stages) {
        SConfig config = rig::TimeAttackSetup(rkFindStage(stage.first));
        config.nTunePower = 18;
        config.nTuneHandling = 14;
        Start(config);
        std::span<const Check> ahead = stage.second;
        Finish(Driving({.pace = 1.35f}), [&] {
            // In TA_C1In, the first frame with less than 13052 metres to go must show at least 270
            // km/h. That check is then dropped and the one at 3963 metres comes next.
            if (!ahead.empty() && Get(rkGetRaceStatus).fRestDist[kPlayerIndex] < ahead[0].metresToGoal * kMetre) {
                EXPECT_GE(Get(rkGetMeterInfo).fSpeed, ahead[0].kmh) << stage.first << " " << ahead[0].metresToGoal;
                ahead = ahead.subspan(1);
            }
        });
        // A check left over means that the run ended before reaching it, and its speed was not
        // tested at all.
        EXPECT_TRUE(ahead.empty()) << stage.first;
    }
}

// Even ramps take the left branch and odd ones the right, so the suite as a whole covers both
// sides.
TEST_P(EveryRamp, StartsABattleAndATargetRace) {
    Start(rig::BattleSetup(GetParam(), 12e6f));
    EXPECT_EQ(Finish(Driving({.branch = GetParam() % 2 == 0 ? ESide::Left : ESide::Right})), ERaceState::Goal);
    Start(rig::TargetSetup(GetParam()));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
}

INSTANTIATE_TEST_SUITE_P(, EveryRamp, testing::Range(1, kRampCount),
                         [](const auto& ramp) { return rkGetRampName(ramp.param); });

TEST_P(EveryEpisode, IsRacedToItsGoal) {
    // Adding 1000 and cutting the first digit pads with zeros: 6 becomes 1006 and then "006".
    const std::string name = std::to_string(1000 + GetParam()).substr(1);
    // An unknown name gives 0, so this branch runs just for episodes in two halves. The first half
    // ends in Suspend and not in Goal.
    if (const int firstHalf = rkFindEpisode(name + "A")) {
        Start(rig::StorySetup(firstHalf));
        ASSERT_EQ(Finish(Driving()), ERaceState::Suspend);
    }
    // A missing name counts as 0, so the larger number is the one that exists: the whole episode
    // or its second half.
    const int episode = std::max(rkFindEpisode(name), rkFindEpisode(name + "B"));
    EXPECT_THAT(Start(rig::StorySetup(episode)), testing::Not(testing::HasSubstr("ERROR")));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
    // The state alone does not tell where the race ended, so the distance left is bounded as well.
    EXPECT_LT(Get(rkGetRaceStatus).fRestDist[kPlayerIndex], 1500 * kMetre);
}

// Episodes 1 to 60, as Range stops before its end.
INSTANTIATE_TEST_SUITE_P(, EveryEpisode, testing::Range(1, 61), testing::PrintToStringParamName());

}  // namespace
}  // namespace rk
