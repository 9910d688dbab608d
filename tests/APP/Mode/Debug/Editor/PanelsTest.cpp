/*
 * Checks the building blocks of the debug panels one by one: padding and layout of text, the
 * scrolling list, the question window and the shape helpers. No system fixture is needed, as each
 * test makes its own object and reads the result straight back. The list, window and camera carry
 * state from call to call, so the order of calls within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APP/Mode/Debug/Panels/CommonScrList2.h"
#include "APP/Mode/Debug/Panels/CommonWarningWindow.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/ShapeEffects.h"

namespace {

Mode::PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

TEST(PadDebugLine, PadsByBytes) {
    struct Case {
        const char* text;
        int width;
        int align;
        const char* expected;
    };
    // Align 1 splits the 7 spare blanks of "abc" in 10 into 3 before and 4 after, align 0 puts
    // them behind, and align 2 adds none. Text wider than the field is kept whole.
    const Case cases[] = {
        {"abc", 10, 1, "   abc    \n"}, {"abc", 6, 0, "abc   \n"}, {"abcdefghijk", 10, 1, "abcdefghijk\n"},
        {"abc", 10, 2, "abc\n"},        {"車", 5, 0, "車  \n"},  // Three bytes count as three.
    };
    for (const Case& c : cases) {
        std::string out;
        PadDebugLine(out, c.text, c.width, c.align);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

// Two or more blanks begin a new part and a single one does not: "TONE BANK" fills cells 2 to 10,
// two blanks follow, and "mode 1" starts at 13. The help line begins in cell 0 without a mark and
// stays one part despite its double blank.
TEST(LayOutDebugText, StartsMarkedRowsAndPaddedColumnsAtTheirCells) {
    // A marked row and an unmarked one, a ">" mark without its blank, a row with single blanks, and a line of help.
    const std::vector<DebugTextPart> parts =
        LayOutDebugText("> MUSIC    MOVIE\n  TONE BANK  mode 1\n>GAME\n say it\nUp  choose\n");
    std::vector<std::string> laid;
    for (const DebugTextPart& part : parts) {
        laid.push_back(std::to_string(part.row) + ":" + std::to_string(part.cell) + ":" + std::string(part.text));
    }
    EXPECT_EQ(laid, (std::vector<std::string>{"0:0:>", "0:2:MUSIC", "0:11:MOVIE", "1:2:TONE BANK", "1:13:mode 1",
                                              "2:0:>", "2:1:GAME", "3:1:say it", "4:0:Up  choose"}));
}

TEST(CommonScrList2, WrapsAndScrolls) {
    CommonScrList2 list;
    list.Init(7);
    list.SetCount(20);
    list.Move(-1);
    EXPECT_EQ(list.GetCursor(), 19);
    // Init(7) shows 8 items, so with the cursor on 19 the window covers 12 to 19.
    EXPECT_EQ(list.GetTop(), 12);
    list.Move(1);
    EXPECT_EQ(list.GetCursor(), 0);
    EXPECT_EQ(list.GetTop(), 0);
    for (int i = 0; i < 7; ++i) {
        list.Move(1);
    }
    EXPECT_EQ(list.GetTop(), 0) << "item 7 is still in the window of rows + 1";
    list.Move(1);
    EXPECT_EQ(list.GetCursor(), 8);
    EXPECT_EQ(list.GetTop(), 1);

    CommonScrList2 whole;
    whole.Init(5);
    // Without SetCount the list has the 5 items given to Init, so up from 0 wraps to 4.
    whole.Move(-1);
    EXPECT_EQ(whole.GetCursor(), 4);
    EXPECT_EQ(whole.GetTop(), 0);

    CommonScrList2 empty;
    // With neither Init nor SetCount there is nothing to step through, and the cursor must stay at
    // 0.
    empty.Move(1);
    EXPECT_EQ(empty.GetCursor(), 0);
}

TEST(CommonWarningWindow, TheOpeningPressDoesNotAnswer) {
    CommonWarningWindow window;
    window.Ask("first", "second");
    window.Update(Press(0x0002));
    EXPECT_TRUE(window.IsActive());
    window.Update(Press(0x0004));
    EXPECT_TRUE(window.IsActive()) << "cancel neither answers nor closes a question";
    // Moves the cursor from yes to no; the decide after it is the first one that counts.
    window.Update(Press(0x4000));
    window.Update(Press(0x0002));
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(window.GetResult(), CommonWarningWindow::kNo);
    window.Ask("again", "");
    EXPECT_EQ(window.GetAnswerCursor(), 1) << "the cursor stays on the last answer";
    EXPECT_EQ(window.GetLine(1), "");
}

TEST(CommonWarningWindow, AMessageClosesOnEitherKey) {
    CommonWarningWindow window;
    window.Open();
    window.SetKind(CommonWarningWindow::kMessage);
    window.SetLine("note", 0);
    // Index 5 names no line of the window, and the call has to be harmless.
    window.SetLine("ignored", 5);
    // Unlike a question begun with Ask, this message takes its very first Update as an answer.
    window.Update(Press(0x0004));
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(window.GetResult(), CommonWarningWindow::kNone);
}

TEST(ShapeEffects, BoxesAreCentredOnTheirOrigin) {
    ShapeEffectBox box;
    box.SetHalfExtents(8.0f, 5.0f, 15.0f);
    const auto& edges = box.BuildEdges();
    // The points come in pairs, one pair to an edge: 0 and 1 differ in y alone, and 23 closes the
    // twelfth edge.
    EXPECT_EQ(edges[0], (qoVector3{8, 5, 15}));
    EXPECT_EQ(edges[1], (qoVector3{8, -5, 15}));
    EXPECT_EQ(edges[23], (qoVector3{-8, -5, -15}));
    // The differences 2, 3 and 4 serve as half extents about the origin, so where the points lay
    // is not kept.
    box.SetFromPoints({1, 1, 1}, {3, 4, 5});
    EXPECT_EQ(box.GetMax(), (qoVector3{2, 3, 4}));
    EXPECT_EQ(box.GetMin(), (qoVector3{-2, -3, -4}));
}

TEST(ShapeEffects, AnglesRoundHalvesAwayFromZero) {
    EXPECT_EQ(ShapeEffect2D::ToEngineAngle(0.4f), 73);
    EXPECT_EQ(ShapeEffect2D::ToEngineAngle(-0.4f), -73);
    ShapeEffect2D shape;
    shape.SetPosition(3, 4);
    shape.SetSize(20, 5);
    const qoSprite sprite = shape.MakeSprite();
    EXPECT_EQ(sprite.scaleX, 20.0f);
    EXPECT_EQ(sprite.position.y, 4.0f);
    EXPECT_EQ(sprite.flags, 0x420u);
}

TEST(ShapeEffects, LatticeLinesAndTheirLimit) {
    ShapeEffectLattice grid;
    grid.cellSizeA = 1000;
    grid.cellSizeB = 1000;
    // Eleven lines each way, 1000 apart, span 10000 and so reach 5000 to either side; every line
    // takes two points.
    EXPECT_EQ(grid.BuildLines(), 44) << "22 lines";
    EXPECT_EQ(grid.GetPoints()[0], (qoVector3{-5000, 0, 5000}));
    EXPECT_EQ(grid.GetPoints()[43], (qoVector3{-5000, 0, 5000}));
    grid.lineCountA = 3;
    grid.lineCountB = 3;
    grid.cellSizeA = 1;
    grid.cellSizeB = 1;
    // A count of 3 gives four lines each way, 8 lines or 16 points. The first four run from x -2
    // at point 0 to x 1 at point 6, and point 8 opens the other direction at 1.5, half of three
    // cells.
    ASSERT_EQ(grid.BuildLines(), 16);
    EXPECT_EQ(grid.GetPoints()[0].x, -2.0f);
    EXPECT_EQ(grid.GetPoints()[6].x, 1.0f);
    EXPECT_EQ(grid.GetPoints()[8].x, 1.5f);
    grid.lineCountA = 40;
    grid.lineCountB = 23;
    // 41 and 24 lines would take 130 points; the answer is 0, not a grid cut short.
    EXPECT_EQ(grid.BuildLines(), 0) << "more lines than the point room holds are refused";
}

TEST(ShapeEffects, TheTestCameraMovesWithThePad) {
    ShapeEffectTestCameraObj camera;
    qoInputPadState pad;
    pad.held = 0x1000 | 0x0080;
    camera.Update(pad);
    EXPECT_EQ(camera.GetEye(), (qoVector3{0, 20, 30}));
    pad.held = 0x1000 | 0x0040;
    camera.Update(pad);
    EXPECT_EQ(camera.GetEye().y, 20.0f) << "0x0040 holds the buttons still";
    // With no button held, the turn below can come from the analog value alone.
    pad.held = 0;
    pad.analog[6] = 0x4000;
    camera.Update(pad);
    EXPECT_EQ(camera.GetAngleY(), 85);
}

}  // namespace
