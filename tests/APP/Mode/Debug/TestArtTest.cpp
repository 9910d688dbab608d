/*
 * Runs the developer art modes on the real engine and judges them by their counts, their model
 * order and the text they log. The fixture copies the test art into a scratch directory first,
 * because the modes open their files by relative path. Each test then steps a mode with one pad
 * state per frame, captures the log around the steps that matter, and ends the mode with term. The
 * last test also follows values that live in the shader library and not in the mode.
 */
#include <gmock/gmock.h>

#include "APP/Mode/Debug/Art/DebugCheckModel.h"
#include "APP/Mode/Debug/Art/DebugQuarn.h"
#include "APP/Mode/Debug/Art/RenderTests.h"
#include "APP/Mode/Debug/Art/TestFiles.h"
#include "APP/Shader/Shader.h"
#include "APP/System/File/File.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

using namespace Mode;
using testing::HasSubstr;
using testing::Not;

qoInputPadState Pressed(std::uint32_t bits) {
    // The bits stand in held, pressed and repeat, so each call counts as a new press even without
    // a released frame in between.
    qoInputPadState pad;
    pad.held = pad.pressed = pad.repeat = bits;
    return pad;
}

/// The engine on a private display, with the developer test art of the build's tree.
class TestArtTest : public test::GraphicsTest {
protected:
    // The order matters: the scratch directory has to exist before the file system starts and
    // before the relative folders are created. The art is copied, so the build's tree is not
    // touched.
    void SetUp() override {
        GraphicsTest::SetUp();
        m_directory.emplace();
        ASSERT_TRUE(Sys::File::Initialize());
        for (const char* folder : {"data/TEST", "data/Car/tex", "data/Shader/Test"}) {
            std::filesystem::create_directories(folder);
            std::filesystem::copy(test::BuildPath("tree") / folder, folder, std::filesystem::copy_options::recursive);
        }
    }

    void TearDown() override {
        // Files end before the graphics, the reverse of their start. The scratch directory remains
        // until the fixture itself is destroyed.
        Sys::File::Finalize();
        GraphicsTest::TearDown();
    }

    // Optional so that SetUp decides when the directory is made, after the graphics are up.
    std::optional<test::ScratchDirectory> m_directory;
};

TEST_F(TestArtTest, TheModelCheckFindsWhatEachFoldersModelsNameAndTheEngineLacks) {
    struct Case {
        int folder;
        int models;
        const char* missing;  ///< What the folder's check reports, or null.
    };
    // The message for folder 1 is cut after "model[", so either of its two models may be the one
    // reported. Folder 3 has a single model, so its index is certain.
    const Case cases[] = {
        {0, 2, nullptr},
        {1, 2, "***Texture is not Loaded! :model["},
        {2, 1, nullptr},
        {3, 1, "***Shader  is not Loaded! :model[0]"},
    };
    for (const Case& test : cases) {
        DebugCheckModel mode;
        // The cursor starts on folder 0, so the number of presses equals the folder's index.
        for (int down = 0; down < test.folder; ++down) {
            mode.Step(Pressed(DeveloperInput::kPadDown));
        }
        mode.Step(Pressed(0x0002));
        std::string log = test::CaptureEveryLevel([&] {
            mode.Step(qoInputPadState{});
            mode.Step(Pressed(0x0002));
            // The check runs over several frames. The limit of 20 keeps a check that never ends
            // from hanging the test, and IsCheckDone then fails.
            for (int frame = 0; frame < 20 && mode.IsChecking(); ++frame) {
                mode.Step(qoInputPadState{});
            }
        });
        EXPECT_EQ(mode.GetModelCount(), test.models) << test.folder;
        EXPECT_TRUE(mode.IsCheckDone()) << test.folder;
        EXPECT_GT(mode.GetTextureCount(), 0) << "at least the reflection picture";
        if (test.missing != nullptr) {
            EXPECT_THAT(log, HasSubstr(test.missing)) << test.folder;
            EXPECT_THAT(log, HasSubstr("!!!!!!!!!ERROR 1!!!!!!!!!")) << test.folder;
        } else {
            EXPECT_THAT(log, Not(HasSubstr("is not Loaded"))) << test.folder;
        }
        mode.term();
        // An empty bank also means that the next case starts from nothing.
        EXPECT_EQ(qoTextureGetCount(kTestTextureBank), 0) << "the folder goes with the mode";
    }
}

