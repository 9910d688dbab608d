/*
 * Checks the race rules and their helpers one at a time, without running a race: a set-up is
 * built, stepped by hand for a few frames and compared with exact numbers. Set-ups from rig go
 * through Resolved where a rule reads the start and the goal. The checkpoints, the referee, the
 * input filter and the play log remember earlier calls, and one call stands for one frame, so the
 * number and order of the Step and Event calls are part of the expected results. Many cases sit
 * just on either side of a limit.
 */
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Course/rkCourse.h"
#include "Vorna/Race/Rules/rkRaceRules.h"
#include "Vorna/Race/Rules/rkReferee.h"
#include "Vorna/Race/rkInputFilter.h"
#include "Vorna/Race/rkPlayLog.h"
#include "Vorna/Race/rkSetupPrint.h"
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

using enum ERaceState;

// Works on a copy. ResolveRaceField takes the whole config, so the mode and its settings must be
// in place before this call.
SConfig Resolved(SConfig config) {
    config.raceField = ResolveRaceField(config, {});
    return config;
}

// An asked distance of 1000 is raised to 6000000, while the longer ones are kept. A long race gets
// 720 seconds and not 360, but what counts as long depends on the ramp: 10000001 is long from
// HkFor and not yet from Os_Tonbori.
TEST(RaceRules, BattleDistanceAndTime) {
    const std::tuple<const char*, float, float, float> cases[] = {
        {"HkFor", 1000, 6000000, 360},
        {"HkFor", 10000001, 10000001, 720},
        {"Os_Tonbori", 10000001, 10000001, 360},
        {"Os_Tonbori", 20500000, 20500000, 720},
    };
    for (const auto& [ramp, asked, distance, seconds] : cases) {
        const SConfig config = Resolved(rig::BattleSetup(rkFindRamp(ramp), asked));
        const SConfigRaceField& field = config.raceField;
        EXPECT_EQ(field.fGoalOdo - field.fStartAZ, distance);
        EXPECT_EQ(MakeTimeTable(config, {}, field.fStartAZ, field.fGoalOdo).seconds[0], seconds);
    }
}

TEST(RaceRules, EveryCheckpointLiesBeforeItsGoal) {
    for (int stage = kFirstTimeAttackStage; stage <= kLastTimeAttackStage; ++stage) {
        const SConfig config = Resolved(rig::TimeAttackSetup(stage));
        const STimeTable table = MakeTimeTable(config, {}, config.raceField.fStartAZ, config.raceField.fGoalOdo);
        EXPECT_THAT(table.count, testing::AnyOf(5, 8));
        // Entries from count onwards are not part of the table and stay out of the check. Equal
        // neighbours would pass, since is_sorted asks for no strict rise.
        EXPECT_TRUE(std::is_sorted(table.odo.begin(), table.odo.begin() + table.count)) << stage;
    }
}

TEST(RaceRules, TrafficPresets) {
    const auto story = [](int episode, int lap, int area) {
        SConfig config;
        config.GameMode = EGameMode::Story;
        config.story = {.nLap = lap, .eSeries = episode};
        config.raceField.eStartAreaId = area;
        return ChooseTrafficPreset(config);
    };
    // On lap 0 the episode decides (4 gives 2, 27 gives 3), while episode 1 gets 5 on lap 1 and 0
    // on lap 2. Area 85 overrides this: episode 4 gives 1 there.
    EXPECT_THAT((std::array{story(3, 0, 1), story(4, 0, 1), story(8, 0, 1), story(27, 0, 1), story(1, 1, 1),
                            story(1, 2, 1), story(4, 0, 85), story(4, 1, 85)}),
                testing::ElementsAre(4, 2, 4, 3, 5, 0, 1, 7));

    SConfig battle = Resolved(rig::BattleSetup(1, 0));
    battle.nTunePower = battle.nTuneHandling = 16;
    EXPECT_EQ(ChooseTrafficPreset(battle), 0);
    // The same tuned car gets 5 in place of 0 once the number of rivals is 1.
    battle.battle.nRivalNum = 1;
    EXPECT_EQ(ChooseTrafficPreset(battle), 5);
    EXPECT_EQ(ChooseTrafficPreset(Resolved(rig::TargetSetup(1))), 6);
    EXPECT_EQ(ChooseTrafficPreset(Resolved(rig::TargetSetup(rkFindRamp("HkBack")))), 1);
}

