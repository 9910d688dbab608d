/*
 * Covers the developers' menu and the two sets of modes behind it, the cabinet's and the developer
 * program's. A menu gets a predicate that tells which modes exist, and each Step takes one frame
 * of pad words, moves the cursor and answers the chosen mode or kModeNone. Most tests build a
 * fresh menu, feed it frames and read page, row and selected ID. Pages and rows count from 0, and
 * a new menu stands on page 1, row 0, mode 46.
 */
#include "APP/Mode/Debug/Menu/DebugMenu.h"

#include <gmock/gmock.h>

#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Debug/Menu/ToolCaptions.h"
#include "APP/Mode/Debug/Modes/DeveloperModes.h"
#include "APP/Mode/Framework/Framework.h"
#include "APP/Mode/Framework/ModeSwitch.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
using testing::HasSubstr;
using Pad = DeveloperInput;

constexpr ModeId kFirstDeveloperMode = kModeDebugMenu;
// Inclusive, so the loop below covers IDs 17 to 70.
constexpr ModeId kLastDeveloperMode = static_cast<ModeId>(70);

// A key that went down in this frame, which sets the repeat word too. The second argument adds
// keys that were down before and so are in the held word alone.
PadWords Pressed(std::uint32_t bits, std::uint32_t held = 0) {
    return {.held = held | bits, .pressed = bits, .repeat = bits};
}

// A key that is being held and has just repeated. With nothing in the pressed word it can move
// between rows but cannot choose or turn a page.
PadWords Repeated(std::uint32_t bits) {
    return {.held = bits, .pressed = 0, .repeat = bits};
}

// A program with every mode except 24 and 54, so that tests can meet a missing entry without
// depending on the real factories.
DebugMenu MakeMenu() {
    return DebugMenu([](ModeId id) { return id != static_cast<ModeId>(24) && id != static_cast<ModeId>(54); });
}

TEST(DeveloperModes, TheCabinetHasNoneAndAnswersTheMenuWithTheLineThatEndsTheGame) {
    const ModeFactory cabinet = MakeGameModes();
    for (int id = kFirstDeveloperMode; id <= kLastDeveloperMode; ++id) {
        EXPECT_FALSE(cabinet.Has(static_cast<ModeId>(id))) << id;
    }
    const std::string log = test::CaptureLog([&] {
        // The switch starts on a mode the cabinet lacks: its first Step logs the ID and returns
        // false, which ends the game.
        ModeSwitch modes(kModeDebugMenu, cabinet);
        EXPECT_FALSE(modes.Step());
    });
    EXPECT_THAT(log, HasSubstr("this build has no mode 17"));
}

TEST(DeveloperModes, TheDeveloperProgramHasTheGameAndTheMenu) {
    const ModeFactory developer = MakeDeveloperModes();
    for (const ModeId id : {kModeStartUp, kModeTest, kModeWarning, kModeDriveMenu, kModeDebugMenu}) {
        EXPECT_TRUE(developer.Has(id)) << id;
    }
}

TEST(DebugMenu, EveryToolOfTheDeveloperProgramIsNamedAndHasItsKeys) {
    const ModeFactory developer = MakeDeveloperModes();
    for (const DebugMenu::Page& page : DebugMenu::kPages) {
        for (const DebugMenuEntry& entry : page) {
            // Skips the game's own modes, whose IDs lie below the menu's, and entries that this
            // program does not have; neither needs a caption.
            if (entry.id < kModeDebugMenu || !developer.Has(entry.id)) {
                continue;
            }
            EXPECT_EQ(NameTool(entry.id), std::string(entry.name) + " (" + std::to_string(entry.id) + ")");
            EXPECT_THAT(DescribeToolKeys(entry.id), HasSubstr("E held + Q")) << entry.name;
        }
    }
    // Opened from another tool and not from a page, so the loop above would not notice if their
    // captions were lacking.
    for (const int reached : {29, 30, 32, 56, 62}) {
        EXPECT_TRUE(developer.Has(static_cast<ModeId>(reached))) << reached;
        EXPECT_FALSE(NameTool(static_cast<ModeId>(reached)).empty()) << reached << " is reached from a tool";
    }
    EXPECT_EQ(NameTool(kModeDriveMenu), "") << "the game's own modes have no caption";
    EXPECT_EQ(NameTool(kModeDebugMenu), "") << "the menu shows its own keys";
}

TEST(DebugMenu, ShowsItsPageWithTheCursorAndTheEntriesThatThisProgramLacks) {
    DebugMenu menu = MakeMenu();
    // Up from row 0 wraps to the last row, 18, which puts the cursor on DEBUG_NETWORK.
    menu.Step(Repeated(Pad::kPadUp));
    const std::string page = menu.DescribePage();
    EXPECT_THAT(page, HasSubstr("page 1"));
    EXPECT_THAT(page, HasSubstr("  DEBUG_CONFIRM (46)"));
    EXPECT_THAT(page, HasSubstr("> DEBUG_NETWORK (61)"));
    EXPECT_THAT(page, testing::ContainsRegex("DEBUG_RUSK_K \\(54\\) +not in this program"));
    EXPECT_THAT(page, testing::Not(testing::ContainsRegex("DEBUG_RUSK_Y \\(23\\) +not")));
    // Page 2 has 13 rows, so row 18 cannot be kept and the cursor goes to row 0.
    menu.Step(Pressed(Pad::kPadRight));
    EXPECT_THAT(menu.DescribePage(), HasSubstr("> DEBUG_CHKMODEL (40)")) << "row 18 is not on page 2";
}