TEST_F(TestArtTest, TheMaterialSortLogsItsModelsByTheirFirstProgram) {
    DebugMatSort mode;
    mode.Step(Pressed(0x0002));
    // The list is built and logged in the step after the press, so this one is captured.
    const std::string log = test::CaptureEveryLevel([&] { mode.Step(qoInputPadState{}); });
    ASSERT_EQ(mode.GetSubMode(), 0);
    // The order holds indexes into the eight loaded models. Models that share a program keep their
    // loading order: 0, 2, 5 and 7 stay in sequence.
    ASSERT_EQ(mode.GetOrder().size(), 8u);
    EXPECT_THAT(log, HasSubstr("ModelList----------"));
    EXPECT_THAT(log, Not(HasSubstr("file not found")));
    // By program: the cars' category sorts first, then the bright surfaces', then the plain map's.
    EXPECT_THAT(mode.GetOrder(), testing::ElementsAre(3, 6, 1, 4, 0, 2, 5, 7));
    mode.term();
    EXPECT_EQ(qoTextureGetCount(kTestTextureBank), 0);
}

TEST_F(TestArtTest, TheBenchLoadsEveryModelAndTextureOfItsFolders) {
    DebugQuarn mode;
    // The first step does all the loading, so its log holds the whole account.
    const std::string log = test::CaptureEveryLevel([&] { mode.Step({}); });
    EXPECT_EQ(mode.GetModelCount(), 3);
    EXPECT_THAT(log, HasSubstr("Texture: ImageNum = 2"));
    EXPECT_THAT(log, HasSubstr("Shader Load: sim:data/Shader/Test/Test.qsh"));
    EXPECT_THAT(log, Not(HasSubstr("Error")));
    EXPECT_THAT(log, Not(HasSubstr("refused")));
    mode.term();
}

TEST_F(TestArtTest, TheBenchsShaderValuesAreTheLibrarysAndOutliveTheMode) {
    constexpr PadWords kEditMode{.held = 0x0200, .pressed = 0x0200};
    // The keys are held and not pressed, as the value rises for as long as they are down.
    constexpr PadWords kRaise{.held = DeveloperInput::kPadRight | 0x0002};
    const auto toShaderValues = [&](DebugQuarn& mode) {
        // The first step loads the bench. Each press then moves the edit mode on by one, from 0 up
        // to kEditShader.
        mode.Step({});
        for (int press = 0; press < DebugQuarn::kEditShader; ++press) {
            mode.Step(kEditMode);
        }
    };
    {
        // The library has no instance yet, so changing a value has to end in a logged error and
        // not in a crash.
        DebugQuarn mode;
        toShaderValues(mode);
        const std::string log = test::CaptureEveryLevel([&] { mode.Step(kRaise); });
        EXPECT_THAT(log, HasSubstr("1 Error: Shader::GetShaderRef() : not Created Instance..."));
        mode.term();
    }
    Sys::Shader::Initialize();
    Sys::Shader::SetRefParam(0.5f, 1.0f);
    // Each visit makes a new mode and adds 0.01: y goes from 0.5 to 0.51 and then to 0.52. A mode
    // that kept its own copy would give 0.51 twice.
    for (int visit = 1; visit <= 2; ++visit) {
        DebugQuarn mode;
        toShaderValues(mode);
        mode.Step(kRaise);
        EXPECT_FLOAT_EQ(Sys::Shader::GetRefParam().y, 0.5f + 0.01f * visit);
        EXPECT_FLOAT_EQ(Sys::Shader::GetRefParam().w, 1.0f + 0.01f * visit);
        mode.term();
    }
    // Without this a later test in the process would find an instance where the first block above
    // expects none.
    Sys::Shader::Finalize();
}

}  // namespace