// The dividing line is not at 0: a target at -300 still counts as being on the positive side, so
// the player gets -1800, while one at -400 sends the player to 1800.
TEST(RaceRules, ThePlayerStartsInTheLaneThatTheTargetLeavesFree) {
    const SConfig config = rig::TargetSetup(rkFindRamp("HkFor"));
    const SStartRecord left = GetPlayerStartBesideTarget(config, 1800);
    const SStartRecord right = GetPlayerStartBesideTarget(config, -400);
    EXPECT_EQ(std::pair(left.px, right.px), std::pair(-1800.0f, 1800.0f));
    // The choice of lane also shifts the player along the course, here by 4070.
    EXPECT_EQ(left.az - right.az, 3470.0f + 600.0f);
    EXPECT_EQ(GetPlayerStartBesideTarget(config, -300).px, -1800.0f);
}

// The start is at 0, a checkpoint at 150 and the goal at 400. The second step goes from 100 to 200
// and meets 150 halfway, so the first section takes 1.5 frames and the next has run for 0.5. The
// third goes from 200 to 1000 and meets 400 after a quarter, so the clock stays at 2.25 frames
// through the fourth.
TEST(Checkpoints, SplitsFallWithinTheFrameAndTheClockStopsAtTheGoal) {
    Checkpoints checkpoints;
    checkpoints.Init({3, {10, 7}, {0, 150, 400}});
    checkpoints.Step(100, true);
    checkpoints.Step(200, true);
    // Taking the bonus uses it up, so a caller that asks again does not add the seconds twice.
    EXPECT_EQ(checkpoints.TakeBonus(), 7.0f);
    EXPECT_EQ(checkpoints.TakeBonus(), 0.0f);
    STimeAttackSections sections;
    checkpoints.GetSections(sections);
    EXPECT_EQ(sections.nPassed, 1);
    EXPECT_FLOAT_EQ(sections.fTime[0], 1.5f * kFramePeriod);
    EXPECT_NEAR(sections.fTime[1], 0.5f * kFramePeriod, 1e-6f);

    checkpoints.Step(1000, true);
    checkpoints.Step(2000, true);
    EXPECT_FLOAT_EQ(checkpoints.GetElapsed(), 2.25f * kFramePeriod);
}

class Referee : public testing::Test {
protected:
    static constexpr float kGoal = 1000;
    static constexpr float kRolling = 50000;

    // Forces the first state to Run, so that no countdown has to be stepped through. The
    // checkpoints are set anew for each referee, because the loops below make two of them over the
    // same m_checkpoints.
    CReferee Make(SRefereeSetup setup) {
        m_checkpoints.Init({2, {}, {0, kGoal}});
        setup.firstState = Run;
        return CReferee(setup, m_checkpoints, m_link, {});
    }

    Checkpoints m_checkpoints;
    CLinx m_link;
    static constexpr ERaceState Run = ERaceState::Run;
};

// The player is the first entry and the rival the second. The time left is shorter than a frame,
// so it runs out in the step in which the rival crosses the goal, and the goal wins. The player's
// own crossing then turns GoalWait into Goal. The ranking stays as it was at the first crossing:
// ranks count from 0, so 1 is second place, and the advantage is 900 - 1001 = -101.
TEST_F(Referee, TheGoalBeatsTheClockAndARivalCanEndTheRace) {
    CReferee referee = Make({.mode = EGameMode::Story, .timeLeft = 0.01f});
    referee.Step({900, kGoal + 1}, kRolling);
    EXPECT_EQ(referee.GetState(), GoalWait);
    referee.Step({2000, kGoal + 2}, kRolling);
    EXPECT_EQ(referee.GetState(), Goal);
    EXPECT_EQ(referee.GetFinalRanking().rank[kPlayerIndex], 1);
    EXPECT_EQ(referee.GetFinalRanking().GetAdvantage(), -101.0f);
}

