/*
 * Tests the race display's elements in two ways. The plain tests feed tables of inputs to
 * functions that need no movie. The HudElementTest ones load an element's movie and read back the
 * variables the element wrote into it. Where a race is needed, it is started and stepped first,
 * and the element's Update then copies the race's values into the movie, so a check made before
 * Update would see old values.
 */
#include <gtest/gtest.h>

#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/Hud/RaceLayoutJunctionGuid.h"
#include "APP/Layout/Hud/RaceLayoutMarker.h"
#include "APP/Layout/Hud/RaceLayoutMeter.h"
#include "APP/Layout/Hud/RaceLayoutRaceBasic.h"
#include "APP/Layout/Hud/RaceLayoutRaceStart.h"
#include "APP/Layout/Hud/RaceLayoutRestDistance.h"
#include "APP/Layout/Hud/RaceLayoutTimeAttackTime.h"
#include "tests/APP/Layout/Hud/Fixture/HudFixture.h"

namespace {

// One readout takes the steps in order, because it holds its number between marks. Above 1 km it
// shows the whole metres plus 50: 1523.4 gives 1573 and 1510.0 keeps it, 1499.8 gives 1549 and
// 1450.0 keeps that. Below 1 km it rounds up, so 999.6 reads 1000 and 0.2 still reads 1.
TEST(RaceDistanceReadout, ChangesAbove1KmOnlyAtEach100MetreMark) {
    struct Step {
        float metres;
        int shown;
    };
    const Step steps[] = {{1523.4f, 1573}, {1510.0f, 1573}, {1499.8f, 1549}, {1450.0f, 1549},
                          {1399.0f, 1449}, {999.6f, 1000},  {0.2f, 1}};
    RaceDistanceReadout readout;
    for (const Step& step : steps) {
        EXPECT_EQ(static_cast<int>(readout.Step(step.metres)), step.shown) << step.metres;
    }
}

TEST(RaceLayoutTimeAttackTime, ComparesASectionWithTheBest) {
    using Time = RaceLayoutTimeAttackTime;
    struct Case {
        float best;
        float time;
        int kind;
        float difference;
    };
    // Faster and slower results carry the size of the gap: 29.5 against 30.0 gives 0.5, and 30.4
    // gives 0.4. Bests of 0 and 1000000 come out as kEven, yet their difference is still time
    // minus best, hence 30 and -999970.
    const Case cases[] = {
        {30.0f, 29.5f, Time::kFaster, 0.5f},
        {30.0f, 30.4f, Time::kSlower, 0.4f},
        {30.0f, 30.0f, Time::kEven, 0.0f},
        {0.0f, 30.0f, Time::kEven, 30.0f},
        {1000000.0f, 30.0f, Time::kEven, -999970.0f},
    };
    for (const Case& c : cases) {
        const Time::SectionResult result = Time::Compare(c.best, c.time);
        EXPECT_EQ(result.kind, c.kind) << c.best << " " << c.time;
        EXPECT_NEAR(result.difference, c.difference, 1e-3f) << c.best << " " << c.time;
    }
}

TEST(RaceLayoutJunctionGuid, NamesTheDestinationsAndTheShapes) {
    const std::pair<int, int> destinations[] = {{49, 52001}, {2, 52086}, {84, 52010}, {4, 0},
                                                {0, 0},      {85, 0},    {5, 52087}};
    for (const auto& [destination, message] : destinations) {
        EXPECT_EQ(RaceLayoutJunctionGuid::GetDestinationMessage(destination), message) << destination;
    }
    // Shapes 0 and 1 trade places in the movie's numbering, and -1 gets the same type as 3.
    const std::pair<int, int> shapes[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {-1, 3}};
    for (const auto& [race, movie] : shapes) {
        EXPECT_EQ(RaceLayoutJunctionGuid::GetFlashJunctionType(race), movie) << race;
    }
}

TEST(RaceLayoutMeter, ChoosesItsMovieByTheSettingAndTheCar) {
    struct Case {
        int choice;
        int model;
        bool night;
        const char* path;
        int lamps;
    };
    // Choice 0 goes by the car model, so model 8 gets 04 and model 23 gets 17; choices 1 to 4 name
    // a meter whatever the car. The unknown choice 9 falls back to 17 even for model 8, not to
    // that car's own meter. The night flag turns the D in the name into N.
    const Case cases[] = {
        {0, 23, true, "RACE/17N_SKYLINE_GT_R", 1},
        {0, 57, false, "RACE/17D_SKYLINE_GT_R", 1},
        {0, 8, false, "RACE/04D_RX_7", 1},
        {1, 8, false, "RACE/63D_RACE_METER", 1},
        {2, 8, true, "RACE/64N_RACE_METER_YELLOW", 7},
        {3, 8, false, "RACE/65D_RACE_METER_RED", 7},
        {4, 8, false, "RACE/62D_SPECIAL_METER", 1},
        {9, 8, false, "RACE/17D_SKYLINE_GT_R", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaceLayoutMeter::MakeMoviePath(c.choice, c.model, c.night), c.path) << c.choice << " " << c.model;
        // GetLampLimit takes no argument: it answers for the meter that the MakeMoviePath call
        // just before it chose, so these two checks must stay in this order.
        EXPECT_EQ(RaceLayoutMeter::GetLampLimit(), c.lamps) << c.choice;
    }
}

TEST(RaceLayoutMarkerBase, SortsByDistanceAndLeavesTheStatesInPlace) {
    RaceLayoutMarkerBase markers;
    markers.SetDistances(300.0f, -50.0f, 1e9f);
    markers.Sort();
    EXPECT_EQ(markers.GetEntry(0).rival, 1);
    EXPECT_EQ(markers.GetEntry(1).rival, 0);
    EXPECT_EQ(markers.GetEntry(2).rival, 2);
    EXPECT_EQ(markers.GetEntry(0).distance, -50.0f);
    EXPECT_EQ(markers.GetEntry(0).state, RaceLayoutMarkerBase::kHidden);
}

TEST(RaceLayoutRaceBasic, ShowsTheViewMarkByTheViewAndTheStopFlag) {
    struct Case {
        int modeState;
        int view;
        bool stop;
        int sizeClass;
        int shown;
        int point;
    };
    constexpr int kNewChallenger = 4;
    // View 0 shows the mark just when the stop flag is set or the mode state is kNewChallenger;
    // views 1 and 2 show it without either. The point needs view 1 and a size class of 2 or 3:
    // classes 0 and 4 leave it at 0.
    const Case cases[] = {
        {0, 0, false, 2, 0, 0},
        {0, 0, true, 2, 1, 0},
        {0, 1, false, 2, 1, 1},
        {0, 1, true, 3, 1, 1},
        {0, 1, true, 4, 1, 0},
        {0, 1, false, 0, 1, 0},
        {kNewChallenger, 0, false, 2, 1, 0},
        {0, 2, false, 2, 1, 0},
    };
    for (const Case& c : cases) {
        const RaceLayoutRaceBasic::ViewMark mark =
            RaceLayoutRaceBasic::GetViewMark(c.modeState, c.view, c.stop, c.sizeClass);
        EXPECT_EQ(mark.view, c.shown) << c.modeState << " " << c.view << " " << c.stop << " " << c.sizeClass;
        EXPECT_EQ(mark.point, c.point) << c.modeState << " " << c.view << " " << c.stop << " " << c.sizeClass;
    }
}

class HudElementTest : public test::HudFixture {
protected:
    /// Creates the element and steps its movie until it has loaded.
    template <class Element>
    void Load(Element& element) {
        element.Create();
        element.UpdateFlash();
        // RunFramesUntil is given no element, so the condition itself steps the movie before
        // asking whether it still loads. ASSERT_TRUE returns from the function it stands in, which
        // is why Load returns void.
        ASSERT_TRUE(RunFramesUntil([&] {
            element.UpdateFlash();
            return !element.IsLoading();
        }));
    }
};

TEST_F(HudElementTest, TheFaderWipesOnceAndCreateTakesTheWipeAway) {
    RaceLayoutFader fader;
    fader.In();  // Without content: nothing, and may be repeated.
    EXPECT_FALSE(fader.IsFaded());
    Load(fader);
    fader.In();
    EXPECT_EQ(fader.GetFlash().GetInt("scnwipe_inout"), 1);
    // Puts the variable back to 0 by hand, so that a second write by In would show up as 1.
    fader.GetFlash().SetVariable("scnwipe_inout", ostrel::Value(ostrel::si32{0}));
    fader.In();
    EXPECT_EQ(fader.GetFlash().GetInt("scnwipe_inout"), 0) << "written once";
    EXPECT_TRUE(fader.IsFaded());
    fader.Create();
    EXPECT_FALSE(fader.IsFaded());
}

TEST_F(HudElementTest, AnElementIsRemovedAsItsOwnerDoesAndCreatedAgainAfresh) {
    // Remove is asked for once, and the movie is then stepped until the removal is through. It
    // returns the outcome instead of asserting, so that each caller can check it; an element that
    // was never created must finish too.
    const auto removeAsTheOwnerDoes = [&](RaceLayoutFader& element) {
        if (!element.IsRemoving()) {
            element.Remove();
            element.UpdateFlash();
        }
        return RunFramesUntil([&] {
            element.UpdateFlash();
            return !element.IsRemoving();
        });
    };
    RaceLayoutFader never;
    EXPECT_TRUE(removeAsTheOwnerDoes(never)) << "one that was never created";

    RaceLayoutFader fader;
    Load(fader);
    fader.In();
    ASSERT_TRUE(removeAsTheOwnerDoes(fader));
    EXPECT_EQ(fader.GetFlash().GetContent(), nullptr);
    fader.In();
    EXPECT_TRUE(fader.IsFaded()) << "removing keeps the state; Create resets it";
    Load(fader);
    EXPECT_NE(fader.GetFlash().GetContent(), nullptr);
    EXPECT_FALSE(fader.IsFaded());
    EXPECT_EQ(fader.GetFlash().GetInt("scnwipe_inout"), 0) << "a fresh movie";
}

TEST_F(HudElementTest, TheMeterAndTheGearShowFromTheCountDown) {
    RaceLayoutMeter meter;
    RaceLayoutGearShift gear;
    meter.Update();  // Before any content and any race: nothing.
    Load(meter);
    Load(gear);
    meter.Update();
    gear.Update();
    EXPECT_FALSE(meter.GetFlash().IsDrawEnable()) << "no race yet";
    EXPECT_EQ(gear.GetFlash().GetInt("get_gear"), 0);

    StartTimeAttack();
    StepRace();
    meter.Update();
    gear.Update();
    EXPECT_TRUE(meter.GetFlash().IsDrawEnable());
    EXPECT_EQ(meter.GetFlash().GetInt("boost_show00"), 0) << "the car is not tuned";
    ASSERT_TRUE(StepRaceUntil([&] { return GetState() == rk::ERaceState::Run; }, 400));
    // StepRaceUntil steps the race alone, so the condition calls gear.Update to bring the new gear
    // into the movie before reading it.
    ASSERT_TRUE(StepRaceUntil(
        [&] {
            gear.Update();
            return gear.GetFlash().GetInt("get_gear") >= 2;
        },
        2000));
    EXPECT_EQ(gear.GetFlash().GetInt("get_atmt"), 0) << "an automatic gearbox";
}

TEST_F(HudElementTest, TheTimeAttackPanelCountsTheRaceTimeAgainstNoBest) {
    RaceLayoutTimeAttackTime times;
    Load(times);
    StartTimeAttack();
    StepRace();
    times.Update();
    EXPECT_EQ(times.GetFlash().GetInt("best_time_inquiry"), 1) << "no personal best";
    EXPECT_EQ(times.GetFlash().GetInt("sec_diff_inquiry"), 2) << "no pop-up";
    EXPECT_TRUE(game.GetUserData().timeAttack.mbFirstPlayCourse);
    EXPECT_EQ(times.GetSectionLimit(), 4);
    ASSERT_TRUE(StepRaceUntil([&] { return GetState() == rk::ERaceState::Run; }, 400));
    for (int frame = 0; frame < 120; ++frame) {
        StepRace();
        times.Update();
    }
    const float shown = times.GetFlash().GetVariable("get_total_time").as_float();
    // The movie counts in thousandths and the status in seconds: 1.9 s must read 1900, give or
    // take 1.
    EXPECT_NEAR(shown, GetStatus().fRaceTime * 1000.0f, 1.0f);
    EXPECT_GT(shown, 1000.0f);
}

TEST_F(HudElementTest, TheRaceBasicPanelWritesItsTextsOnceAndFollowsTheClock) {
    RaceLayoutRaceBasic basic;
    Load(basic);
    StartTimeAttack();
    StepRace();
    basic.Update();
    EXPECT_TRUE(basic.AreTextsWritten());
    EXPECT_EQ(basic.GetFlash().GetInt("get_remain_time"), static_cast<int>(GetStatus().fRestTime));
    EXPECT_EQ(basic.GetFlash().GetInt("get_coursepict"), 0) << "not during the count-down";
    EXPECT_EQ(RaceLayoutRaceBasic::GetCoursePicture(11), 1);
    EXPECT_EQ(RaceLayoutRaceBasic::GetCoursePicture(15), 0);
}

TEST_F(HudElementTest, TheRestDistanceGoesDownWithTheRace) {
    RaceLayoutRestDistance rest;
    Load(rest);
    StartTimeAttack();
    StepRace();
    rest.Update();
    const int first = rest.GetFlash().GetInt("remain_dstn_num");
    EXPECT_GT(first, 1000);
    // The status holds thousandths of a metre, and the readout adds 50 above 1 km: 5000000 is 5000
    // m, shown as 5050, so both sides give 50. The check against 1000 above ensures that this rule
    // applies.
    EXPECT_EQ(first % 100, (static_cast<int>(GetStatus().fRestDist[0] * 0.001f) + 50) % 100);
}

TEST_F(HudElementTest, TheFinishApproachCallsTheDistancesAfreshAfterCreate) {
    using Finish = RaceLayoutBeforeFinish;
    RaceLayoutBeforeFinish finish;
    Load(finish);
    StartVersus(0, 6000.0f);
    const auto message = [&] { return finish.GetFlash().GetInt("get_finmisg"); };
    ASSERT_TRUE(StepRaceUntil(
        [&] {
            finish.Update();
            return message() != Finish::kFinishNone;
        },
        6000));
    EXPECT_EQ(message(), Finish::kFinish5Km);
    EXPECT_LE(finish.GetPlayerDistance(), 5000.0f);
    // Starts at 1 because the wait above ended on an update that already showed the call. The
    // limit of 400 ends the loop if the call never goes away.
    int held = 1;
    while (held < 400) {
        StepRace();
        finish.Update();
        if (message() != Finish::kFinish5Km) {
            break;
        }
        ++held;
    }
    // An update counts for about 0.016 s, and 3 / 0.016 = 187.5, so the 188th is the last to show
    // the call.
    EXPECT_EQ(held, 188) << "a call holds for 3 s";
    EXPECT_EQ(message(), Finish::kFinishNone);

    Load(finish);  // The element of the next race.
    StepRace();
    finish.Update();
    // The car is still in the same race and already past the 5 km mark, so the call can come again
    // just because Create forgot that it was made.
    EXPECT_EQ(message(), Finish::kFinish5Km) << "a new race calls its distances again";
}

TEST_F(HudElementTest, AMarkerWritesTheDistanceOfRivalsZeroToTwoOnly) {
    RaceLayoutStoryMarker markers;
    Load(markers);
    FlashCommonInOut& movie = markers.GetMovies()[0];
    // None of these rivals has a marker text, so the call must leave the movie alone; 42 serves as
    // a value that would be noticed if it were written.
    for (const int rival : {3, -1, 1000}) {
        markers.SetDistanceText(rival, movie, 42.0f);
        EXPECT_NE(movie.GetVariable("rv_dff_dstn_num").as_float(), 42.0f) << rival;
    }
    markers.SetDistanceText(2, movie, 42.0f);
    EXPECT_EQ(movie.GetVariable("rv_dff_dstn_num").as_float(), 42.0f);
    EXPECT_EQ(movie.GetInt("rv_dfds_num_pm"), 1) << "not behind";
}

}  // namespace
