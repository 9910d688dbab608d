/*
 * Checks the rules shared by the test mode menus on small screens built from row tables: how the
 * cursor moves, how a value is edited, which colours it takes and how numbers are drawn. Rows are
 * addressed by their text number, while the cursor is a row index and a value an index into the
 * row's list. Keys act only through Update, and drawn output is read back from the fixture's
 * canvas. The last test needs no screen and goes through the rules for distributing settings to
 * the drives.
 */
#include <gmock/gmock.h>

#include <set>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "tests/APP/Mode/TestMode/MenuFixture.h"

namespace test {
namespace {

using Mode::TestModeItem;
using Mode::TestModeNetwork;
using Sys::Device::GameInput;

constexpr int kOnOff[] = {Mode::kTextOff, Mode::kTextOn};
constexpr int kThree[] = {Mode::TestModeStdMenu::TwoDigits(1), Mode::TestModeStdMenu::TwoDigits(2),
                          Mode::TestModeStdMenu::TwoDigits(3)};

class Screen final : public Mode::TestModeStdMenu {
public:
    explicit Screen(std::span<const TestModeItem> rows) { SetItems(rows); }
    const char* GetName() const override { return "Screen"; }
    // Gives direct access to a row, so a test can put in a state that SetValue would have
    // corrected.
    TestModeItem& At(int row) { return const_cast<TestModeItem&>(GetItems()[row]); }
};

using TestModeMenu = MenuFixture;

TEST_F(TestModeMenu, TheCursorWrapsAndPassesOverBlankAndGreyedRows) {
    constexpr TestModeItem kRows[] = {
        TestModeItem::Line(2),
        TestModeItem::Blank(),
        TestModeItem::Line(3),
        TestModeItem::Line(5),
        TestModeItem::Line(Mode::kTextExit),
    };
    Screen screen(kRows);
    // The 5 is the row's text number, not its place: the row greyed is the fourth, index 3.
    screen.SetItemState(5, false, false);
    EXPECT_EQ(screen.GetCursor(), 0);
    Press(screen, Sys::Device::kSwitchDown);
    EXPECT_EQ(screen.GetCursor(), 2) << "over the blank";
    Press(screen, Sys::Device::kSwitchDown);
    EXPECT_EQ(screen.GetCursor(), 4) << "over the greyed row";
    Press(screen, Sys::Device::kSwitchDown);
    EXPECT_EQ(screen.GetCursor(), 0) << "past the last row to the first";
    Press(screen, Sys::Device::kSwitchUp);
    EXPECT_TRUE(screen.IsCursorOn(Mode::kTextExit)) << "before the first to the last";

    // Held, the cursor moves once: moving takes a new press.
    for (int frame = 0; frame < 60; ++frame) {
        Frame(Sys::Device::kSwitchUp);
        screen.Update();
    }
    EXPECT_EQ(screen.GetCursor(), 2);
}

TEST_F(TestModeMenu, ACursorOnAPlainFirstRowStaysAndOneWithNowhereToGoStopsAfterACircle) {
    constexpr TestModeItem kCaptionFirst[] = {TestModeItem::Caption(2), TestModeItem::Line(3)};
    Screen caption(kCaptionFirst);
    // The row below could be chosen, yet the cursor does not leave a caption on the first row.
    Press(caption, Sys::Device::kSwitchDown);
    EXPECT_EQ(caption.GetCursor(), 0);

    constexpr TestModeItem kAllGreyed[] = {TestModeItem::Line(2), TestModeItem::Line(3)};
    Screen greyed(kAllGreyed);
    greyed.SetItemState(2, false, false);
    greyed.SetItemState(3, false, false);
    // Neither row can take the cursor, so the search has to end once it has gone round; a search
    // for the next enabled row without that limit would hang here.
    Press(greyed, Sys::Device::kSwitchDown);
    EXPECT_EQ(greyed.GetCursor(), 0);
}

TEST_F(TestModeMenu, AValueIsEditedInPlaceWrappingAtBothEndsAndARowWithoutValuesIsChosenForOneFrame) {
    constexpr TestModeItem kRows[] = {TestModeItem::Choice(59, kThree, kThree[0]), TestModeItem::Line(Mode::kTextExit)};
    Screen screen(kRows);
    Press(screen, Sys::Device::kSwitchEnter);
    EXPECT_TRUE(screen.IsDecided(59)) << "editing";
    Press(screen, Sys::Device::kSwitchDown);
    // GetValue gives the index in the list, so 2 is the third choice, not the number two.
    EXPECT_EQ(screen.GetValue(59), 2) << "below the first to the last";
    Press(screen, Sys::Device::kSwitchUp);
    EXPECT_EQ(screen.GetValue(59), 0) << "past the last to the first";

    // While held, the value follows the repeat.
    int changes = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = screen.GetValue(59);
        Frame(Sys::Device::kSwitchUp);
        screen.Update();
        // With three choices and wrapping, a single step always changes the index, so steps at the
        // ends are counted too.
        changes += screen.GetValue(59) != before;
    }
    // The press itself accounts for one change; at least two more must come from the repeat. The
    // bound leaves its exact pace open.
    EXPECT_GE(changes, 3);
    Frame(0);
    screen.Update();
    Press(screen, Sys::Device::kSwitchEnter);
    EXPECT_FALSE(screen.IsDecided(-1)) << "decide ends the edit";

