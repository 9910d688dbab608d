/*
 * Tests the story mode from its texts up to finished races: first the readers of the series and
 * rival texts, then episodes driven to their end, then a race that is suspended in one episode and
 * resumed in the next. The fixture works in its own copy of the data, so a test may overwrite the
 * texts at the very paths that the library reads. A resumed race gets its state from the carryover
 * file that the first episode leaves behind, and the last tests damage that file and the texts.
 */
#include "Vorna/Base/rkRandom.h"
#include "Vorna/Story/rkCarryover.h"
#include "Vorna/Story/rkStoryConfig.h"
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Story = RaceTest;

// Holds a series in each form, with a character count of 7 over three names, words where numbers
// belong, and a label behind comment signs, which is found all the same.
constexpr const char* kSeries = R"(Series_001
RaceField ByArea
{ Series03, TkGinza_Up, 120, 3000, -900, x }
Characters
7
01_Zevlet
Nobody
01_Torvi
MyFirstKmh 0
Suspend_Carryover 0, true
RestTime soon
// Series_002
RaceField ByRamp
Series03 C1In_Kandabashi 5000 0 x
Characters
1
02_Torvi
NONE
NONE
MyFirstKmh fast
Suspend_Carryover 2000 false
RestTime 123
)";

// Two blocks for one character, the second of which breaks off after its level. Numbers may be
// parted by commas or blanks, with or without braces.
constexpr const char* kRivals = R"(ECharacter_01_Zevlet
Band
0.5, 2
{1,2,3,4,0,1,2,3,4,-5}
1.5 {1 2 3 4 5}
Feature
{4,2,1,0,3} true
StartConfig Own
{-40, 1800, 90}
EventFirst NONE
EventLast HalfSpin
2500
ECharacter_01_Zevlet
Band
0.9, 1
)";

TEST_F(Story, ReadsBothFormsOfASeries) {
    test::WriteFile("series", kSeries);
    const SStorySeries first = LoadStorySeries("series", 1);
    const SConfigRaceField& field = first.raceField;
    // Distances in the text are multiplied by 1000: the start of 120 becomes 120000, and the goal
    // lies 3000 * 1000 beyond it.
    EXPECT_EQ(std::tuple(field.eStage, field.eStartAreaId, field.fStartAZ, field.fGoalOdo, field.fStartPX),
              std::tuple(5, 64, 120000.0f, 3120000.0f, -900.0f));
    // The count follows the names that were found and not the 7 in the text. Nobody keeps its
    // place in the list as 0.
    EXPECT_EQ(first.nCharacterNum, 3);
    EXPECT_THAT(first.eCharacter, ElementsAre(1, 0, 2));
    // A suspend position of 0 turns into kFloatMax, which puts it out of reach. The unreadable
    // rest time gives 369 here, not the 300 of a series that cannot be found.
    EXPECT_EQ(std::tuple(first.fMyFirstSpeed, first.fSuspendPos, first.bSuspendCarryover, first.fRestTime),
              std::tuple(0.0f, kFloatMax, true, 369.0f));

    const SStorySeries second = LoadStorySeries("series", 2);
    EXPECT_EQ(second.raceField.eStartAreaId, 43);
    // The suspend position is counted from the starting ramp, and an unreadable speed falls back
    // to that of a rolling start.
    EXPECT_EQ(std::tuple(second.fMyFirstSpeed, second.fSuspendPos, second.fRestTime),
              std::tuple(kRollingStartSpeed, 2000000.0f + rkGetRampAZ(2), 123.0f));

    EXPECT_EQ(Printed([] { EXPECT_EQ(LoadStorySeries("series", 3).fRestTime, 300.0f); }),
              "ERROR : cannot find \"Series_003\" .\n");
    EXPECT_EQ(LoadStorySeries("missing", 1).fRestTime, 300.0f);
}

