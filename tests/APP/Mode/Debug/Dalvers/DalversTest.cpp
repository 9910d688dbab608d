/*
 * Steps the braking game and the shelf that launches it through their pad words, and checks the
 * movie's variables as well as the state. Selector_Dalvers turns the held and pressed words into
 * one code per frame, and both the shelf and the game hold such a selector. The game fixture runs
 * frames in a set order and waits for states rather than counting frames, since the movie sets the
 * pace. The shelf keeps one tool at a time and passes the pad to it while it exists.
 */
#include <gmock/gmock.h>

#include "APP/Mode/Debug/Dalvers/DebugRootDalvers.h"
#include "APP/Mode/Debug/Dalvers/MiniGameDalvers.h"
#include "APP/System/Frame/UpdateManager.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;
using Code = Selector_Dalvers::Code;

constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};
constexpr PadWords kDecide{.held = Selector_Dalvers::kKeyDecide, .pressed = Selector_Dalvers::kKeyDecide};
constexpr PadWords kBack{.held = Selector_Dalvers::kKeyBack, .pressed = Selector_Dalvers::kKeyBack};
// These two leave the pressed word empty: a value is raised or lowered by the held word, which is
// what lets a key repeat.
constexpr PadWords kHoldRight{.held = Pad::kPadRight};
constexpr PadWords kHoldLeft{.held = Pad::kPadLeft};
constexpr PadWords kDown{.held = Pad::kPadDown, .pressed = Pad::kPadDown};

TEST(SelectorDalvers, AnswersTheFirstCodeAndMovesTheCursorOnlyWithNone) {
    struct Case {
        PadWords words;
        Code code;
    };
    // All rows run through one selector in this order. Right wins when left is held too, a down
    // beside the still key does not move the cursor, and a down that is held without a press does
    // nothing at all.
    const Case cases[] = {
        {kExitChord, Selector_Dalvers::kCodeExit},
        {{.held = 0x000C, .pressed = 0x000C}, Selector_Dalvers::kCodeDecide},
        {kBack, Selector_Dalvers::kCodeBack},
        {{.pressed = Selector_Dalvers::kKeyStill | Pad::kPadDown}, Selector_Dalvers::kCodeStill},
        {{.held = Pad::kPadRight | Pad::kPadLeft}, Selector_Dalvers::kCodeRaise},
        {kHoldLeft, Selector_Dalvers::kCodeLower},
        {{.held = Pad::kPadDown}, Selector_Dalvers::kCodeNone},
    };
    Selector_Dalvers selector;
    selector.SetItems({"A", "B", "C"});
    for (const Case& row : cases) {
        EXPECT_EQ(selector.Update(row.words), row.code) << row.words.pressed << "/" << row.words.held;
    }
    EXPECT_EQ(selector.GetCursor(), 0) << "the still code keeps the cursor";
    // No release frame is needed between presses, as the cursor goes by the pressed word alone: 0
    // up to 2, then 2 down to 0.
    selector.Update({.pressed = Pad::kPadUp});
    EXPECT_EQ(selector.GetCursor(), 2) << "up from the first wraps to the last";
    selector.Update(kDown);
    EXPECT_EQ(selector.GetCursor(), 0);
    selector.SetCursorEnabled(false);
    selector.Update(kDown);
    EXPECT_EQ(selector.GetCursor(), 0);
}

/// The braking game on its movie, stepped once a frame as the shelf steps it.
class MiniGame : public test::LayoutFixture {
protected:
    // Takes the movie path from the shelf's own launcher, so the game runs here on the movie it
    // gets when started from the shelf.
    MiniGame() {
        game.init();
        game.SetMoviePath(DebugRootDalvers::GetLaunchers()[0]->GetParam());
    }

    // One whole frame: the update manager first, then the game's step, then the drawing. The
    // answer is kept for tests that look at it after the frame.
    void Frame(const PadWords& words = {}) {
        Sys::Utility::UpdateManager::Update();
        answer = game.Step(words);
        DrawFrame();
    }
    // Runs frames without keys until the condition holds, and none if it holds already. The
    // condition is asked once more after the last frame, so success on frame 900 still counts.
    bool FramesUntil(const std::function<bool()>& condition, int most = 900) {
        for (int frame = 0; frame < most && !condition(); ++frame) {
            Frame();
        }
        return condition();
    }
    int Value(int item) const { return game.GetParameter(item).value; }

    MiniGameDalvers game;
    ModeId answer = kModeNone;
};

