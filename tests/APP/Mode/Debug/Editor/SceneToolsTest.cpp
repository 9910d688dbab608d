/*
 * Exercises the movie and scene tools of the debug menu, and the parsers under them, with
 * parameter texts and movie images built in memory. The tools are driven as the menu would drive
 * them, one Step with pad words per frame, and a returned mode other than kModeNone means that the
 * tool wants to leave. Loads take a varying number of frames, so tests step the tool inside
 * RunFramesUntil and do not count them. Tests that install the scene editor clear it again at
 * their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "APP/Game/Event/Movie/Format/SceneMovieFile.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/Mode/Debug/Scene/DebugMenuCarCopy.h"
#include "APP/Mode/Debug/Scene/DebugMenuMiniGame.h"
#include "APP/Mode/Debug/Scene/DebugRootRusk_y.h"
#include "APP/Mode/Debug/Scene/DebugRusk_y.h"
#include "APP/Mode/Debug/Scene/MovieParamFile.h"
#include "APP/Mode/Debug/Scene/MovieViewers.h"
#include "common/ByteReader.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace EditorKeys;

Mode::PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}
// Both keys are held but just kDump is newly pressed, as when kInfo went down a frame or more
// earlier.
const Mode::PadWords kChord = {.held = kInfo | kDump, .pressed = kDump, .repeat = 0};

// No terminating zero is added, so the parsers have to stop by the size of the data.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

/// A movie of `frames` frames, its camera track of `cameraFrames`.
std::vector<std::uint8_t> MovieImage(int frames, int cameraFrames) {
    // The frames themselves stay at their default values; what tells one image from another is its
    // counts.
    SceneMovieFile::Movie movie;
    movie.frameCount = frames;
    for (auto& track : movie.tracks) {
        track.resize(static_cast<std::size_t>(frames));
    }
    movie.cameraFrames.resize(static_cast<std::size_t>(cameraFrames));
    return SceneMovieFile::Write(movie);
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(MovieParamFile, ReadsCarsAndTheShot) {
    const std::string text =
        "<LIST><LIST_TYPE>CAR_PARAM_1<SEED><CAR_ID>4</CAR_ID><RTUNK>2</RTUNK></SEED>"
        "<SEED><CAR_ID>9</CAR_ID><LAST_PLAYEED_AT>77</LAST_PLAYEED_AT></SEED></LIST>"
        "<LIST><LIST_TYPE>OTHER<SEED><CAR_ID>1</CAR_ID></SEED></LIST>"
        "<LIST><LIST_TYPE>CAR_PARAM_12<SEED><VISUAL_MODEL>31</VISUAL_MODEL></SEED></LIST>"
        "<LIST><LIST_TYPE>OPTION_PARAM<SEED><MED_FILE>pr_movie/a/movie.MED</MED_FILE><OUT_PUT_FILE>shot_</OUT_PUT_FILE>"
        "<BG_COLOR_G>255</BG_COLOR_G><CAR1_VISIBLE>1</CAR1_VISIBLE><CAR2_VISIBLE>2</CAR2_VISIBLE>"
        "<CAR12_DP_MODE>3</CAR12_DP_MODE></SEED></LIST>";
    const MovieParamFile file = parseMovieParamFile(Bytes(text));
    // A list of an unknown type is counted too, though nothing is taken from it.
    EXPECT_EQ(file.listCount, 4);
    // CAR_PARAM_1 fills cars[0] and CAR_PARAM_12 fills cars[11]. A later seed replaces the whole
    // row, so nothing of the first seed's CAR_ID 4 or RTUNK 2 is carried over.
    EXPECT_EQ(file.cars[0].values[0], 9) << "the later seed replaces the earlier";
    EXPECT_EQ(file.cars[0].values[16], 0) << "a tag the seed leaves out reads 0";
    EXPECT_EQ(file.cars[0].values[27], 77);
    EXPECT_EQ(file.cars[11].values[4], 31);
    EXPECT_EQ(file.shot.motionFiles[0], "pr_movie/a/movie.MED");
    EXPECT_EQ(file.shot.motionFiles[1], "");
    EXPECT_EQ(file.shot.outputName, "shot_");
    EXPECT_EQ(file.shot.background[1], 255);
    EXPECT_TRUE(file.shot.visible[0]);
    EXPECT_FALSE(file.shot.visible[1]) << "only 1 shows a car";
    EXPECT_EQ(file.shot.displayModes[11], 3);
}

TEST(MovieParamFile, BoundsWhatAFileGives) {
    const std::string longName(600, 'x');
    // The name is 600 characters long and its tag is not closed, so the length limit has to hold
    // without an end tag to stop at.
    const MovieParamFile file =
        parseMovieParamFile(Bytes("<LIST><LIST_TYPE>OPTION_PARAM<SEED><OUT_PUT_FILE>" + longName + "</SEED></LIST>"));
    EXPECT_LE(file.shot.outputName.size(), 511u);
    const MovieParamFile open = parseMovieParamFile(Bytes("<LIST><LIST_TYPE>CAR_PARAM_1<SEED><CAR_ID>5"));
    EXPECT_EQ(open.listCount, 1) << "an unclosed seed ends the reading";
    // Slashes become underscores, which keeps the result a single file name. The bare ".." has no
    // slash to replace and is turned into an empty name.
    EXPECT_EQ(SafeOutputName("../../etc/shot"), ".._.._etc_shot");
    EXPECT_EQ(SafeOutputName(".."), "");
    EXPECT_EQ(SafeOutputName("shot_01"), "shot_01");
}

class SceneTools : public test::SystemFixture {};

TEST_F(SceneTools, TheMovieListHoldsFoldersOnly) {
    fs::create_directories("data/pr_movie/b");
    fs::create_directories("data/pr_movie/a");
    fs::create_directories("data/pr_movie/.hidden");
    WriteFile("data/pr_movie/file.txt", Bytes("x"));
    const std::vector<std::string> names = FindMovieFolders();
    // Directory iteration has no fixed order and b was made first, so a before b calls for sorted
    // names. The dot folder and the plain file are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SceneTools, TheCarCopyLeavesFromItsListAndSurvivesAFolderWithoutParameters) {
    fs::create_directories("data/pr_movie/empty");
    Mode::DebugMenuCarCopy tool;
    ASSERT_TRUE(tool.wait());
    ASSERT_EQ(tool.GetList().GetNames().size(), 1u);
    tool.Step(Press(kDecide));
    ASSERT_EQ(tool.GetStep(), Mode::DebugMenuCarCopy::kParse);
    ASSERT_TRUE(RunFramesUntil([&] {
        tool.Step({});
        return tool.GetStep() != Mode::DebugMenuCarCopy::kParse;
    }));
    EXPECT_EQ(tool.GetStep(), Mode::DebugMenuCarCopy::kFolderList) << "a failed load goes back to the list";
    tool.Step(kChord);
    int frames = 0;
    // The Step that returns a mode is not counted, hence kLeaveFrames - 1 below. The limit of 20
    // ends the loop if the tool does not leave.
    while (tool.Step({}) == Mode::kModeNone && frames < 20) {
        ++frames;
    }
    EXPECT_EQ(frames, Mode::DebugMenuCarCopy::kLeaveFrames - 1);
}

TEST_F(SceneTools, TheCarCopyStagesEachCarOnItsOwnTrack) {
    Mode::DebugMenuCarCopy tool;
    // Parameters and motions are handed over directly, so this test needs no files and no load.
    tool.TakeParams(
        Bytes("<LIST><LIST_TYPE>OPTION_PARAM<SEED><CAR1_VISIBLE>1</CAR1_VISIBLE>"
              "<CAR5_VISIBLE>1</CAR5_VISIBLE><CAR9_VISIBLE>1</CAR9_VISIBLE><OUT_PUT_FILE>a/b</OUT_PUT_FILE>"
              "</SEED></LIST><LIST><LIST_TYPE>CAR_PARAM_5<SEED><CAR_ID>12</CAR_ID></SEED></LIST>"));
    EXPECT_EQ(tool.GetCar(4).car_id(), 12u);
    EXPECT_TRUE(tool.GetCar(4).has_team_sticker());
    EXPECT_EQ(tool.StagedFrames(0)[0], -1) << "without a camera nothing is staged";
    ASSERT_TRUE(tool.TakeMotion(0, MovieImage(6, 6)));
    ASSERT_TRUE(tool.TakeMotion(1, MovieImage(3, 3)));
    EXPECT_EQ(tool.GetFrameCount(), 6);
    // With 6 frames, -1 wraps to 5 and 6 wraps to 0. Car index 4 reads the second motion and index
    // 8 the third, which fits four cars to a motion; the second has 3 frames, so frame 5 is held
    // at its last, 2.
    const auto frames = tool.StagedFrames(-1);
    EXPECT_EQ(frames[0], 5) << "back from frame 0 is the last frame";
    EXPECT_EQ(frames[4], 2) << "a shorter track is read no further than it goes";
    EXPECT_EQ(frames[8], -1) << "the third motion did not load";
    EXPECT_EQ(tool.StagedFrames(6)[0], 0);
    // The slash in "a/b" becomes an underscore and the frame number is padded to four digits.
    EXPECT_EQ(tool.OutputPath(7), "sim:data/TEST/ScreenShot/a_b0007.bmp");
}

TEST_F(SceneTools, TheMiniGameBrakesLinearly) {
    struct Case {
        int decideAt;  ///< Running frame of the decide, -1 for none.
        int frames;
        int position;
    };
    // The marker runs one count per frame and brakes over 18 counts: a decide at frame 0 stops at
    // 18, one at frame 10 stops at 10 + 18 = 28. Without a decide, 400 frames are more than the
    // 300 counts to the last cell.
    const Case cases[] = {{-1, 400, 300}, {0, 39, 18}, {10, 60, 28}};
    constexpr int kLastCell = 100;
    for (const Case& c : cases) {
        Mode::DebugMenuMiniGame game;
        game.wait();
        // The countdown to kRunning is stepped off first, so that frame 0 of the loop below is the
        // first running frame.
        ASSERT_TRUE(RunFramesUntil([&] {
            game.Step({});
            return game.GetState() == Mode::DebugMenuMiniGame::kRunning;
        }));
        for (int frame = 0; frame < c.frames; ++frame) {
            game.Step(frame == c.decideAt ? Press(kDecide) : Mode::PadWords{});
        }
        if (c.decideAt < 0) {
            // The division drops the remainder, so any position within cell 100 passes.
            EXPECT_EQ(game.GetPosition() / game.GetParams().countsPerCell, kLastCell)
                << "the marker stays in the last cell";
        } else {
            EXPECT_EQ(game.GetPosition(), c.position) << "decide at " << c.decideAt;
        }
    }
}

TEST(MiniGameParams, ADivisorOfZeroIsRefusedAndTheGaugeIsBounded) {
    const auto params = Mode::DebugMenuMiniGame::ParseParams(
        Bytes("<LIST><LIST_TYPE>OPTION_PARAM<SEED><PARAM_1>50</PARAM_1><PARAM_3>20</PARAM_3></SEED>"
              "<SEED><PARAM_1>60</PARAM_1><PARAM_2>0</PARAM_2><PARAM_3>30</PARAM_3></SEED></LIST>"));
    EXPECT_EQ(params.lastCell, 60);
    // The file gives 0 here, and positions are divided by this value, so it is raised to 1.
    EXPECT_EQ(params.countsPerCell, 1);
    EXPECT_EQ(params.fullSpeed, 30);
    const auto huge = Mode::DebugMenuMiniGame::ParseParams(
        Bytes("<LIST><LIST_TYPE>OPTION_PARAM<SEED><PARAM_1>2000000000</PARAM_1><PARAM_2>2000000000</PARAM_2>"
              "</SEED></LIST>"));
    EXPECT_EQ(huge.lastCell, Mode::DebugMenuMiniGame::kMostCells) << "the gauge's text stays small";
    EXPECT_EQ(huge.countsPerCell, Mode::DebugMenuMiniGame::kMostCountsPerCell);
    const auto defaults = Mode::DebugMenuMiniGame::ParseParams(Bytes("<LIST><LIST_TYPE>OTHER</LIST>"));
    // No OPTION_PARAM list is present, so the built-in values stand.
    EXPECT_EQ(defaults.lastCell, 100);
    EXPECT_EQ(defaults.countsPerCell, 3);
}

TEST_F(SceneTools, TheRootLeavesOnlyFromItsList) {
    Mode::DebugRootRusk_y root;
    EXPECT_EQ(root.Step(kChord), Mode::kModeDebugMenu);
    root.Step(Press(kUp));
    // Up from slot 0 wraps to 14, so the root has 15 slots.
    EXPECT_EQ(root.GetCursor(), 14);
    root.Step(Press(kDecide));
    EXPECT_EQ(root.GetChild(), nullptr) << "slot 14 makes nothing";
    // The first press wraps from 14 to 0 and the other ten lead to slot 10.
    for (int press = 0; press < 11; ++press) {
        root.Step(Press(kDown));
    }
    ASSERT_EQ(root.GetCursor(), Mode::DebugRootRusk_y::kMiniGameSlot);
    root.Step(Press(kDecide));
    ASSERT_NE(root.GetChild(), nullptr);
    // Decide makes the tool; it takes one more step for the root to count as running.
    root.Step({});
    EXPECT_EQ(root.GetPhase(), Mode::DebugRootRusk_y::kRunning);
    ASSERT_TRUE(RunFramesUntil([&] {
        root.Step({});
        return dynamic_cast<const Mode::DebugMenuMiniGame*>(root.GetChild())->GetState() ==
               Mode::DebugMenuMiniGame::kRunning;
    }));
    EXPECT_EQ(root.Step(kChord), Mode::kModeNone) << "while a tool runs the chord is the tool's";
    EXPECT_NE(root.GetChild(), nullptr);
}

TEST_F(SceneTools, APreviewOfAMovieWithoutFramesShowsNothingAndLeaves) {
    Mode::TestRusk_y2 preview;
    preview.TakeMovie(MovieImage(0, 0));
    EXPECT_EQ(preview.GetFrameCount(), 0);
    ASSERT_TRUE(preview.TakeMovie(MovieImage(5, 5)));
    EXPECT_EQ(preview.GetFrameCount(), 5);
    EXPECT_FALSE(preview.TakeMovie(Bytes("short")));
    // A movie that cannot be read also drops the one before it: the count falls from 5 to 0.
    EXPECT_EQ(preview.GetFrameCount(), 0);
    preview.Step(Press(kBack));
    EXPECT_EQ(preview.GetState(), Mode::TestRusk_y2::kLeaving);
    EXPECT_EQ(preview.Step({}), Mode::kModeDebugMenu);
}

TEST_F(SceneTools, TheMoviePlayerReadsTheScenesEventsFromTheMoviesFolder) {
    WriteFile("data/pr_movie/a/movie.MED", MovieImage(3, 3));
    InstallEventSceneEditor();
    {
        // The block ends the player's life before the check behind it, because the manager
        // instance is expected to go with the player.
        Mode::TestRusk_y player;
        player.Step(Press(kDecide));
        EXPECT_EQ(player.GetState(), Mode::TestRusk_y::kLoading);
        EXPECT_EQ(EventSceneManager::GetInstance()->GetScenePath(), "data/pr_movie/a");
    }
    EXPECT_EQ(EventSceneManager::GetInstance(), nullptr) << "the player's scenes end with it";
    EventSceneManager::InstallEditor(nullptr);
}

TEST_F(SceneTools, TheEditorHostLeavesOnBothChordKeysAndStartsAgain) {
    InstallEventSceneEditor();
    // The second visit shows that term leaves nothing behind that would keep init from starting
    // the editor again.
    for (int visit = 0; visit < 2; ++visit) {
        Mode::DebugRusk_y host;
        host.init();
        ASSERT_NE(host.GetEditor(), nullptr);
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_EQ(host.Step({}), Mode::kModeNone);
        }
        EXPECT_EQ(host.GetEditor()->GetMode(), EventScene2Editor::kTitle);
        const Mode::PadWords oneKey = {.held = kInfo, .pressed = kInfo, .repeat = 0};
        EXPECT_EQ(host.Step(oneKey), Mode::kModeNone);
        EXPECT_FALSE(host.IsLeaving()) << "one of the two keys does nothing";
        // No key is newly pressed here, so the host must go by the held word alone.
        const Mode::PadWords bothHeld = {.held = kInfo | kDump, .pressed = 0, .repeat = 0};
        EXPECT_EQ(host.Step(bothHeld), Mode::kModeNone);
        EXPECT_TRUE(host.GetEditor()->IsEndRequested());
        // The request and the departure are one frame apart: the Step that sees both keys still
        // returns kModeNone.
        EXPECT_EQ(host.Step({}), Mode::kModeDebugMenu) << "the next frame leaves";
        host.term();
        EXPECT_EQ(host.GetEditor(), nullptr);
    }
    EventSceneManager::InstallEditor(nullptr);
}

}  // namespace
