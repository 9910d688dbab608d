#include "APP/Mode/Debug/Car/DebugRootVell_y4.h"

#include "engine/Draw/Draw.h"

namespace Mode {

void DebugRootVell_y4::draw() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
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
    m_cursor = cursor < 0 ? kCount - 1 : (cursor >= kCount ? 0 : cursor);
    return kModeNone;
}

}  // namespace Mode
