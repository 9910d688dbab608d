/*
 * Drives the art debug modes with made-up pad words and checks what they answer. The usual pattern
 * builds a mode, calls Step once per frame with held, pressed or empty words, reads the getters,
 * and ends with the exit chord to see when the mode asks for the debug menu. The picture test
 * draws into a texture and looks at the pixels, while the load and motion tests wait for loading
 * between steps. Long frame loops run values into their limits, which are compared with the modes'
 * own constants.
 */
#include <gmock/gmock.h>

#include "APP/Mode/Debug/Art/DebugCheckModel.h"
#include "APP/Mode/Debug/Art/DebugMotion.h"
#include "APP/Mode/Debug/Art/DebugQuarn.h"
#include "APP/Mode/Debug/Art/EngineTests.h"
#include "APP/Mode/Debug/Art/RenderTests.h"
#include "APP/Mode/Debug/Art/TestFiles.h"
#include "engine/Target/RenderTexture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

using namespace Mode;
using testing::ElementsAre;
using testing::HasSubstr;
using Pad = DeveloperInput;

constexpr PadWords kNothing{};
// One key is held while the other goes down, so both are in the held word but only the second is
// in the pressed word.
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

// A key that went down in an earlier frame: code that looks at new presses or repeats does not
// react to it.
PadWords Held(std::uint32_t bits) {
    return {.held = bits, .pressed = 0, .repeat = 0};
}

// Sets the key in all three words, so each Step given this counts as a new press; two in a row
// need no release between them.
PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

// DebugCheckModel takes the engine's pad state in its Step where the other modes take PadWords.
qoInputPadState PadOf(const PadWords& words) {
    qoInputPadState pad;
    pad.held = words.held;
    pad.pressed = words.pressed;
    pad.repeat = words.repeat;
    return pad;
}

using ArtModesTest = test::SystemFixture;