TEST_F(Story, ReadsARivalsBlockForTheLap) {
    test::WriteFile("rivals", kRivals);
    SStoryRivalFeature rival;
    // Lap -1 takes the first block. Lap 5, beyond the two that exist, takes the last.
    EXPECT_EQ(Printed([&] { rival = GetStoryRivalFeature("rivals", 1, -1); }), "");
    EXPECT_EQ(std::tuple(rival.eCharacter, rival.fLevel, rival.nLevel, rival.nBand[9], rival.fNotch, rival.nNotch[4]),
              std::tuple(1, 0.5f, 2, -5, 1.5f, 5));
    EXPECT_TRUE(rival.bFeature && rival.bStartConfig);
    EXPECT_EQ(std::tuple(rival.fStartOdo, rival.fStartPX), std::tuple(-40000.0f, 1800.0f));
    EXPECT_EQ(std::tuple(rival.eEventFirst, rival.eEventLast, rival.fEventLastOdo),
              std::tuple(EEventFirst::None, EEventLast::HalfSpin, 2500000.0f));

    // The absent list is reported with the number of values read, 0, and the level before it is
    // still used.
    EXPECT_THAT(Printed([&] { rival = GetStoryRivalFeature("rivals", 1, 5); }), HasSubstr("Notch(Band) Parameters(0)"));
    EXPECT_EQ(rival.fLevel, 0.9f);
}

TEST_F(Story, AnEpisodeStartsWhereItsTextSaysEvenFromAStandstill) {
    test::WriteFile(GetStorySeriesPath(), kSeries);
    Start(rig::StorySetup(1));
    // Stops five frames before the countdown ends, when the engine is revving but the car has not
    // left its start.
    RunFor(kCountDownFrames - 5, Holding({.fAccel = 1, .nShiftPos = 0}));
    EXPECT_EQ(Get(rkGetPlayerArea).eAreaId, 64);
    EXPECT_NEAR(Get(rkGetPlayerArea).fAZ, 120000.0f, 500.0f);
    EXPECT_GT(Get(rkGetMeterInfo).fTacho, 0.7f);
    // Index 2 is the place of Nobody, the second character, which has no distance to report.
    EXPECT_THAT(Get(rkGetRaceStatus).fRestDist,
                ElementsAre(testing::Lt(3e6f), testing::Lt(3e6f), kFloatMax, testing::_));
    EXPECT_EQ(Finish(Driving()), ERaceState::Goal);
}

TEST_F(Story, ARivalPerformsItsLastEvent) {
    Start(rig::StorySetup(rkFindEpisode("020")));
    bool sawSmoke = false;
    // Looks after every frame, since the smoke may be gone by the finish, and keeps a single
    // sighting. The effect is read only if the getter answered.
    Finish(Driving(), [&] {
        SInfoCarDisp disp;
        SInfoCarEffect effect;
        sawSmoke |= rkGetRivalCarDisp(3, &disp, &effect) && effect.bSmokeBurst;
    });
    const SStoryInfo info = Get(rkGetStoryInfo);
    EXPECT_TRUE(sawSmoke);
    // Car 3 has index 2 here, because this list leaves out the player. Its furthest point is about
    // 7000 m from the start.
    EXPECT_NEAR(info.fRivalOdoMax[2] - info.fStart, 7000 * kMetre, 30 * kMetre);
    EXPECT_TRUE(info.bGoal);
    EXPECT_NE(info.nFirstCar, 3);
}

TEST_F(Story, TheFirstEpisodeIsWonByACleanRunAndItsLossesCanBeRead) {
    SConfig config = rig::StorySetup(1);
    config.story.nLoss = 7;
    Start(config);
    RunFor(kCountDownFrames + 30, Holding({.fBrake = 1, .nShiftPos = 5}));
    // The losses are hidden in the digits of the race time below a hundredth of a second: 7 gives
    // 0.0075.
    EXPECT_NEAR(std::fmod(Get(rkGetRaceStatus).fRaceTime, 0.01f), 0.0075f, 1e-5f);

    Start(rig::StorySetup(1));
    Finish(Driving());
    // Ranks count from 0, so this is a win.
    EXPECT_EQ(Get(rkGetPlayResult).nRank, 0);
}

// Drives the first episode up to its suspension and notes the clocks and meters before rkSeqEnd
// ends the race. The constructor uses EXPECT because the ASSERT macros return, which a constructor
// does not allow.
class Suspended : public RaceTest {
protected:
    Suspended() {
        SConfig first = rig::StorySetup(rkFindEpisode("009A"));
        first.ePlayView = EView::Third;
        Start(first);
        EXPECT_EQ(Finish(Driving()), ERaceState::Suspend);
        m_status = Get(rkGetRaceStatus);
        m_meter = Get(rkGetMeterInfo);
        rkSeqEnd();
    }

