/*
 * Checks the car debug menu at three levels: the stepping of a kind and step pair as a plain
 * function, the text of the page after key presses, and the loading of its movies. The movie test
 * needs frames to run between the start of the loads and the taking of their results, and then
 * probes the bounds of what can be asked for.
 */
#include "APP/Mode/Debug/Car/DebugMenuCar.h"

#include <gmock/gmock.h>

#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using Mode::DebugMenuCar;
using Place = DebugMenuCar::PairPlace;

TEST(MenuCarPairs, StepsRunThroughEachKindAndWrapOverThePair) {
    struct Case {
        int selector;
        Place from;
        bool isUp;
        Place to;
    };
    // Kinds differ in their number of steps: 11 ends at step 8 and 13 at step 5. Up from a kind's
    // last step enters the next kind at step 0, so {11, 8} gives {12, 0}, and up from the pair's
    // last place returns to its first, {13, 5} to {9, 0}. Down is the exact reverse.
    const Case cases[] = {
        {DebugMenuCar::kStickerPair, {13, 5}, true, {9, 0}},  {DebugMenuCar::kStickerPair, {9, 0}, false, {13, 5}},
        {DebugMenuCar::kStickerPair, {11, 8}, true, {12, 0}}, {DebugMenuCar::kStickerPair, {12, 0}, false, {11, 8}},
        {DebugMenuCar::kPairA, {15, 6}, true, {14, 0}},       {DebugMenuCar::kPairA, {14, 3}, true, {14, 4}},
        {DebugMenuCar::kPlatePair, {18, 3}, true, {16, 0}},   {DebugMenuCar::kPlatePair, {16, 0}, false, {18, 3}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(DebugMenuCar::StepPair(each.selector, each.from, each.isUp), each.to)
            << each.from.kind << "/" << each.from.step << (each.isUp ? " up" : " down");
    }
}

class MenuCarMoviesTest : public test::SystemFixture {};

TEST_F(MenuCarMoviesTest, ThePanelNamesTheMovieOrTheFreeCarAndMarksThePairThatUpAndDownStep) {
    using testing::HasSubstr;
    DebugMenuCar mode;
    EXPECT_THAT(mode.DescribePage(), HasSubstr("1 of 4  movie.MED"));
    EXPECT_THAT(mode.DescribePage(), HasSubstr("> NEON"));
    test::CaptureEveryLevel(
        [&] { mode.Step({.held = DebugMenuCar::kKeyNextMovie, .pressed = DebugMenuCar::kKeyNextMovie}); });
    EXPECT_THAT(mode.DescribePage(), HasSubstr("2 of 4  B091_8.MED"));
    test::CaptureEveryLevel(
        [&] { mode.Step({.held = DebugMenuCar::kKeyMovieMode, .pressed = DebugMenuCar::kKeyMovieMode}); });
    EXPECT_THAT(mode.DescribePage(), HasSubstr("FREE CAR"));
    EXPECT_THAT(mode.DescribePage(), testing::Not(HasSubstr("MOVIE")));
}

TEST_F(MenuCarMoviesTest, AMovieThatDoesNotLoadPosesNothingAndFramesAreBounded) {
    // The parent folders come first, since a link cannot be created inside a folder that does not
    // exist.
    std::filesystem::create_directories("data/Flash");
    std::filesystem::create_directory_symlink(test::BuildPath("tree/data/Flash/MOTION"), "data/Flash/MOTION");
    Mode::MenuCarMovies movies({"sim:/data/Flash/MOTION/TuningRotationHeight02.MED", "sim:/data/Flash/MOTION/None.MED"},
                               2);
    movies.StartLoads();
    ASSERT_TRUE(RunFramesUntil([&] { return !movies.IsLoading(); }));
    // The results are taken only once loading has ended; the checks below read what was taken.
    movies.TakeLoaded();
    EXPECT_TRUE(movies.IsLoaded(0));
    EXPECT_FALSE(movies.IsLoaded(1));
    EXPECT_EQ(movies.CountFailed(), 1);
    EXPECT_NE(movies.GetCamera(0, 60), nullptr);
    EXPECT_NE(movies.GetPose(0, 0, 60), nullptr);
    // Frames count from 0, so 239 is the last one and 240 the first outside.
    EXPECT_EQ(movies.GetCamera(0, 240), nullptr) << "the flight has 240 frames";
    EXPECT_EQ(movies.GetPose(0, 2, 0), nullptr) << "two tracks were read";
    // The movie that failed keeps its index but gives null even for frame 0.
    EXPECT_EQ(movies.GetCamera(1, 0), nullptr);
    EXPECT_EQ(movies.GetMotion(1, 0, 0), nullptr);
}

}  // namespace