// The result lists indices, not keys. For {5, 3, 5, 1} index 3 holds the smallest key, then index
// 1, and the two fives follow as 0 and 2 because equal keys must keep their order.
TEST(DebugMatSort, TheFirstSetSortsByKeyKeepingEqualKeysInOrderAndTheOthersKeepTheModels) {
    EXPECT_THAT(DebugMatSort::OrderModels(0, {5, 3, 5, 1}), ElementsAre(3, 1, 0, 2));
    EXPECT_THAT(DebugMatSort::OrderModels(1, {5, 3, 5, 1}), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(DebugMatSort::OrderModels(0, {-1, 7, -1}), ElementsAre(0, 2, 1));
}

TEST(DebugMatSort, ThePatternsChangeMaterialMoreOrLessOften) {
    struct Case {
        int shown;
        int second;
        std::vector<int> firstRow;  ///< The first twenty draws.
    };
    // Pattern 0 stays on model 0 although the second is 2. Pattern 1 switches at every draw,
    // pattern 2 once after ten, and pattern 3 walks models 0 to 3 in runs of five.
    const Case cases[] = {
        {0, 2, std::vector<int>(20, 0)},
        {1, 2, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2}},
        {2, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {3, 1, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
    };
    for (const Case& test : cases) {
        std::vector<int> row;
        for (int draw = 0; draw < 20; ++draw) {
            row.push_back(DebugMatSort::PatternModel(test.shown, test.second, draw));
        }
        EXPECT_EQ(row, test.firstRow) << test.shown;
        // Draw 399 is 19 * 20 + 19, the last place of the twentieth row, so it must match the last
        // entry of the first row.
        EXPECT_EQ(DebugMatSort::PatternModel(test.shown, test.second, 399), test.firstRow[19]) << test.shown;
    }
}

TEST(DebugTransparent, BothOrdersDrawTheSamePlacesAndTheValuesStayInTheirRanges) {
    // The flag turns the list round but moves no sphere: the one at depth 1100 comes first when it
    // is true and last when it is false.
    EXPECT_THAT(DebugTransparent::SpherePlaces(2, true),
                ElementsAre(qoVector3{-290.0f, 0.0f, 1100.0f}, qoVector3{-280.0f, 0.0f, 1200.0f}));
    EXPECT_THAT(DebugTransparent::SpherePlaces(2, false),
                ElementsAre(qoVector3{-280.0f, 0.0f, 1200.0f}, qoVector3{-290.0f, 0.0f, 1100.0f}));

    DebugTransparent mode;
    for (int frame = 0; frame < 1000; ++frame) {
        mode.Step(Held(Pad::kPadUp));
    }
    EXPECT_EQ(mode.GetCount(), DebugTransparent::kMaxSpheres);
    for (int right = 0; right < 6; ++right) {
        mode.Step(Pressed(Pad::kPadRight));
    }
    EXPECT_EQ(mode.GetModel(), 4);
    // Both keys go down in the same frame, and both must take effect.
    mode.Step(Pressed(0x0002 | 0x0001));
    EXPECT_FALSE(mode.IsFrontToBack());
    EXPECT_FALSE(mode.IsShown());
    // The chord's own step still answers none; the next one leaves even with an empty pad, so the
    // mode has to remember the chord.
    EXPECT_EQ(mode.Step(kExitChord), kModeNone) << "the rest of the chord's frame still runs";
    EXPECT_EQ(mode.Step(kNothing), kModeDebugMenu);
}

using TransparentPictureTest = test::GraphicsTest;

// The race view may keep the window's rows or a render texture's usual ones: either way its top lands at the top.
TEST_F(TransparentPictureTest, TheRaceViewStandsUprightInEitherRowOrder) {
    constexpr test::Pixel kRed = {255, 0, 0};
    struct Case {
        std::uint32_t texture;
        std::uint32_t flags;
    };
    for (const Case& each : {Case{0x70000001, 0}, Case{0x70000002, qoTargetWindowRows}}) {
        ASSERT_TRUE(qoRenderTextureCreate(each.texture, 128, 64, qoTargetRgba8 | qoTargetDepth24Stencil8, each.flags));
        ASSERT_TRUE(qoRenderTextureBegin(each.texture));
        qoDrawBegin();
        qoDrawSetClearColor(0, 0, 1, 1);
        qoDrawSetClearDepth(1);
        qoDrawClear(qoClearAll);
        // The band covers the top 8 of 64 rows. Turned over, it would show from row 56 on, so its
        // bounds tell an upright picture from an upside-down one.
        const qoSprite band = Patch({0, 0, 128, 8}, {1, 0, 0, 1});
        qoDrawSprite(&band);
        qoDrawEnd();
        qoRenderTextureEnd();
        const test::Picture picture = test::Render([&] {
            qoSprite sprite;
            // A failed ASSERT leaves only the lambda; the test goes on to the bounds check.
            ASSERT_TRUE(DebugTransparent::PictureSprite(each.texture, 128, 64, sprite));
            qoDrawSprite(&sprite);
        });
        EXPECT_EQ(picture.Bounds(kRed), (test::Area{0, 0, 128, 8})) << each.flags;
    }
}

TEST_F(ArtModesTest, TheBenchLoadsOnItsFirstFrameCyclesItsEditModesAndKeepsTheCameraDistanceInRange) {
    DebugQuarn mode;
    // Loading happens inside the first step, so the capture has to surround that call. The error
    // does not keep the mode from its view, with a model count of 0.
    const std::string log = test::CaptureEveryLevel([&] { mode.Step(kNothing); });
    EXPECT_THAT(log, HasSubstr("3 Error: can't FindDescriptor..."));
    EXPECT_EQ(mode.GetSubMode(), DebugQuarn::kView);
    EXPECT_EQ(mode.GetModelCount(), 0);
    for (int frame = 0; frame < 120; ++frame) {
        mode.Step(Held(0x0080));
    }
    EXPECT_EQ(mode.GetDistance(), DebugQuarn::kFarthestDistance);
    for (int frame = 0; frame < 120; ++frame) {
        mode.Step(Held(0x0040));
    }
    EXPECT_EQ(mode.GetDistance(), DebugQuarn::kNearestDistance);
    std::vector<int> modes;
    for (int press = 0; press < 4; ++press) {
        mode.Step(Pressed(0x0200));
        modes.push_back(mode.GetEditMode());
    }
    EXPECT_THAT(modes, ElementsAre(1, 2, 3, 0));
    // The four presses ended on edit mode 0, so these two lead to mode 2 before the next keys are
    // tried.
    mode.Step(Pressed(0x0200));
    mode.Step(Pressed(0x0200));
    mode.Step(Pressed(0x0001));
    mode.Step(Pressed(0x0080));
    EXPECT_EQ(mode.GetPass(), 1);
    EXPECT_EQ(mode.GetModel(), 0) << "without models the index stays";
    EXPECT_EQ(mode.Step(kExitChord), kModeDebugMenu);
}

TEST_F(ArtModesTest, AnEmptyFolderPassesItsCheckAndTheAutomaticCheckEndsAtOnce) {
    DebugCheckModel mode;
    mode.Step(PadOf(Pressed(Pad::kPadUp)));
    EXPECT_EQ(mode.GetFolder(), 3);
    mode.Step(PadOf(Pressed(0x0002)));
    const std::string log = test::CaptureEveryLevel([&] { mode.Step(PadOf(kNothing)); });
    EXPECT_THAT(log, HasSubstr("1 Error: File Not Found..."));
    EXPECT_EQ(mode.GetSubMode(), DebugCheckModel::kView);
    EXPECT_TRUE(mode.HasPassed());
    const std::string check = test::CaptureEveryLevel([&] {
        mode.Step(PadOf(Pressed(0x0002)));
        // The cap of ten frames makes a check that never ends fail below instead of hanging the
        // test.
        for (int frame = 0; frame < 10 && mode.IsChecking(); ++frame) {
            mode.Step(PadOf(kNothing));
        }
    });
    EXPECT_TRUE(mode.IsCheckDone());
    EXPECT_THAT(check, HasSubstr("!!!!!!!!!CHECK START!!!!!!!"));
    EXPECT_THAT(check, HasSubstr("!!!!!!!!!CHECK END!!!!!!!!!"));
    mode.Step(PadOf(Pressed(0x0004)));
    EXPECT_EQ(mode.GetSubMode(), DebugCheckModel::kChooseFolder);
    EXPECT_EQ(mode.Step(PadOf(kExitChord)), kModeDebugMenu);
}

TEST_F(ArtModesTest, TheSearchOfATestFolderIsCutAtItsTable) {
    std::filesystem::create_directories("data/TEST/Cut");
    for (int file = 0; file < 5; ++file) {
        test::WriteFile("data/TEST/Cut/" + std::to_string(file) + ".qod", "x");
    }
    test::WriteFile("data/TEST/Cut/other.qot", "x");
    // Five files match but the table takes three, so the list stops at 3 names. A folder that does
    // not exist is told apart by started being false.
    const FoundFiles found = FindTestFiles("sim:data/TEST/Cut/*.qod", 3);
    EXPECT_TRUE(found.started);
    EXPECT_EQ(found.names.size(), 3u);
    EXPECT_FALSE(FindTestFiles("sim:data/TEST/None/*.qod", 3).started);
    EXPECT_EQ(FolderOf("sim:data/TEST/Cut/*.qod"), "sim:data/TEST/Cut/");
}

TEST_F(ArtModesTest, ThePointerDriftsAndSlowsWithoutAMouseAndTheProbeStaysAboveTheGround) {
    DebugMouse mouse;
    for (int frame = 0; frame < 3000; ++frame) {
        mouse.Step(Held(Pad::kPadUp), nullptr);
    }
    EXPECT_EQ(mouse.GetDepth(), DebugMouse::kFarthestDepth);
    EXPECT_EQ(mouse.Step(kExitChord, nullptr), kModeDebugMenu);

    DebugEnvParam probe;
    for (int frame = 0; frame < 2000; ++frame) {
        probe.Step(Held(0x0001));
    }
    EXPECT_EQ(probe.GetProbe().y, DebugEnvParam::kLowest);
    probe.Step(Held(Pad::kPadRight));
    EXPECT_FLOAT_EQ(probe.GetProbe().x, 0.01f);
    EXPECT_EQ(probe.Step(kExitChord), kModeDebugMenu);
}

TEST_F(ArtModesTest, TheLoadTestKeepsTheChordUntilTheIdleWindowAfterARelease) {
    DebugLoading loading;
    loading.init();
    // The worker loads in its own time, so the chord has to wait until there is a load to release.
    ASSERT_TRUE(test::WaitUntil([] { return DebugLoading::GetWorkerState() == DebugLoading::kLoaded; }));
    EXPECT_EQ(loading.Step(kExitChord), kModeNone) << "a load has been made";
    int frames = 0;
    ModeId answer = kModeNone;
    // The chord was given once, before the loop, and empty frames must carry it to the exit. Twice
    // the cycle bounds the loop if no answer comes.
    for (; answer == kModeNone && frames < 2 * DebugLoading::kCycleFrames; ++frames) {
        answer = loading.Step(kNothing);
        // The worker answers a request within a few of its rounds.
        EXPECT_TRUE(test::WaitUntil([] { return DebugLoading::GetWorkerState() != DebugLoading::kReleaseRequested; }));
        // Here frames is still the zero-based index, as it rises only after the body; from half a
        // cycle plus 2 on, the worker must be idle or the mode must have answered.
        if (answer == kModeNone && DebugLoading::GetWorkerState() != DebugLoading::kIdle) {
            EXPECT_LT(frames, DebugLoading::kCycleFrames / 2 + 2);
        }
    }
    EXPECT_EQ(answer, kModeDebugMenu);
    EXPECT_GE(frames, DebugLoading::kCycleFrames / 2) << "not before the release";
    EXPECT_LE(frames, DebugLoading::kCycleFrames / 2 + 4);
    loading.term();
}

TEST_F(ArtModesTest, TheMotionViewerPosesItsFigureAndLeavesOnlyFromItsList) {
    std::filesystem::create_directories("data");
    std::filesystem::create_directory_symlink(test::BuildPath("tree/data/MOTION"), "data/MOTION");
    DebugMotion mode;
    mode.Step(kNothing);
    ASSERT_THAT(mode.GetNames(), ElementsAre("Bender"));
    mode.Step(Pressed(0x0002));
    ASSERT_EQ(mode.GetState(), DebugMotion::kLoad);
    EXPECT_EQ(mode.Step(kExitChord), kModeNone) << "not while it loads";
    // Loading takes an unknown number of frames, so the mode is stepped until it reaches its view.
    ASSERT_TRUE(RunFramesUntil([&] {
        mode.Step(kNothing);
        return mode.GetState() == DebugMotion::kView;
    }));
    ASSERT_TRUE(mode.HasActor());
    mode.Pose();
    // Bone 3 stands three joints of ten units up: 3 * 10 = 30.
    EXPECT_EQ(mode.GetSkin()[3].Row(3).y, 30.0f) << "before the first frame the figure stands straight";
    mode.Step(kNothing);
    mode.Pose();
    // Four blocks ten units apart, bent at each joint: the top one stands lower than thirty.
    const std::vector<qoMatrix>& skin = mode.GetSkin();
    ASSERT_EQ(skin.size(), DebugMotion::kMaxBones);
    const qoVector3 second = skin[1].Row(3);
    // Bending a joint changes the direction and not the length, so bone 1 stays ten units from the
    // origin.
    EXPECT_NEAR(std::sqrt(second.x * second.x + second.y * second.y + second.z * second.z), 10.0f, 0.01f);
    EXPECT_GT(skin[3].Row(3).y, 0.0f);
    EXPECT_LT(skin[3].Row(3).y, 29.0f);
    EXPECT_EQ(skin[4], qoMatrix::Identity()) << "beyond the actor's bones";
    // A copy, so that the later Pose cannot change the value it is compared with.
    const qoMatrix before = skin[3];
    for (int frame = 0; frame < 30; ++frame) {
        mode.Step(kNothing);
    }
    mode.Pose();
    EXPECT_NE(mode.GetSkin()[3], before) << "the motion plays";
    EXPECT_EQ(mode.Step(kExitChord), kModeNone) << "not while it shows a model";
    mode.Step(Pressed(0x0004));
    for (int frame = 0; frame < 4; ++frame) {
        mode.Step(kNothing);
    }
    EXPECT_EQ(mode.GetState(), DebugMotion::kChoose);
    EXPECT_FALSE(mode.HasActor());
    EXPECT_EQ(mode.Step(kExitChord), kModeDebugMenu);
}

// An empty list does not block the way: the choice still runs through loading to the view, so
// reaching kView does not prove that there is an actor.
TEST_F(ArtModesTest, TheMotionViewerWithNoModelsPassesOverTheLoadsOfNoName) {
    DebugMotion mode;
    mode.Step(kNothing);
    EXPECT_TRUE(mode.GetNames().empty());
    mode.Step(Pressed(Pad::kPadDown));
    mode.Step(Pressed(0x0002));
    ASSERT_TRUE(RunFramesUntil([&] {
        mode.Step(kNothing);
        return mode.GetState() == DebugMotion::kView;
    }));
    EXPECT_FALSE(mode.HasActor());
}

}  // namespace