// In Target mode the race runs on after the rival has crossed. A champion's gap is frozen at that
// step (900 - 1001 = -101), otherwise it follows the latest one (950 - 1300 = -350).
TEST_F(Referee, AChampionsGapIsSettledWhenItFinishes) {
    for (const bool isChampion : {false, true}) {
        CReferee referee = Make({.mode = EGameMode::Target, .timeLeft = 9, .isChampionRace = isChampion});
        referee.Step({900, 1001}, kRolling);
        referee.Step({950, 1300}, kRolling);
        EXPECT_EQ(referee.GetState(), Run);
        EXPECT_EQ(referee.GetFinalRanking().GetAdvantage(), isChampion ? -101.0f : -350.0f);
    }
}

// Period 3 leaves two free frames between the held ones, and the timer still gets to Retire within
// 250 frames. Period 4 leaves three, which is enough to start it over.
TEST_F(Referee, TwoFreeFramesDoNotResetTheRetireTimer) {
    for (const int period : {3, 4}) {
        CReferee referee = Make({.mode = EGameMode::Story, .timeLeft = 99, .canRetire = true});
        for (int frame = 0; frame < 250; ++frame) {
            referee.NoteHeldBack(frame % period == 0);
            referee.Step({}, kRolling);
        }
        EXPECT_EQ(referee.GetState(), period == 3 ? Retire : Run);
    }
}

TEST(InputFilter, TheLeverHoldsItsGearBetweenGatesAndRattlingGivesNeutral) {
    CInputFilter filter;
    // Gives the gear of the last frame. The filter remembers earlier calls, so the expectations
    // below depend on their order.
    const auto hold = [&](int gate, int frames) {
        int gear = 0;
        for (int frame = 0; frame < frames; ++frame) {
            gear = filter.Step({.nShiftPos = gate}).nGear;
        }
        return gear;
    };
    // Gate 3 is gear 4, because gear 0 means neutral. Between gates the gear lasts for 30 frames
    // and is dropped on the 31st.
    EXPECT_EQ(hold(3, 1), 4);
    EXPECT_EQ(hold(SSeqInput::kBetweenGates, 30), 4);
    EXPECT_EQ(hold(SSeqInput::kBetweenGates, 1), 0);
    hold(0, 100);
    for (int change = 0; change < 5; ++change) {
        EXPECT_NE(hold(1 + change % 2, 14), 0);
    }
    // The sixth change in a short time puts the car in neutral although the lever now rests in a
    // gate. The gear comes back on the 51st frame, 5 * 14 + 50 = 120 frames after the first of the
    // six changes.
    EXPECT_EQ(hold(4, 50), 0);
    EXPECT_EQ(hold(4, 1), 5);

    // Pedal values are not passed through as they are: 0.6 becomes 0.5, and a brake of 0.26 counts
    // as released. Steering changes its sign.
    const SMyCarInput input = filter.Step({.fAccel = 0.6f, .fBrake = 0.26f, .fSteer = 0.5f});
    EXPECT_FLOAT_EQ(input.fAccel, 0.5f);
    EXPECT_EQ(input.fBrake, 0.0f);
    EXPECT_EQ(input.fSteering, -0.5f);
}

