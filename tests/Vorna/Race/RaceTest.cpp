// Whole races, through the interface that the game uses.
#include "tests/Vorna/RaceTest.h"

#include <deque>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Course/rkAreaProcessor.h"

namespace rk {
namespace {

using testing::HasSubstr;
using testing::Not;

using Race = RaceTest;

constexpr float kRestingStiffness = 0.3f;  ///< Of a wheel without force feedback.

Vec3 PlayerPosition() {
    SInfoCarDisp disp;
    rkGetPlayerCarDisp(&disp, nullptr);
    return disp.body.t;
}

// Ends the race, so anything wanted from it has to be read before. The buffer starts at the full
// size and is cut to what was written. Should the save leave size at -1, resize throws, and the
// failure cannot pass for an empty ghost.
std::vector<char> EndWithGhost() {
    std::vector<char> ghost(rkGetGhostBufferSize());
    int size = -1;
    rkSeqEndSave(ghost.data(), &size);
    ghost.resize(size);
    return ghost;
}

// The returned setup points into the ghost's storage, so the vector must stay alive and keep its
// size while the setup is in use. The caller's own setup is a separate copy and stays as it was.
SConfig Against(SConfig config, const std::vector<char>& ghost) {
    config.target.pTrailData = ghost.data();
    config.target.nTrailSize = static_cast<int>(ghost.size());
    return config;
}

TEST_F(Race, TimeAttackRunsThroughItsStatesSectionsAndBonuses) {
    Start(rig::TimeAttackSetup(rkFindStage("TA_Nagoya")));
    EXPECT_EQ(Get(rkGetRaceStatus).fCountDown, 4.0f);
    // Slot 1 has no rival in a time attack, and its distance reads as kFloatMax.
    EXPECT_EQ(Get(rkGetRaceStatus).fRestDist[1], kFloatMax);
    std::vector<ERaceState> states{State()};
    bool sawCheckpoint = false;
    Vec3 left;
    Vec3 right;
    Finish(Driving(), [&] {
        SPlayResult result;
        EXPECT_EQ(rkGetPlayResult(&result), State() == ERaceState::Goal);
        sawCheckpoint |= rkGetCoursePointCur(&left, &right);
        // A state is added only when it differs from the last one, so the list holds the order of
        // the states and not their length.
        if (State() != states.back()) {
            states.push_back(State());
        }
    });
    using enum ERaceState;
    EXPECT_THAT(states, testing::ElementsAre(CountDown, ERaceState::Run, GoalWait, Goal));
    EXPECT_TRUE(sawCheckpoint);
    ASSERT_TRUE(rkGetCoursePointLast(&left, &right));
    // The middle of the last course point, which is the goal, must lie close to where the car
    // stands.
    EXPECT_LT(Length(Lerp(left, right, 0.5f) - PlayerPosition()), 100.0f);

    const SPlayResult result = Get(rkGetPlayResult);
    const STimeAttackSections sections = Get(rkGetTimeAttackSections);
    EXPECT_EQ(sections.nPassed, 4);
    EXPECT_NEAR(std::accumulate(sections.fTime.begin(), sections.fTime.end(), 0.0f), result.fClearTime, 1e-3f);
    // The clock starts at 150 seconds and the three checkpoints between the four sections add 60
    // each, 330 in all. A clear time of 300 would leave 30.
    EXPECT_NEAR(Get(rkGetRaceStatus).fRestTime, 150 + 3 * 60 - result.fClearTime, 0.2f);
    EXPECT_EQ(std::tuple(result.bFinished, result.nRank, result.nRoughOrSmooth), std::tuple(1, 0, -1));
    EXPECT_NEAR(result.fMileage, 15240000.0f, 10000.0f);

    // Throttle and full lock are held for twenty seconds past the goal. The clear time must not
    // move, the wheel must be at rest, and the speed must settle near 122 in spite of the
    // throttle.
    RunFor(20 * kFramesPerSecond, Holding({.fAccel = 1, .fSteer = 1}));
    EXPECT_NEAR(Get(rkGetMeterInfo).fSpeed, 122.0f, 3.0f);
    EXPECT_EQ(Get(rkGetPlayResult).fClearTime, result.fClearTime);
    EXPECT_EQ(Get(rkGetFFBInfo).fStiffness, kRestingStiffness);
}

// The second race runs in the same process as the first, so state left behind by the first would
// show up as a difference.
TEST_F(Race, TheSameInputsGiveTheSameRace) {
    const auto race = [] {
        SConfig config = rig::StorySetup(rkFindEpisode("006"));
        config.story.nLap = 2;
        Start(config);
        std::vector<Vec3> trace;
        Finish(Driving(), [&] {
            trace.push_back(PlayerPosition());
            const rig::DriverView view = rig::LookAtRace().value();
            for (const std::optional<Vec3>& car : view.cars) {
                // A missing car is stored as a zero vector, which keeps each frame's entries at
                // the same places in the trace.
                trace.push_back(car.value_or(Vec3{}));
            }
        });
        return trace;
    };
    // The comparison has no tolerance, and since it covers the length too, both races must last
    // the same number of frames.
    EXPECT_TRUE(race() == race());
}

TEST_F(Race, WithoutThrottleTimeRunsOut) {
    Start(rig::TimeAttackSetup(rkFindStage("TA_C1In")));
    EXPECT_EQ(Finish(Holding({})), ERaceState::TimeUp);
    EXPECT_EQ(Get(rkGetPlayResult).bFinished, 0);
    EXPECT_TRUE(Get(rkGetPlayLog).bTimeUp);
}

// A driver in another process sees each frame as often as it looks, which need not be once.
TEST_F(Race, ADriverThatLooksAtFramesAgainOrSkipsSomeStillDrivesItsRace) {
    SConfig config = rig::TargetSetup(rkFindRamp("HkFor"));
    config.target.bShortCourse = true;
    const auto lookingEvery = [](int framesApart, int looksPerFrame) -> Controls {
        // The driver, the frame count and the last controls live inside the lambda and carry over
        // from call to call. On frames without a look, or without a race to look at, the last
        // controls are held. Capturing by value is needed because the lambda outlives the
        // parameters.
        return [=, driver = rig::Driver(), frame = 0, controls = SSeqInput{}]() mutable {
            const std::optional<rig::DriverView> view = rig::LookAtRace();
            for (int look = 0; look < looksPerFrame && view && frame % framesApart == 0; ++look) {
                // The frame number goes along with the view, so a second look at the same frame
                // can be told from a new one.
                controls = driver.Drive(*view, frame);
            }
            ++frame;
            return controls;
        };
    };
    Start(config);
    ASSERT_EQ(Finish(Driving()), ERaceState::Goal);
    const float once = Get(rkGetPlayResult).fClearTime;

    Start(config);
    ASSERT_EQ(Finish(lookingEvery(1, 3)), ERaceState::Goal);
    // Looking three times at each frame must change nothing, so the time has to be exactly equal.
    EXPECT_EQ(Get(rkGetPlayResult).fClearTime, once);

    Start(config);
    ASSERT_EQ(Finish(lookingEvery(3, 1)), ERaceState::Goal);
    // With two of three frames driven on old controls some loss is expected: for a time of 100
    // seconds, 90 to 110 would pass.
    EXPECT_NEAR(Get(rkGetPlayResult).fClearTime, once, once * 0.1f);
}

TEST_F(Race, TuningAndCleanDrivingPay) {
    const auto timeOf = [](int tune, const Controls& controls) {
        SConfig config = rig::TimeAttackSetup(rkFindStage("TA_C1In"));
        config.nTunePower = config.nTuneHandling = tune;
        Start(config);
        Finish(controls);
        return Get(rkGetPlayResult).fClearTime;
    };
    const float plain = timeOf(0, Driving());
    // A plain time of 200 seconds would ask for less than 185 here, and for more than 215 from the
    // run that holds the throttle and does not steer.
    EXPECT_LT(timeOf(16, Driving({.pace = 1.25f})), plain - 15.0f);
    EXPECT_GT(timeOf(0, Holding({.fAccel = 1})), plain + 15.0f);
    // The log and the result belong to the race started last, the one without steering, so these
    // checks have to follow it directly.
    EXPECT_TRUE(Get(rkGetPlayLog).bZoneEntered);
    EXPECT_EQ(Get(rkGetPlayResult).nRoughOrSmooth, 1);
}

TEST_F(Race, TheDriverCopesWithAManualGearboxAndLateControls) {
    SConfig config = rig::TimeAttackSetup(rkFindStage("TA_C1Out"));
    config.eTransMission = ETransmission::MT;
    Start(config);
    rig::Driver driver;
    // Four neutral inputs are queued, and each frame pushes one, drops the oldest and returns the
    // new front. The driver's first input therefore comes out on the fourth call, three frames
    // late.
    std::deque<SSeqInput> underWay(4);
    EXPECT_EQ(Finish([&] {
                  underWay.push_back(driver.Drive());
                  underWay.pop_front();
                  return underWay.front();
              }),
              ERaceState::Goal);
    EXPECT_LT(Get(rkGetPlayResult).fClearTime, 215.0f);
}

TEST_F(Race, DrivingTheWrongWayRetires) {
    SConfig config = rig::TimeAttackSetup(rkFindStage("Dev_Ground"));
    config.bRetireEnable = true;
    Start(config);
    const float forward = Get(rkGetPlayerPose).fHeading;
    bool wasWarned = false;
    const ERaceState end = Finish(
        [&] {
            // The cosine is unaffected by headings that wrap around a full turn. Below -0.95 the
            // car points within about 18 degrees of straight back.
            const bool hasTurned = std::cos(Get(rkGetPlayerPose).fHeading - forward) < -0.95f;
            // Until the car has turned round, it holds full right lock and brakes whenever it
            // exceeds 50. After that it goes straight on at full throttle.
            const bool isFast = !hasTurned && Get(rkGetMeterInfo).fSpeed > 50.0f;
            return SSeqInput{
                .fAccel = isFast ? 0.0f : 1.0f, .fBrake = isFast ? 1.0f : 0.0f, .fSteer = hasTurned ? 0.0f : 1.0f};
        },
        [&] { wasWarned |= Get(rkGetRaceStatus).bRetireWarning; });
    EXPECT_EQ(end, ERaceState::Retire);
    EXPECT_TRUE(wasWarned);
    EXPECT_TRUE(Get(rkGetPlayLog).bRetire);
}

TEST_F(Race, TheViewChangesOnlyAfterTheCountDownAndAGuestSeesHundredths) {
    SConfig config = rig::TimeAttackSetup(kFirstTimeAttackStage);
    config.bIsCardPlay = false;
    Start(config);
    // This press falls into the count-down and must have no effect; the same press after the
    // count-down changes the view.
    RunFor(1, Holding({.bViewButton = true}));
    EXPECT_EQ(Get(rkGetMeterInfo).eView, EView::First);
    RunFor(kCountDownFrames + 20, Driving());
    RunFor(1, Holding({.bViewButton = true}));
    EXPECT_EQ(Get(rkGetMeterInfo).eView, EView::Third);
    // The time is cut to hundredths and carries an extra 0.0005, so a reading such as 12.3405
    // leaves a remainder of 0.0005.
    EXPECT_NEAR(std::fmod(Get(rkGetRaceStatus).fRaceTime, 0.01f), 0.0005f, 1e-5f);
    EXPECT_GT(Get(rkGetFFBInfo).fStiffness, kRestingStiffness);
}

TEST_F(Race, AForkGoesToTheSideThatThePlayerTakes) {
    for (const ESide side : {ESide::Left, ESide::Right}) {
        Start(rig::BattleSetup(rkFindRamp("C1In_Shibakouen"), 9e6f));
        const Controls driver = Driving({.branch = side, .avoidsCars = false});
        const SArea& fork = *GetAreaById(Get(rkGetPlayerArea).eAreaId);
        std::set<std::pair<EJctSelect, bool>> seen;
        // The limit of 3000 frames keeps a car that gets stuck in the area from hanging the test.
        for (int frame = 0; frame < 3000 && Get(rkGetPlayerArea).eAreaId == fork.id; ++frame) {
            SRoadPoints arrow;
            seen.emplace(Get(rkGetJunctionInfo).eSelect, rkGetJunctionArrow(&arrow));
            RunFor(1, driver);
        }
        const bool isRight = side == ESide::Right;
        // Branch 0 is the left one and branch 1 the right one, so the bool serves as the index.
        EXPECT_EQ(Get(rkGetPlayerArea).eAreaId, fork.next[isRight]->id);
        // A set is walked in sorted order, not in the order of time, so this relies on the enum
        // listing None before Deciding and Deciding before the sides. The arrow must be shown for
        // the first two and be gone once a side is chosen.
        EXPECT_THAT(seen, testing::ElementsAre(std::pair(EJctSelect::None, true), std::pair(EJctSelect::Deciding, true),
                                               std::pair(isRight ? EJctSelect::Right : EJctSelect::Left, false)));
    }
}

TEST_F(Race, TheSeedDecidesAForkAtTheGoal) {
    const int ramp = rkFindRamp("C1In_Kandabashi");
    const SArea& fork = *GetAreaById(rkGetRampArea(ramp));
    for (const std::uint32_t seed : {2u, 3u}) {
        // The ramp lies part of the way along the fork's area, so the distance is what remains of
        // that area plus 200000. The goal thus falls just inside the next area.
        SConfig config = rig::BattleSetup(ramp, fork.length + 200000 - rkGetRampAZ(ramp));
        config.nRndSeed = seed;
        Start(config);
        // At no frame may the junction display offer a choice. A failed ASSERT leaves just the
        // callback, so the race itself still runs to its end.
        Finish(Driving(), [] { ASSERT_EQ(Get(rkGetJunctionInfo).eSelect, EJctSelect::None); });
        // The parity of the seed picks the branch: 2 leads to next[0] and 3 to next[1].
        EXPECT_EQ(Get(rkGetPlayerArea).eAreaId, fork.next[seed % 2]->id);
    }
}

TEST_F(Race, TheForkBeforeAFixedOneStillShowsItsChoice) {
    const int ramp = rkFindRamp("C1In_Kandabashi");
    const SArea& fork = *GetAreaById(rkGetRampArea(ramp));
    CAreaProcessorJunction route;
    route.Init(fork);
    route.ChooseBranch(kLeftBranch);
    // The route is followed through the left branch to the next branch point. Its distance is
    // counted from the start of the fork's area, so the ramp's own position is taken off. The goal
    // then lies at that second fork.
    Start(rig::BattleSetup(ramp, route.GetBranchPointOdo({&fork, 1}, 0.0f) - rkGetRampAZ(ramp)));
    EJctSelect lastShown = EJctSelect::None;
    Finish(Driving(), [&] {
        const EJctSelect shown = Get(rkGetJunctionInfo).eSelect;
        // The last choice shown inside the first fork's area is kept. Beyond it the display must
        // stay at None, as the second fork is not the player's to decide.
        if (Get(rkGetPlayerArea).eAreaId == fork.id) {
            lastShown = shown;
        } else {
            ASSERT_EQ(shown, EJctSelect::None);
        }
    });
    EXPECT_EQ(lastShown, EJctSelect::Left);
}

// Each test starts from a race already driven to its goal, whose time and ghost are kept. The race
// has ended by then, so a test has to start its own.
class TargetRace : public RaceTest {
protected:
    TargetRace() {
        m_config.target.bShortCourse = true;
        m_config.target.bChampMode = true;  // No rubber band on the player, which a replay would take out again.
        Start(m_config);
        Finish(Driving());
        // The time is read before EndWithGhost, which ends the race. The two seconds driven in
        // between come after the goal.
        m_recordedTime = Get(rkGetPlayResult).fClearTime;
        RunFor(2 * kFramesPerSecond, Driving());
        m_ghost = EndWithGhost();
    }

