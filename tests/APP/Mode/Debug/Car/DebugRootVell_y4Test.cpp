/*
 * Steps one root through a table of pad words and compares the returned mode and the cursor after
 * each step, so a row starts from the cursor that the row before it left.
 */
#include "APP/Mode/Debug/Car/DebugRootVell_y4.h"

#include <gtest/gtest.h>

namespace {

using namespace Mode;
using Pad = DeveloperInput;

TEST(DebugRootVell_y4, TheCursorGoesRoundAndOnlyTheExitChordLeaves) {
    struct Case {
        PadWords words;
        int cursor;
        ModeId next;
    };
    // The cursor has two places: three downs from 1 give 0, 1, 0. Up and down together leave it at
    // 0, the chord with its two halves swapped does nothing, and the real chord wins over a down
    // in the same frame.
    const Case steps[] = {
        {{.pressed = Pad::kPadUp}, 1, kModeNone},
        {{.pressed = Pad::kPadDown}, 0, kModeNone},
        {{.pressed = Pad::kPadDown}, 1, kModeNone},
        {{.pressed = Pad::kPadDown}, 0, kModeNone},
        {{.pressed = Pad::kPadUp | Pad::kPadDown}, 0, kModeNone},
        {{.held = Pad::kPadChordPress, .pressed = Pad::kPadChordHold}, 0, kModeNone},
        {{.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress | Pad::kPadDown}, 0, kModeDebugMenu},
    };
    DebugRootVell_y4 root;
    root.init();
    EXPECT_TRUE(root.wait());
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        EXPECT_EQ(root.Step(steps[step].words), steps[step].next) << step;
        EXPECT_EQ(root.GetCursor(), steps[step].cursor) << step;
    }
}

}  // namespace