    Press(screen, Sys::Device::kSwitchDown);
    // Press would run the release frame too, and the choice would be over before it could be
    // checked, so the two frames are made by hand.
    Frame(Sys::Device::kSwitchEnter);
    screen.Update();
    EXPECT_TRUE(screen.IsDecided(Mode::kTextExit));
    Frame(0);
    screen.Update();
    EXPECT_FALSE(screen.IsDecided(-1)) << "a row without values is a one-frame choice";
}

TEST_F(TestModeMenu, AStoredValueOutsideItsListIsBroughtToItsNearestEnd) {
    constexpr TestModeItem kRows[] = {TestModeItem::Choice(59, kThree, kThree[0])};
    Screen screen(kRows);
    screen.SetValue(59, 42);
    EXPECT_EQ(screen.GetValue(59), 2);
    screen.SetValue(59, -5);
    EXPECT_EQ(screen.GetValue(59), 0);

    // Written past SetValue, which would have brought 99 down to 2, so that Draw has to limit the
    // index itself.
    screen.At(0).valueIndex = 99;  // as a table might hold it
    screen.Draw();
    EXPECT_NE(canvas.Find("　３"), nullptr) << "drawn as the last choice, never past the list";
}

TEST_F(TestModeMenu, TheValueColoursTellTheDefaultAndAChangeAndBlinkWhileEdited) {
    constexpr TestModeItem kRows[] = {TestModeItem::Choice(68, kOnOff, Mode::kTextOn)};
    Screen screen(kRows);
    // Clears first and takes the last text drawn, which on this screen of one row is the value.
    const auto valueColour = [&] {
        canvas.Clear();
        screen.Draw();
        return canvas.texts.back().colour;
    };
    const qoColor kGreen{0, 1, 0, 1};
    const qoColor kYellow{1, 1, 0, 1};
    const qoColor kRed{1, 0, 0, 1};
    screen.SetValue(68, 1);
    EXPECT_EQ(valueColour(), kGreen);
    screen.SetValue(68, 0);
    EXPECT_EQ(valueColour(), kYellow);
    Press(screen, Sys::Device::kSwitchEnter);
    // Collects the different colours over 40 frames, enough to see both halves of the blink. The
    // value is 0 and its default is 1, so red alternates with the yellow of a change, and a third
    // colour would fail the check.
    std::set<std::array<float, 4>> seen;
    for (int frame = 0; frame < 40; ++frame) {
        screen.Update();
        const qoColor colour = valueColour();
        seen.insert({colour.r, colour.g, colour.b, colour.a});
    }
    EXPECT_EQ(seen,
              (std::set<std::array<float, 4>>{{kRed.r, kRed.g, kRed.b, 1}, {kYellow.r, kYellow.g, kYellow.b, 1}}));
}

TEST_F(TestModeMenu, NumbersAddressesAndUnknownTextsDrawAsTheOperatorReadsThem) {
    // Three digits are always drawn, with zeros in front, and the size stops at 999, so 1023 gives
    // ９９９. Zero has no sign even when a plus is asked for, and a minus is drawn whether or not it
    // is.
    const struct {
        int value;
        bool showPlus;
        const char* drawn;
    } kNumbers[] = {
        {0, true, "０|０|０"},  {-42, false, "－|０|４|２"}, {7, true, "＋|０|０|７"},
        {7, false, "０|０|７"}, {1023, true, "＋|９|９|９"}, {-1023, true, "－|９|９|９"},
    };
    for (const auto& number : kNumbers) {
        canvas.Clear();
        Mode::TestModeStdMenu::DrawSignedNumber(100, 0, number.value, number.showPlus);
        EXPECT_EQ(canvas.Joined(), number.drawn) << number.value;
    }

    canvas.Clear();
    Mode::TestModeStdMenu::DrawWide(100, 0, "10.0.0.1");
    ASSERT_EQ(canvas.texts.size(), 8u);
    // Characters are drawn one by one, 20 pixels apart, so the eighth begins at 240.
    EXPECT_EQ(canvas.texts[7].x, 100 + 7 * 20);
    EXPECT_EQ(canvas.Joined(), "１|０|．|０|．|０|．|１");
    canvas.Clear();
    Mode::TestModeStdMenu::DrawWide(100, 0, "A!B");
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[1].x, 140) << "a byte without a glyph leaves its gap";

