/*
 * Checks the flash test mode from its smallest parts to a whole run: how a movie's url becomes a
 * name, how the list scrolls, how the exit chord leaves, and how a real movie loads, plays and
 * unloads. The list tests need no engine, since they hand the names in and step the mode. The last
 * test brings up files, shaders and flash over copied data, and there each step does one frame of
 * the mode's work.
 */
#include "APP/Mode/Debug/Flash/DebugFlashTest.h"

#include <gmock/gmock.h>

#include "APP/Layout/Player/Work.h"
#include "APP/Shader/Shader.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

using namespace Mode;
using Pad = DeveloperInput;

constexpr PadWords kNothing{};
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

TEST(FlashDocument, AMovieThatAsksForAnotherGetsItsBaseNameInTheTestFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"sub\\Part_A.swf", "PART_A"}, {"still", "STILL"}, {"../../save/setting00/x.swf", "X"},
        {"a/b\\c.d.swf", "C.D"},       {"", ""},
    };
    // Folders are cut at either kind of slash, only the last extension goes, and the rest turns to
    // upper case: "a/b\c.d.swf" leaves "c.d" and so "C.D".
    for (const auto& [url, name] : cases) {
        EXPECT_EQ(FlashDocument::MovieName(url), name) << url;
    }
}

TEST(DebugFlashTest, TheListKeepsTheCursorInAWindowOfTwentyRows) {
    DebugFlashTest mode;
    std::vector<std::string> names;
    for (int name = 0; name < 25; ++name) {
        names.push_back("M" + std::to_string(100 + name));
    }
    mode.SetNames(names);
    // Nineteen steps reach row 19, the last of the window 0 to 19; the twentieth has to scroll by
    // one.
    for (int down = 0; down < 19; ++down) {
        mode.Step(Pressed(Pad::kPadDown));
    }
    EXPECT_EQ(mode.GetFirstRow(), 0);
    mode.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(mode.GetFirstRow(), 1);
    DebugFlashTest wrapped;
    wrapped.SetNames(names);
    // Up from row 0 wraps to row 24, and a window of twenty rows that ends there starts at 24 - 19
    // = 5.
    wrapped.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(wrapped.GetCursor(), 24);
    EXPECT_EQ(wrapped.GetFirstRow(), 5);
}

TEST(DebugFlashTest, TheChordInTheListLeavesInTheThirdFrameAfterIt) {
    DebugFlashTest mode;
    std::vector<ModeId> answers;
    answers.push_back(mode.Step(kExitChord));
    // The chord's own step and the next two answer kModeNone; only the third step without keys
    // gives the menu, so the mode must go on being stepped after the chord.
    for (int frame = 0; frame < 3; ++frame) {
        answers.push_back(mode.Step(kNothing));
    }
    EXPECT_EQ(answers, (std::vector<ModeId>{kModeNone, kModeNone, kModeNone, kModeDebugMenu}));
}

/// The engine, the shaders and the movies' work, with the test movies of the build's tree.
class FlashTestTest : public test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        m_directory.emplace();
        ASSERT_TRUE(Sys::File::Initialize());
        for (const char* folder : {"data/TEST/tovrin", "data/Shader"}) {
            std::filesystem::create_directories(folder);
            std::filesystem::copy(test::BuildPath("tree") / folder, folder, std::filesystem::copy_options::recursive);
        }
        Sys::Shader::Initialize();
        ASSERT_TRUE(Sys::Flash::Initialize());
    }

    void TearDown() override {
        // Shut down in the reverse order of SetUp. The scratch directory is not reset here, so it
        // lasts until the fixture itself is destroyed.
        Sys::Flash::Finalize();
        Sys::Shader::Finalize();
        Sys::File::Finalize();
        GraphicsTest::TearDown();
    }

    std::optional<test::ScratchDirectory> m_directory;
};

TEST_F(FlashTestTest, AMovieCallsTheNativeFunctionAndLoadsAnotherFromTheFolder) {
    DebugFlashTest mode;
    mode.init();
    ASSERT_TRUE(test::WaitUntil([&] { return mode.wait(); }));
    EXPECT_EQ(mode.GetNames(), (std::vector<std::string>{"PART_A", "STILL", "TESTMAIN"}));
    // Up from the first name wraps to the last, TESTMAIN.
    mode.Step(Pressed(Pad::kPadUp));
    mode.Step(Pressed(0x0002));
    ASSERT_TRUE(test::WaitUntil([&] {
        mode.Step(kNothing);
        return mode.GetState() == DebugFlashTest::kPlaying;
    }));
    // The counter is static and may hold calls from earlier, so only the difference counts: one
    // call for each of the three frames.
    const int before = DebugFlashTest::GetCallCount();
    const std::string log = test::CaptureEveryLevel([&] {
        for (int frame = 0; frame < 3; ++frame) {
            mode.Step(kNothing);
            mode.draw();
            test::FinishFrame();
        }
    });
    EXPECT_EQ(DebugFlashTest::GetCallCount(), before + 3);
    EXPECT_THAT(log, testing::HasSubstr("url=sub\\Part_A.swf"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("is no movie")));
    // While a movie plays, the chord leads back to the list by way of kUnloading, not out of the
    // mode.
    mode.Step(kExitChord);
    EXPECT_EQ(mode.GetState(), DebugFlashTest::kUnloading);
    mode.Step(kNothing);
    EXPECT_EQ(mode.GetState(), DebugFlashTest::kList);
    mode.term();
}

}  // namespace
