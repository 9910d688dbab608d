/*
 * Runs two layout samples inside real render frames, with the movies, fonts and message tables
 * loaded, and checks the movie variables and texts that the pad keys change. The fixture brings
 * the systems up in order and takes them down in reverse. A test calls Ready, which gives a sample
 * frames until its loading is done, then Frame once for each set of keys, and at the end calls
 * Step directly with the exit chord, followed by term.
 */
#include <gmock/gmock.h>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Debug/Card/LayoutSamples.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Draw.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
using Pad = DeveloperInput;

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

constexpr PadWords kExitChord = {.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress};

/// The samples on the menu scene and the game's own movies, as the root drives them.
class LayoutSampleTest : public test::CourseFixture {
protected:
    // The base fixture comes first, because the font system is given a painter from the shader
    // system. The data folders are linked before anything loads from them.
    void SetUp() override {
        CourseFixture::SetUp();
        for (const char* folder : {"data/Car", "data/Flash", "data/Font", "data/MsgDB", "data/pr_movie"}) {
            LinkData(folder);
        }
        GameInfo::Initialize();
        Sys::Font::Initialize(Sys::Shader::GetFontPainter());
        Sys::Flash::Initialize();
        auto& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(messages.kResidentTablePath, nullptr);
        // Loading goes on only while Update is called, so the wait does that itself. If the table
        // never gets ready, the fatal failure keeps the test's body from running.
        ASSERT_TRUE(test::WaitUntil([&] {
            messages.Update();
            return messages.IsReady();
        }));
    }

    void TearDown() override {
        // The graphics device must have finished with the last frames before the fonts and movies
        // they use are released.
        qoDrawWaitIdle();
        Sys::MessageDBManager::Finalize();
        Sys::Flash::Finalize();
        Sys::Font::Finalize();
        GameInfo::Finalize();
        CourseFixture::TearDown();
    }

    // Runs the step between the start and the end of one render frame, so that whatever it draws
    // belongs to a frame.
    static void Frame(const std::function<void()>& step) {
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        step();
        render.end(true);
    }

    /// Frames of the sample's wait, as its root gives them.
    template <class Sample>
    static bool Ready(Sample& sample) {
        // Init is called once, while wait is repeated with a rendered frame around each call.
        sample.init();
        return test::WaitUntil([&] {
            bool ready = false;
            Frame([&] { ready = sample.wait(); });
            return ready;
        });
    }

    // For frames in which the sample stays; one that is to leave is stepped directly, as this
    // expects kModeNone. A lambda written in the call goes to the overload above, because a
    // temporary cannot bind to Sample&, but a lambda held in a variable would be taken for a
    // sample.
    template <class Sample>
    static void Frame(Sample& sample, const PadWords& words = {}) {
        Frame([&] {
            EXPECT_EQ(sample.Step(words), kModeNone);
            sample.draw();
        });
    }
};

TEST_F(LayoutSampleTest, TheKeysWalkTheVariablesAndWriteTheEditValueIntoTheSelectedOne) {
    CModeSample2 sample;
    ASSERT_TRUE(Ready(sample));
    ASSERT_TRUE(sample.GetFlash().IsCreated());
    EXPECT_STREQ(GetMenuLayoutText("text_tabbtn01"), "bbbbb");
    EXPECT_EQ(sample.GetFlash().GetVariable("set_source_num").as_int(), 0);

    Frame(sample);
    EXPECT_EQ(CModeSample2::GetSelected(), 0);
    EXPECT_NE(CModeSample2::GetEdit(), LayoutSample::kTakeValue) << "the first frame takes get_scene_inout's value";

    // Back from the first variable is the last; the first key that applies alone acts.
    Frame(sample, Pressed(LayoutSample::kKeyPrevious | LayoutSample::kKeyRaise));
    // There are 14 variables, 0 to 13. Raise was pressed as well but had no turn, since previous
    // comes before it.
    EXPECT_EQ(CModeSample2::GetSelected(), 13);
    Frame(sample, Pressed(LayoutSample::kKeyNext));
    EXPECT_EQ(CModeSample2::GetSelected(), 0);
    // Three presses are enough to bring the starting value to 0, where it stops; the two raises
    // then make 2, and the write key puts that into variable 0, get_scene_inout.
    for (int press = 0; press < 3; ++press) {
        Frame(sample, Pressed(LayoutSample::kKeyLower));
    }
    Frame(sample, Pressed(LayoutSample::kKeyRaise));
    Frame(sample, Pressed(LayoutSample::kKeyRaise));
    Frame(sample, Pressed(LayoutSample::kKeyWrite));
    EXPECT_EQ(CModeSample2::GetEdit(), 2) << "lowered to 0 and no further, then raised twice";
    EXPECT_EQ(sample.GetFlash().GetVariable("get_scene_inout").as_int(), 2);

    // The scroll moves up only from 0 or less, and down from anything else.
    auto& flash = const_cast<LayoutFlash&>(sample.GetFlash());
    flash.SetVariable("sel_select00", ostrel::Value(static_cast<ostrel::si32>(0)));
    // From 0 the first right gives 1 and the second changes nothing, as 1 is above 0. The first
    // left goes back to 0, and the second leaves it there.
    Frame(sample, Pressed(Pad::kPadRight));
    Frame(sample, Pressed(Pad::kPadRight));
    EXPECT_EQ(flash.GetVariable("sel_select00").as_int(), 1);
    Frame(sample, Pressed(Pad::kPadLeft));
    Frame(sample, Pressed(Pad::kPadLeft));
    EXPECT_EQ(flash.GetVariable("sel_select00").as_int(), 0);

    // The sample reports the texture only in its log, so the frame runs inside the capture and the
    // text is searched.
    const std::string probe = test::CaptureEveryLevel([&] { Frame(sample, Pressed(Pad::kPadUp)); });
    EXPECT_THAT(probe, testing::HasSubstr("ModeSample2(1) ")) << "a texture of the movie";
    EXPECT_THAT(probe, testing::HasSubstr("ModeSample2(2) ")) << "and the index of its picture";
    Frame(sample, Pressed(LayoutSample::kKeyText));
    EXPECT_STREQ(GetMenuLayoutText("text_tabbtn01"), "aaaaaa");
    EXPECT_EQ(sample.Step(kExitChord), kModeDebugMenu);
    sample.term();
}

TEST_F(LayoutSampleTest, TheCarSampleLoadsItsFlightAndFourRendersAndLeavesWithTheChord) {
    CModeSample2D sample;
    ASSERT_TRUE(Ready(sample));
    EXPECT_TRUE(sample.HasMovie());
    // A negative number would mean that a render was not made.
    for (const int render : sample.GetRenders()) {
        EXPECT_GE(render, 0);
    }
    for (int frame = 0; frame < 5; ++frame) {
        Frame(sample);
    }
    EXPECT_EQ(sample.GetFlash().GetVariable("sel_select01").as_int(), -1) << "set every frame";
    EXPECT_EQ(sample.Step(kExitChord), kModeDebugMenu);
    sample.term();
    // The menu scene belongs to the sample's run, so term has to remove its manager as well.
    EXPECT_FALSE(Game::MenuManager::Exists());
}

}  // namespace