TEST_F(MiniGame, AHeldKeyStepsAtOnceAndThenEveryEighthFrameWithinTheBounds) {
    Frame(kExitChord);
    EXPECT_EQ(answer, kModeNone) << "the exit chord is ignored while the movie is made";
    ASSERT_TRUE(FramesUntil([&] { return game.GetState() == MiniGameDalvers::kStateSettings; }));
    Frame(kHoldLeft);
    EXPECT_EQ(game.GetHoldCount(), 0) << "Aria at its lower bound changes nothing";
    // Moves from Aria to Course, whose value starts at 0 and has room to rise.
    Frame(kDown);
    Frame(kHoldRight);
    EXPECT_EQ(Value(MiniGameDalvers::kItemCourse), 1) << "at once";
    // The step came on the first held frame. These seven bring the hold to eight frames without
    // another step, and the ninth makes the value 2.
    for (int frame = 0; frame < 7; ++frame) {
        Frame(kHoldRight);
    }
    EXPECT_EQ(Value(MiniGameDalvers::kItemCourse), 1);
    Frame(kHoldRight);
    EXPECT_EQ(Value(MiniGameDalvers::kItemCourse), 2) << "eight frames later";
    // Eighty more frames would be worth ten steps, from 2 to 12, so the value has to stop at its
    // upper bound of 7.
    for (int frame = 0; frame < 80; ++frame) {
        Frame(kHoldRight);
    }
    EXPECT_EQ(Value(MiniGameDalvers::kItemCourse), 7) << "and no further";
    Frame(kDecide);
    EXPECT_EQ(game.GetState(), MiniGameDalvers::kStateSettings) << "decide on a value starts nothing";
    Frame();
    EXPECT_EQ(game.GetHoldCount(), 0) << "any other code clears the count";
}

TEST_F(MiniGame, TheBrakeStopsTheCarOnceAndTheResultCarriesIntoTheReplay) {
    ASSERT_TRUE(FramesUntil([&] { return game.GetState() == MiniGameDalvers::kStateSettings; }));
    // Two downs go from Aria over Course to START, the one item on which decide begins a run.
    Frame(kDown);
    Frame(kDown);
    Frame(kDecide);
    ASSERT_EQ(game.GetState(), MiniGameDalvers::kStateIntro);
    FlashCommonInOut& movie = game.GetMovie();
    EXPECT_EQ(movie.GetInt("prize_zone03"), 184);
    EXPECT_EQ(movie.GetInt("before_brake_point"), MiniGameDalvers::kNoBrakePoint);
    // Waits for the movie to enable the brake, as the run state alone does not say that a press
    // would count.
    ASSERT_TRUE(FramesUntil(
        [&] { return game.GetState() == MiniGameDalvers::kStateRun && movie.GetInt("enable_brake") == 1; }));
    // During a run the back key is the brake. The movie variable has to change within this very
    // frame, not one later.
    Frame(kBack);
    EXPECT_EQ(movie.GetInt("car_stop00"), 1) << "in the frame of the press";
    ASSERT_TRUE(FramesUntil([&] { return game.GetState() == MiniGameDalvers::kStateResult; }));
    EXPECT_GT(game.GetBrakePoint(), 0);
    Keep(DrawFrame(), "braking_game_result");

    // Decide on the result starts the replay, and the stop flag set by the brake is back at 0 by
    // the end of that frame.
    Frame(kDecide);
    ASSERT_EQ(game.GetState(), MiniGameDalvers::kStateReplay);
    EXPECT_EQ(movie.GetInt("car_stop00"), 0) << "each run starts without the brake";
    ASSERT_TRUE(FramesUntil([&] { return game.GetState() == MiniGameDalvers::kStateRun; }));
    EXPECT_EQ(movie.GetInt("before_brake_point"), game.GetBrakePoint()) << "the last run's point";
    // The chord that was ignored while the movie was being made now leaves for the menu, and the
    // movie is already on its way out.
    Frame(kExitChord);
    EXPECT_EQ(answer, kModeDebugMenu);
    EXPECT_TRUE(movie.IsRemoving());
}

class Shelf : public test::LayoutFixture {
protected:
    Shelf() { root.init(); }

    DebugRootDalvers root;
};

TEST_F(Shelf, DecideStartsTheGameOnItsMovieAndBackInTheListLeaves) {
    EXPECT_EQ(root.GetSelector().GetItems(), (std::vector<std::string>{"MINI GAME SAMPLE"}));
    root.Step(kDown);
    EXPECT_EQ(root.GetSelector().GetCursor(), 0) << "one item wraps onto itself";
    EXPECT_EQ(root.Step(kDecide), kModeNone);
    // The shelf hands out its tool by a base pointer; the cast proves which game was started and
    // gives access to its selector and movie.
    const auto* game = dynamic_cast<const MiniGameDalvers*>(root.GetTool());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetSelector().GetItems(), (std::vector<std::string>{"Aria", "Course", "START"}));
    EXPECT_EQ(root.Step(kBack), kModeNone) << "while the game runs, the pad is its own";
    EXPECT_EQ(root.GetTool(), game);
    EXPECT_EQ(game->GetMovie().GetMovieName(), "MENU_D/B074/B074_04_03_RACE00");
    // After term there is no tool, so the pad belongs to the list again and back leaves for the
    // menu. The game pointer is not to be used past this point.
    root.term();
    EXPECT_EQ(root.GetTool(), nullptr);
    EXPECT_EQ(root.Step(kBack), kModeDebugMenu);
    EXPECT_EQ(root.Step(kExitChord), kModeDebugMenu);
}

}  // namespace
}  // namespace Mode