    const SConfig m_second = rig::StorySetup(rkFindEpisode("009B"));
    SRaceStatus m_status;
    SMeterInfo m_meter;
};

TEST_F(Suspended, ResumesInRunWithItsRivalsAndClocks) {
    SConfig manual = m_second;
    manual.eTransMission = ETransmission::MT;
    Start(manual);
    // A resumed race skips the countdown and is in Run before a single frame has been executed.
    EXPECT_EQ(State(), ERaceState::Run);
    const SRaceStatus status = Get(rkGetRaceStatus);
    EXPECT_NEAR(status.fRestTime, m_status.fRestTime, 1e-3f);
    EXPECT_NEAR(status.fRaceTime, m_status.fRaceTime, 1e-3f);
    EXPECT_THAT(status.fRestDist, testing::Pointwise(testing::FloatNear(20.0f), m_status.fRestDist));
    EXPECT_NEAR(Get(rkGetMeterInfo).fSpeed, m_meter.fSpeed, 1.0f);
    // The second set-up does not ask for this view; it comes from the first episode.
    EXPECT_EQ(Get(rkGetMeterInfo).eView, EView::Third);
    RunFor(20, Holding({.fAccel = 1, .nShiftPos = 4}));
    EXPECT_EQ(Get(rkGetMeterInfo).nGear, 5);
}

TEST_F(Suspended, ACarryoverThatDoesNotFitIsDiscarded) {
    SCarryover sound;
    ASSERT_TRUE(sound.Load(GetCarryoverPath()));
    // Each entry spoils one thing in a copy of a good carryover. The race must then begin afresh,
    // which shows as CountDown in place of Run.
    const std::function<void(SCarryover&)> damages[] = {
        [](SCarryover& c) { c.eStage += 1; },
        [](SCarryover& c) { c.pos[1].area = nullptr; },
        [](SCarryover& c) { c.pos[0].area = GetAreaById(1); },
        [](SCarryover& c) { c.pos[2].index = 500; },
        [](SCarryover& c) { c.pos[0].az = 1e20f; },
        [](SCarryover& c) { c.fRate[0] = NAN; },
        [](SCarryover& c) { c.bExist[0] = false; },
    };
    for (const auto& damage : damages) {
        SCarryover carryover = sound;
        damage(carryover);
        ASSERT_TRUE(carryover.Save(GetCarryoverPath()));
        Start(m_second);
        EXPECT_EQ(State(), ERaceState::CountDown) << &damage - damages;
    }
    // On Linux every write to this device fails for lack of space, so Save has to report an error
    // that may show up only when the data is flushed.
    EXPECT_FALSE(sound.Save("/dev/full"));
}

// Passes if nothing crashes or hangs, as no result is checked. The seed is fixed, so a failing
// round comes back in the next run.
TEST_F(Suspended, GarbledTextsAreHarmless) {
    const std::string junk[] = {"-2000000000", "2000000000", "1e38", "nan", "\n", "%s%n", std::string(600, '9')};
    const std::pair<const char*, const char*> places[] = {
        {GetCarryoverPath(), ""}, {GetStorySeriesPath(), "Series_009B"}, {GetStoryRivalPath(), "ECharacter_09_Torvi"}};
    CRandom random(1);
    for (const auto& [path, label] : places) {
        const std::string sound = test::ReadFile(path);
        // The label must occur in the text, or the position computed from it is meaningless. The
        // empty label of the carryover gives 0.
        const std::size_t block = sound.find(label) + std::strlen(label);
        for (int round = 0; round < 150; ++round) {
            std::string text = sound;
            // Swaps two characters within the first 200 after the label for a piece of junk, with
            // blanks around it so that it is read as a word of its own.
            text.replace(block + (random.Next() >> 8) % 200, 2,
                         " " + junk[(random.Next() >> 8) % std::size(junk)] + " ");
            test::WriteFile(path, text);
            Start(m_second);
            Printed([] { RunFor(30, Driving()); });
        }
        // Puts the good text back, so that the next place is the only one that is damaged.
        test::WriteFile(path, sound);
    }
}

}  // namespace
}  // namespace rk