TEST(DebugMenu, StartsOnTheSecondPageAndChoosesWhatWasUnderTheCursorBeforeTheMove) {
    DebugMenu menu = MakeMenu();
    EXPECT_EQ(menu.GetPage(), 1);
    EXPECT_EQ(menu.GetSelected(), 46);
    EXPECT_EQ(menu.Step(Pressed(Pad::kPadDecide)), 46);

    DebugMenu moved = MakeMenu();
    EXPECT_EQ(moved.Step(Repeated(Pad::kPadDown)), kModeNone);
    // The cancel key chooses as well. The same frame also repeats down, but the answer is 19, the
    // entry of row 1 where the cursor stood before that move.
    EXPECT_EQ(
        moved.Step({.held = Pad::kPadDown | Pad::kPadCancel, .pressed = Pad::kPadCancel, .repeat = Pad::kPadDown}), 19);
}

TEST(DebugMenu, WrapsPagesAndRowsAndKeepsARowOnlyWhereItExists) {
    struct Case {
        const char* what;
        std::vector<PadWords> frames;
        int page;
        int row;
        int selected;
    };
    // Expected values follow from the page sizes. Page 1 has 19 rows, so four ups from row 0 pass
    // 18, 17 and 16 to 15; page 2 has 13, so that row falls back to 0, while row 2 exists there
    // and is kept.
    const Case cases[] = {
        {"up from the first row", {Repeated(Pad::kPadUp)}, 1, 18, 61},
        {"down from the last row", {Repeated(Pad::kPadUp), Repeated(Pad::kPadDown)}, 1, 0, 46},
        {"left from page 0", {Pressed(Pad::kPadLeft), Pressed(Pad::kPadLeft)}, 4, 0, 38},
        {"right from page 4",
         {Pressed(Pad::kPadRight), Pressed(Pad::kPadRight), Pressed(Pad::kPadRight), Pressed(Pad::kPadRight)},
         0,
         0,
         kModeStartUp},
        {"up and down cancel", {Repeated(Pad::kPadUp | Pad::kPadDown)}, 1, 0, 46},
        {"row 15 on a page of 13",
         {Repeated(Pad::kPadUp), Repeated(Pad::kPadUp), Repeated(Pad::kPadUp), Repeated(Pad::kPadUp),
          Pressed(Pad::kPadRight)},
         2,
         0,
         40},
        {"row 2 on the next page",
         {Repeated(Pad::kPadDown), Repeated(Pad::kPadDown), Pressed(Pad::kPadRight)},
         2,
         2,
         34},
    };
    for (const Case& test : cases) {
        // Each case starts from a new menu, so the rows of the table do not depend on their order.
        DebugMenu menu = MakeMenu();
        for (const PadWords& frame : test.frames) {
            ASSERT_EQ(menu.Step(frame), kModeNone) << test.what;
        }
        EXPECT_EQ(menu.GetPage(), test.page) << test.what;
        EXPECT_EQ(menu.GetRow(), test.row) << test.what;
        EXPECT_EQ(menu.GetSelected(), test.selected) << test.what;
    }
}

TEST(DebugMenu, TheQuitChordWinsOverAChoiceAndTheExitChordNeedsItsHeldKey) {
    DebugMenu menu = MakeMenu();
    // The frame holds a valid choice, mode 46, and the chord; the chord decides the answer.
    EXPECT_EQ(menu.Step(Pressed(Pad::kPadChordPress | Pad::kPadDecide, Pad::kPadChordHold)), kModeExit);
    // First the press key without the held one, then both held with nothing newly pressed. Neither
    // is the chord.
    EXPECT_EQ(menu.Step(Pressed(Pad::kPadChordPress)), kModeNone);
    EXPECT_EQ(menu.Step({.held = Pad::kPadChordHold | Pad::kPadChordPress}), kModeNone);
}

TEST(DebugMenu, IgnoresAnEntryWithoutAModeAndEmptiesTheNextModeRequestOnAChoice) {
    DebugMenu menu = MakeMenu();
    // Two ups from row 0 go to 18 and then to 17, where mode 54 stands, one of the two that this
    // menu lacks.
    for (int up = 0; up < 2; ++up) {
        menu.Step(Repeated(Pad::kPadUp));
    }
    ASSERT_EQ(menu.GetSelected(), 54);
    EXPECT_THAT(test::CaptureEveryLevel([&] { EXPECT_EQ(menu.Step(Pressed(Pad::kPadDecide)), kModeNone); }),
                HasSubstr("2 DebugMenu: this program has no mode 54"));

    // A request is left over from before, with a label. Choosing mode 53, one row further up, has
    // to clear both, or the old request would outlive the choice.
    LayoutScriptMgr::GetInstance().SetNextMode(kModeDriveMenu, "label", "after");
    menu.Step(Repeated(Pad::kPadUp));
    EXPECT_EQ(menu.Step(Pressed(Pad::kPadDecide)), 53);
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetNextMode(), LayoutScriptMgr::kNoNextMode);
    EXPECT_STREQ(LayoutScriptMgr::GetInstance().GetStartLabel(), "");
}

}  // namespace
