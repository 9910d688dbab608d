/*
 * Drives the two developer selections, DebugCourseSelect and DebugDemoSelect, with made-up pad
 * words, then checks what they leave in GameInfo and which mode they answer. The fixture puts a
 * select script on disk first, because a selection reads its lists while it is constructed. Tests
 * that need another script overwrite that file before they build the mode. From there each test
 * taps keys level by level until a decide on the last level answers the next mode.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Mode/Debug/Course/CourseSelections.h"
#include "Vorna/Interface/rkNames.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Mode {
namespace {

namespace fs = std::filesystem;
using Pad = DeveloperInput;
using testing::HasSubstr;

// Sets the bits in all three words, so a key takes effect whether the mode looks at the held, the
// pressed or the repeat word.
PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

// The hold key is in the held word alone, as if it had gone down in an earlier frame; the press
// key is new in this frame.
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

/// A play state, and the select script beside the program as the developers keep it.
class CourseSelect : public test::SystemFixture {
protected:
    // The folders come first because copy_file does not create them. Without an overwrite option
    // copy_file throws when the target exists, so the working directory must not already hold a
    // script.
    CourseSelect() {
        fs::create_directories(fs::path(SelectScript::kPath).parent_path());
        fs::copy_file(test::SourcePath("content/verbatim") / SelectScript::kPath, SelectScript::kPath);
    }
    // Modes local to a test body are gone by now, so none of them outlives the play state it
    // writes to.
    ~CourseSelect() override { GameInfo::Finalize(); }

    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the test constructs a mode that reads it.
    static void WriteScript(const std::string& text) { std::ofstream(SelectScript::kPath, std::ios::trunc) << text; }

    // Initialised ahead of the constructor's body, and held by reference: the same instance that
    // the modes fill in is the one the tests read.
    GameInfo& game = GameInfo::Initialize();
};

// Presses the bits for one frame and releases them in the next. The release frame is stepped only
// when the press answered no mode, so an answer from either frame reaches the caller.
template <class Mode>
ModeId Tap(Mode& mode, std::uint32_t bits) {
    const ModeId answer = mode.Step(Press(bits));
    return answer == kModeNone ? mode.Step({}) : answer;
}

TEST_F(CourseSelect, TheCourseLevelSkipsTheStageAndTheTimeLevelGoesBackToTheCourse) {
    DebugCourseSelect mode;
    ASSERT_GT(mode.GetCourses().GetCount(), 1);
    ASSERT_EQ(mode.GetPlayLines().menu.entries.front().name, "Game data");
    // The first decide takes the play line under the cursor. The down moves to another course, and
    // the second decide lands on the time level without passing through the stage level.
    Tap(mode, DebugCourseSelect::kKeyDecide);
    Tap(mode, Pad::kPadDown);
    Tap(mode, DebugCourseSelect::kKeyDecide);
    EXPECT_EQ(mode.GetLevel(), DebugCourseSelect::kLevelTime);
    Tap(mode, DebugCourseSelect::kKeyBack);
    EXPECT_EQ(mode.GetLevel(), DebugCourseSelect::kLevelCourse);
    // Decide by itself led from this level to the time level. With back in the same frame the
    // selection ends on the stage level in between, the one way this test gets there.
    Tap(mode, DebugCourseSelect::kKeyDecide | DebugCourseSelect::kKeyBack);
    EXPECT_EQ(mode.GetLevel(), DebugCourseSelect::kLevelStage);
    // From the stage level one decide leads to the time level, and the next, after the move to
    // midnight, to the confirm level.
    Tap(mode, Pad::kPadDown);
    Tap(mode, DebugCourseSelect::kKeyDecide);
    Tap(mode, Pad::kPadDown);  // Midnight.
    Tap(mode, DebugCourseSelect::kKeyDecide);
    ASSERT_EQ(mode.GetLevel(), DebugCourseSelect::kLevelConfirm);
    // The option is toggled on the confirm level before the start. The flags are compared as a
    // whole below, so a leftover bit of the option would fail the test.
    Tap(mode, DebugCourseSelect::kKeySceneOption);
    EXPECT_EQ(Tap(mode, DebugCourseSelect::kKeyDecide), kModeDebugMapViewer);
    EXPECT_EQ(game.GetMapIndex(), kMapHakone);
    EXPECT_TRUE(game.IsNight());
    EXPECT_EQ(game.GetCourseDataPath(), "data/Course/");
    EXPECT_EQ(game.GetSceneFlags(), static_cast<unsigned>(kSceneReduced)) << "the scene option was turned off";
}

TEST_F(CourseSelect, BackOnTheFirstLevelAndTheExitChordLeaveForTheMenu) {
    DebugCourseSelect mode;
    // The chord is answered by Step itself, without a release frame. The same mode object can be
    // stepped on afterwards, and back on its first level gives the same answer.
    EXPECT_EQ(mode.Step(kExitChord), kModeDebugMenu);
    EXPECT_EQ(Tap(mode, DebugCourseSelect::kKeyBack), kModeDebugMenu);
}

TEST_F(CourseSelect, AScriptWithMoreThanTenEntriesIsCutAndOneWithoutEntriesCannotStart) {
    // Twelve play lines exceed the ten a list can hold, while a member count of 0 leaves the
    // course list empty.
    WriteScript(
        "function GetPlayLine() return 12 end\n"
        "function GetUserPlayInfoMenu(line) return 'line ' .. line end\n"
        "function GetUserPlayInfoUser(line) return line end\n"
        "function GetUserPlayInfoSdir(line) return 'data/TEST/Course1/' end\n"
        "function GetMenuMember(menu) return 0 end\n");
    // The message comes from the constructor, so this mode lives only inside the capture. A second
    // one is built below to look at its lists.
    std::string log = test::CaptureEveryLevel([] { DebugCourseSelect mode; });
    EXPECT_THAT(log, HasSubstr("12 play lines, of which the first 10 are offered"));
    DebugCourseSelect mode;
    EXPECT_EQ(mode.GetPlayLines().menu.GetCount(), MenuList::kMaxEntries);
    EXPECT_EQ(mode.GetCourses().GetCount(), 0);
    // Decide moves on even over an empty course list: play line to course, course to time, time to
    // confirm. The refusal comes at the start, not on the way.
    for (std::uint32_t key :
         {DebugCourseSelect::kKeyDecide, DebugCourseSelect::kKeyDecide, DebugCourseSelect::kKeyDecide}) {
        Tap(mode, key);
    }
    ASSERT_EQ(mode.GetLevel(), DebugCourseSelect::kLevelConfirm);
    // A refused start answers kModeNone, so Tap also steps the release frame; the message is
    // captured across both.
    log = test::CaptureEveryLevel([&] { EXPECT_EQ(Tap(mode, DebugCourseSelect::kKeyDecide), kModeNone); });
    EXPECT_THAT(log, HasSubstr("offers no play line or no map"));
}

TEST_F(CourseSelect, AScriptThatCannotRunIsLoggedAndLeavesTheListsEmpty) {
    // The missing parenthesis is a syntax error, so the script fails while it is loaded and none
    // of its functions exists.
    WriteScript("function GetPlayLine( return 1 end\n");
    const std::string log = test::CaptureEveryLevel([] {
        DebugDemoSelect mode;
        EXPECT_EQ(mode.GetPlayLines().menu.GetCount(), 0);
    });
    EXPECT_THAT(log, HasSubstr("のLoadに失敗しました。"));
}

TEST_F(CourseSelect, AFailingFunctionLeavesItsErrorTextInTheListAndCountsAsNone) {
    // Each function fails in its own way: the play line's name and number for every line, the
    // member count for STAGE alone, and the course name for the second course alone.
    WriteScript(
        "function GetPlayLine() return 1 end\n"
        "function GetUserPlayInfoMenu(line) error('no menu name') end\n"
        "function GetUserPlayInfoUser(line) error('no number') end\n"
        "function GetUserPlayInfoSdir(line) return 'data/Course/' end\n"
        "function GetMenuMember(menu) if menu == 'STAGE' then error('no stages') end return 2 end\n"
        "function GetCourseJapanese(course) if course == 2 then error('no second map') end return 'Metro' end\n");
    const std::string log = test::CaptureEveryLevel([] {
        DebugCourseSelect mode;
        ASSERT_EQ(mode.GetPlayLines().menu.GetCount(), 1);
        // A failed text call puts the error text where the name would stand, and a failed number
        // call reads as 0. The entry itself stays, since the count of 1 was good.
        EXPECT_THAT(mode.GetPlayLines().menu.entries[0].name, HasSubstr("no menu name"));
        EXPECT_EQ(mode.GetPlayLines().menu.entries[0].number, 0);
        ASSERT_EQ(mode.GetCourses().GetCount(), 2);
        EXPECT_EQ(mode.GetCourses().entries[0].name, "Metro");
        // Courses are passed to the script counted from 1, so entry 1 is course 2, the one that
        // raises the error. Play lines are counted from 0, as the logged calls below show.
        EXPECT_THAT(mode.GetCourses().entries[1].name, HasSubstr("no second map"));
        EXPECT_EQ(mode.GetStages().GetCount(), 0) << "a failed count reads as none";
    });
    EXPECT_THAT(log, HasSubstr("failed call lua function GetUserPlayInfoMenu(0)"));
    EXPECT_THAT(log, HasSubstr("failed call lua function GetUserPlayInfoUser(0)"));
    EXPECT_THAT(log, HasSubstr("GetMenuMember の実行に失敗しました。"));
    EXPECT_THAT(log, HasSubstr("Lua Error Message [")) << "with the error of the count that failed";
}

TEST_F(CourseSelect, TheDemoSelectionsStartingValuesRaceTheFirstCarAloneOnTheFirstCourse) {
    DebugDemoSelect mode;
    // Asked for beforehand, so the last expectation is checked against a play state in which an
    // opening scene had been requested.
    game.SetOpeningScene(true);
    // One decide per level accepts its starting value. The loop stops short of kLevelStart because
    // the decide there answers the mode that is checked next.
    for (int level = DebugDemoSelect::kLevelCars; level < DebugDemoSelect::kLevelStart; ++level) {
        Tap(mode, DebugDemoSelect::kKeyDecide);
    }
    EXPECT_EQ(Tap(mode, DebugDemoSelect::kKeyDecide), kModeDebugCourse);
    // A car value is one more than the car's ID, with 0 for an empty slot: the first slot starts
    // at 1, which gives ID 0.
    EXPECT_EQ(game.GetCarID(0), 0);
    for (int slot = 1; slot < kRaceSlotCount; ++slot) {
        EXPECT_FALSE(game.IsRaceCarEntry(slot)) << slot;
    }
    EXPECT_FALSE(game.IsNight());
    EXPECT_EQ(game.GetMapIndex(), kMapMetro);
    EXPECT_EQ(game.GetSceneFlags(), static_cast<unsigned>(kSceneReduced));
    EXPECT_FALSE(game.IsEventStart()) << "the demonstration starts without its event scene";
}

TEST_F(CourseSelect, TheDemoCarsWrapAndArePackedToTheFront) {
    DebugDemoSelect mode;
    // Left from 1 goes straight to the last value and right from there back to 1. In this slot the
    // wrap passes over 0, the empty value.
    Tap(mode, Pad::kPadLeft);
    EXPECT_EQ(mode.GetCarValue(0), DebugDemoSelect::kCarValueLast);
    Tap(mode, Pad::kPadRight);
    EXPECT_EQ(mode.GetCarValue(0), 1) << "the player's slot never empties";
    // Two downs skip slot 1, which stays at 0. Slot 2 goes left from 0 to the last value, and slot
    // 3 goes right five times from 0 to 5.
    Tap(mode, Pad::kPadDown);
    Tap(mode, Pad::kPadDown);
    Tap(mode, Pad::kPadLeft);
    EXPECT_EQ(mode.GetCarValue(2), DebugDemoSelect::kCarValueLast);
    Tap(mode, Pad::kPadDown);
    for (int step = 0; step < 5; ++step) {
        Tap(mode, Pad::kPadRight);
    }
    for (int level = DebugDemoSelect::kLevelCars; level < DebugDemoSelect::kLevelStart; ++level) {
        if (level == DebugDemoSelect::kLevelTime) {
            Tap(mode, Pad::kPadDown);  // Midnight.
        }
        Tap(mode, DebugDemoSelect::kKeyDecide);
    }
    Tap(mode, Pad::kPadUp);  // A start kind of -1 opens the editor.
    EXPECT_EQ(Tap(mode, DebugDemoSelect::kKeyDecide), DebugDemoSelect::kEditorId);
    // The values 1, 0, last, 5 are packed over the empty slot 1 and lowered by one: IDs 0, last -
    // 1 and 4, with the fourth slot left without a car.
    EXPECT_EQ(game.GetCarID(0), 0);
    EXPECT_EQ(game.GetCarID(1), DebugDemoSelect::kCarValueLast - 1);
    EXPECT_EQ(game.GetCarID(2), 4);
    EXPECT_FALSE(game.IsRaceCarEntry(3));
    EXPECT_NE(game.GetSceneFlags() & kSceneDemoCars, 0u);
    EXPECT_TRUE(game.IsNight());
}

TEST_F(CourseSelect, EveryRowOfTheCourseTableStartsTheCourseThatItsLabelNames) {
    // The race library's stages of the rows, in the table's order: the whole-region runs are left out.
    constexpr const char* kStages[] = {
        "TA_C1In",    "TA_C1Out",      "TA_RingLeft",    "TA_RingRight", "TA_TrelvoEast", "TA_TrelvoWest",
        "TA_K1_Down", "TA_K1_Up",      "TA_Osaka",       "TA_HakoneFor", "TA_HakoneBack", "TA_Nagoya",
        "TA_Fukuoka", "TA_YokohamaIn", "TA_YokohamaOut", "TA_YaesuIn",   "TA_YaesuOut",
    };
    // The loop indexes kStages by the table's row, so unequal lengths must end the test before a
    // read past the end.
    ASSERT_EQ(std::size(kStages), DebugDemoSelect::kCourses.size());
    for (size_t row = 0; row < DebugDemoSelect::kCourses.size(); ++row) {
        const DebugDemoSelect::CourseRow& course = DebugDemoSelect::kCourses[row];
        // Clears the play state between rows, so that a row cannot pass on what the one before it
        // left behind.
        game.SetDefault();
        // Odd rows start at night and even rows by day, so one pass covers both times.
        DebugDemoSelect::StartRow(game, course, row % 2 == 1);
        const int started = game.GetCourseID();
        EXPECT_STREQ(rkGetStageName(GetCourseStage(started)), kStages[row]) << "row " << row;
        EXPECT_EQ(started, DebugDemoSelect::GetCourseOfRow(course)) << "row " << row;
        EXPECT_EQ(DebugDemoSelect::GetRowName(course), GameInfo::GetTimeAttackCourseText(started).courseName)
            << "row " << row;
        EXPECT_EQ(game.GetMapIndex(), course.map) << "row " << row;
        EXPECT_EQ(game.IsNight(), row % 2 == 1) << "row " << row;
    }
}

TEST_F(CourseSelect, TheDemoSelectionStartsTheChosenRowsCourse) {
    // Counted from 0, as GetCourseRow counts: ten downs from the first row reach TA_HakoneBack.
    constexpr int kHakoneBack = 10;
    DebugDemoSelect mode;
    // Two decides pass the cars and the time, which leaves the cursor keys to the course level.
    Tap(mode, DebugDemoSelect::kKeyDecide);
    Tap(mode, DebugDemoSelect::kKeyDecide);
    for (int row = 0; row < kHakoneBack; ++row) {
        Tap(mode, Pad::kPadDown);
    }
    ASSERT_EQ(mode.GetCourseRow(), kHakoneBack);
    // The bound is inclusive here, so the last decide falls on kLevelStart and starts the course.
    for (int level = DebugDemoSelect::kLevelCourse; level <= DebugDemoSelect::kLevelStart; ++level) {
        Tap(mode, DebugDemoSelect::kKeyDecide);
    }
    EXPECT_STREQ(rkGetStageName(GetCourseStage(game.GetCourseID())), "TA_HakoneBack");
    EXPECT_EQ(game.GetMapIndex(), kMapHakone);
}

}  // namespace
}  // namespace Mode