TEST(PlayLog, EveryPierOfTheStageMustBeHit) {
    const SArea& area = *GetAreaById(64);
    const auto logOf = [&](int stage, int piers) {
        PlayLog recorder;
        recorder.Init(stage, 43);
        for (const SWallOutline& pier : area.walls.first(piers)) {
            SPlayLogCar car{.area = area, .az = (pier.from + pier.to) / 2};
            car.wall.bWall = true;
            car.wall.nWallKind = EWallKind::Outline;
            car.wall.fWallImpact = 30000;
            recorder.Event(car, ERaceState::Run, 12.0f);
        }
        SPlayLog log;
        // The log is filled in, but the result is false because no event came in the Goal state.
        // The contact test below ends with such an event and gets true.
        EXPECT_FALSE(recorder.Output(log));
        return log;
    };
    EXPECT_TRUE(logOf(rkFindStage("TA_C1In"), 2).bZoneSectionsComplete);
    EXPECT_FALSE(logOf(rkFindStage("TA_C1In"), 1).bZoneSectionsComplete);
    // The same two hits complete nothing on the battle stage or on TA_Nagoya.
    EXPECT_FALSE(logOf(kBattleStage, 2).bZoneSectionsComplete);
    EXPECT_FALSE(logOf(rkFindStage("TA_Nagoya"), 2).bZoneSectionsComplete);
}

TEST(PlayLog, TellsContactsApartByPartnerAndAngle) {
    struct Case {
        int partner;
        int carType;
        float alignment;
        int frames;
        std::array<bool, 6> flags;  ///< Traffic, head-on, glancing; race car, head-on, long.
    };
    // Partner 4 is traffic and 3 is a race car. A slanted hit on type 63 becomes glancing with the
    // 11th frame, and on type 64 it does not. Contact with a race car is long from 781 frames, not
    // yet at 780.
    const Case cases[] = {
        {4, 62, 0.9f, 11, {true, true, false}},
        {4, 63, 0.5f, 11, {true, false, true}},
        {4, 63, 0.5f, 10, {true, false, false}},
        {4, 64, 0.5f, 11, {true, false, false}},
        {3, 1, 0.9f, 780, {false, false, false, true, true, false}},
        {3, 1, -0.9f, 781, {false, false, false, true, false, true}},
    };
    for (const Case& hit : cases) {
        SPlayLogCar car{.area = *GetAreaById(1), .forward = {0, 0, -1}};
        // The car faces -z, so a push towards +z works against it: 0.9 is head-on, 0.5 is too
        // slanted for that, and -0.9 pushes from behind.
        car.contact = {.bHit = true,
                       .nPartner = hit.partner,
                       .nPartnerLevel = hit.carType,
                       .vPushDirection = {0, 0, hit.alignment},
                       .fImpact = 3001};
        PlayLog recorder;
        for (int frame = 0; frame < hit.frames; ++frame) {
            recorder.Event(car, ERaceState::Run, 12.0f);
        }
        recorder.Event(car, Goal, 12.0f);
        SPlayLog log;
        EXPECT_TRUE(recorder.Output(log));
        EXPECT_EQ((std::array{log.bTrafficHit, log.bHeadOnTrafficHit, log.bGlancingHits, log.bRaceCarHit,
                              log.bHeadOnRaceCarHit, log.bLongContact}),
                  hit.flags)
            << &hit - cases;
    }
}

TEST(SetupPrint, NamesWhatItCannotFind) {
    SConfig config = rig::TargetSetup(0);
    // The output is compared whole, so the blanks before line ends count too.
    EXPECT_EQ(Printed([&] { PrintSetup(config); }),
              "<Mode>: Target\n RndSeed=     5eed\nSend:NULL!/Recv[0]:NULL!   ---<MyCar>---\nCarType: BNR34 / AT \n"
              "(p,h)=(0,0)  \nbCard: true \nbRet,bRev: false,false \n   ---<RaceField>---\nStage: NONE \n"
              "Start/ NONE \n    az:     0 px:    0 \nGoalOdo: 100000 \n   ---<Target>---\nRamp: NONE\n"
              "(p,h)=(0,0) BNR34 \nliveHour: 0,  ---\nBare\nnot champ.\n   ---<Sampling>---\nFile:  null !! \n");
    config.target.champArg.fArg[63] = 2.5f;
    EXPECT_THAT(Printed([&] { PrintChampArg(config.target.champArg, 9); }), testing::EndsWith("63>2.500000"));
}

}  // namespace
}  // namespace rk