    canvas.Clear();
    // The highest byte comes first: 0x0A000001 is 10, 0, 0, 1, each drawn with three digits.
    Mode::TestModeStdMenu::DrawIpAddress(0, 0, 0x0A000001);
    EXPECT_EQ(canvas.Joined(), "０|１|０|．|０|０|０|．|０|０|０|．|０|０|１");
    canvas.Clear();
    // The zero address is drawn as one red text instead of four groups of zeros.
    Mode::TestModeStdMenu::DrawIpAddress(0, 0, 0);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].colour, (qoColor{1, 0, 0, 1}));

    EXPECT_STREQ(Mode::GetTestModeText(405), "nul");
    EXPECT_STREQ(Mode::GetTestModeText(0), "");
}

TEST(BatchDialogRules, AnyCabinetBusyRefusesOneWithCreditsIsAskedForAndDroppedLinksCountAsDone) {
    using Dialog = TestModeNetwork::Dialog;
    using Distribution = TestModeNetwork::Distribution;
    constexpr int kUnlinked = TestModeNetwork::kNotLinked;
    // Each case gives the states of four drives and the answers of both judgements. A busy drive
    // outweighs one with credits, so game beside credit is refused and not asked about. The
    // setting state refuses a start but counts as done during a distribution. With no drive linked
    // at all, the start is allowed and the distribution is done at once. The unknown state 7 is
    // handled like an error.
    const struct {
        TestModeNetwork::DriveStates states;
        Dialog start;
        Distribution distribution;
    } kCases[] = {
        {{kUnlinked, kUnlinked, kUnlinked, kUnlinked}, Dialog::Distributing, Distribution::Done},
        {{Mode::GID_BATCH_ATTRACT, kUnlinked, kUnlinked, kUnlinked}, Dialog::Distributing, Distribution::Waiting},
        {{Mode::GID_BATCH_CREDIT, Mode::GID_BATCH_ATTRACT, kUnlinked, kUnlinked},
         Dialog::Asking,
         Distribution::Waiting},
        {{Mode::GID_BATCH_SETTING, kUnlinked, kUnlinked, kUnlinked}, Dialog::Refused, Distribution::Done},
        {{Mode::GID_BATCH_GAME, Mode::GID_BATCH_CREDIT, kUnlinked, kUnlinked}, Dialog::Refused, Distribution::Failed},
        {{Mode::GID_BATCH_ERROR, kUnlinked, kUnlinked, kUnlinked}, Dialog::Refused, Distribution::Failed},
        {{7, kUnlinked, kUnlinked, kUnlinked}, Dialog::Refused, Distribution::Failed},
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(TestModeNetwork::JudgeBatchStart(test.states), test.start) << test.states[0];
        EXPECT_EQ(TestModeNetwork::JudgeDistribution(test.states), test.distribution) << test.states[0];
    }
}

}  // namespace
}  // namespace test