    SConfig m_config = rig::TargetSetup(rkFindRamp("HkFor"));
    float m_recordedTime = 0.0f;
    std::vector<char> m_ghost;
};

TEST_F(TargetRace, AGhostFinishesInItsRecordedTime) {
    EXPECT_THAT(Start(Against(m_config, m_ghost)), Not(HasSubstr("ERROR")));
    SInfoCarDisp ghost;
    ASSERT_TRUE(rkGetRivalCarDisp(1, &ghost, nullptr));
    EXPECT_NEAR(Length(ghost.body.t - PlayerPosition()), 36.0f, 15.0f);

    float ghostTime = 0.0f;
    // The player is held back by pace and top speed so that the ghost arrives first and the race
    // goes on past its arrival.
    Finish(Driving({.pace = 0.95f, .topSpeed = 160}), [&] {
        const SRaceStatus status = Get(rkGetRaceStatus);
        // The time is taken over while the ghost still has road ahead, and stays at the last such
        // frame once it arrives. The tolerance is 2.5 percent, or 2.5 seconds for a race of 100.
        ghostTime = status.fRestDist[1] > 0.0f ? status.fRaceTime : ghostTime;
    });
    EXPECT_NEAR(ghostTime, m_recordedTime, m_recordedTime * 0.025f);
    EXPECT_EQ(Get(rkGetPlayResult).nRank, 1);
    EXPECT_TRUE(Get(rkGetTargetDistance).bLost);
    EXPECT_EQ(Get(rkGetTargetDistance).fGap, Get(rkGetPlayResult).fAdvantage);
}

TEST_F(TargetRace, ADamagedGhostGivesTheCpuTarget) {
    // One flipped bit in the middle must be enough for the ghost to be refused. The race is still
    // built, with a rival that has an engine sound.
    m_ghost[m_ghost.size() / 2] ^= 0x10;
    EXPECT_THAT(Start(Against(m_config, m_ghost)), HasSubstr("pTarget couldnot init"));
    SSoundRival sound;
    EXPECT_TRUE(rkGetEngineSoundRival(1, &sound));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
}

// A ghost from another ramp is reported but kept, unlike a damaged one, so the log must hold the
// warning without the failure.
TEST_F(TargetRace, AGhostOfAnotherRampIsRacedAfterAWarning) {
    m_config.target.eRamp = rkFindRamp("Os_Tonbori");
    const std::string log = Start(Against(m_config, m_ghost));
    EXPECT_THAT(log, HasSubstr("Trail Ramp(HkFor) is not equal Target.eRamp(Os_Tonbori)"));
    EXPECT_THAT(log, Not(HasSubstr("couldnot init")));
    RunFor(10 * kFramesPerSecond, Driving());
}

TEST_F(TargetRace, ARaceThatRecordedNothingDoesNotHandOutTheOneBefore) {
    // The constructor's ghost must not be empty, or the check below could not tell a leftover from
    // a proper empty result.
    ASSERT_FALSE(m_ghost.empty());
    Start(m_config);
    EXPECT_TRUE(EndWithGhost().empty());
}

TEST_F(Race, TheMapRunnerFollowsThePad) {
    SConfig config;
    config.GameMode = EGameMode::MapRunner;
    config.raceField = {kFreeStage, rkFindArea("OsTonbori"), 200000};
    Start(config);
    const auto eyeAfter = [](int frames, const SPadInput& pad) {
        for (const SSeqInput input; frames > 0; --frames) {
            rkSeqExec(&input, &pad);
        }
        // The inverse of the view matrix has the eye's position in the world as its translation.
        return MtxInverse(Get(rkGetCameraInfo).view).t;
    };
    const Vec3 start = eyeAfter(1, {});
    // While kLookAround is held the stick must not move the eye, so the two positions are compared
    // exactly.
    EXPECT_EQ(eyeAfter(10, {.held = SPadInput::kLookAround, .along = {32767, 0}}), start);
    // Ten frames at full stick cover about 350 units, or 35 per frame.
    EXPECT_NEAR(Length(eyeAfter(10, {.along = {32767, 0}}) - start), 350.0f, 5.0f);
    eyeAfter(700, {.held = SPadInput::kMarkerRight,
                   .pressed = SPadInput::kNextMarker,
                   .along = {20000, 0},
                   .across = {32767, 0}});
    eyeAfter(100, {.along = {32767, 0}});

    std::string page;
    // The debug page is read through a shared cursor, so it has to be rewound before the texts are
    // collected.
    for (CDebugPage::Get().Rewind(); !CDebugPage::Get().IsEnd();) {
        page += CDebugPage::Get().Next().text;
    }
    EXPECT_THAT(page, HasSubstr("OsNanba"));
    EXPECT_THAT(page, HasSubstr(">> [ 30000 ]"));
    EXPECT_EQ(State(), ERaceState::None);
}

TEST_F(Race, ASetUpWithoutACourseBuildsNoRace) {
    SConfig reserved;
    reserved.raceField = {rkFindStage("Story_RESERVED_01"), 1};
    // Four ways to lack a course: a default setup, a reserved stage, a ramp number of 99, and a
    // battle stage in a time attack. After each, a frame must still run, while the getter returns
    // false and the state stays None.
    for (const SConfig& config : {SConfig{}, reserved, rig::BattleSetup(99, 0), rig::TimeAttackSetup(kBattleStage)}) {
        Start(config);
        RunFor(1, Holding({}));
        SMeterInfo meter;
        EXPECT_FALSE(rkGetMeterInfo(&meter));
        EXPECT_EQ(State(), ERaceState::None);
    }
}

TEST_F(Race, ASecondSetUpIsIgnoredAndGettersKeepToTheirMode) {
    const SConfig battle = rig::BattleSetup(1, 0);
    Start(rig::TimeAttackSetup(kFirstTimeAttackStage));
    // Matching the whole output shows that the second call prints its opening line and nothing
    // more. The refused battle getter then shows that the time attack is still in place.
    EXPECT_EQ(Printed([&] { rkSeqInit(&battle); }), "rk:: SeqInit--\n");
    SBattleInfo info;
    SInfoCarDisp disp;
    EXPECT_FALSE(rkGetBattleInfo(&info));
    // The loop goes one step past each end, -1 and kMaxCars, so indices out of range must be
    // refused as well.
    for (int car = -1; car <= kMaxCars; ++car) {
        EXPECT_FALSE(rkGetRivalCarDisp(car, &disp, nullptr) || rkGetTrafficCarDisp(car, &disp, nullptr));
    }
}

TEST_F(Race, NonsenseInASetUpIsHarmless) {
    // The modes run past the ends of the enum too, and each meets the same broken values, so
    // fields of the other modes are filled in as well.
    for (int mode = -1; mode <= 8; ++mode) {
        SConfig config = rig::StorySetup(6);
        config.GameMode = EGameMode{mode};
        config.myCar = {.eCarType = 500, .vFront = {}};
        config.nTunePower = -7;
        config.nTuneHandling = 1 << 30;
        config.story.nCharacterNum = 9;
        config.story.nLoss = -3;
        config.battle = {.eRamp = 2, .fDistance = NAN, .nSelfPlayerNo = 8, .nSelfPcbId = 4, .nRivalNum = 7};
        config.raceField = {rkFindStage("Only_Right"), 43, -1e30f, NAN, INFINITY};
        Start(config);
        // NaN spreads through arithmetic, so a throttle or steering value taken over unchecked
        // would reach the position and show up in the check below.
        RunFor(kCountDownFrames + 100, Holding({NAN, 7, -INFINITY, true, true, 99}));
        EXPECT_TRUE(IsFinite(PlayerPosition())) << mode;
    }
}

}  // namespace
}  // namespace rk
