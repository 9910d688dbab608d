/*
 * Shows a fixed list of entries and moves a cursor over it: Step changes m_cursor, and draw marks
 * that row.
 */
#include "APP/Mode/Debug/Car/DebugRootVell_y4.h"

#include "APP/Mode/Debug/Panels/ToolPage.h"

namespace Mode {

void DebugRootVell_y4::draw() {
    ToolPage page("CAR EFFECT TOOLS");
    for (int entry = 0; entry < static_cast<int>(kEntries.size()); ++entry) {
        page.AddRow(kEntries[entry], "starts nothing", entry == m_cursor);
    }
    ToolPage::DrawText(page.GetText());
}

ModeId DebugRootVell_y4::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    constexpr int kCount = static_cast<int>(kEntries.size());
    int cursor = m_cursor;
    if ((words.pressed & DeveloperInput::kPadUp) != 0) {
        --cursor;
    }
    if ((words.pressed & DeveloperInput::kPadDown) != 0) {
        ++cursor;
    }
    // With two entries, Up from 0 gives -1 and so 1, and Down from 1 gives 2 and so 0. Both keys
    // together cancel out.
    m_cursor = cursor < 0 ? kCount - 1 : (cursor >= kCount ? 0 : cursor);
    return kModeNone;
}

}  // namespace Mode
