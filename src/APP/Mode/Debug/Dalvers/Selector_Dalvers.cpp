#include "APP/Mode/Debug/Dalvers/Selector_Dalvers.h"

namespace Mode {

Selector_Dalvers::Code Selector_Dalvers::Update(const PadWords& words) {
    const auto pressed = [&words](std::uint32_t key) { return (words.pressed & key) != 0; };
    const auto held = [&words](std::uint32_t key) { return (words.held & key) != 0; };
    Code code = kCodeNone;
    if (DeveloperInput::IsExitChord(words)) {
        code = kCodeExit;
    } else if (pressed(kKeyDecide)) {
        code = kCodeDecide;
    } else if (pressed(kKeyBack)) {
        code = kCodeBack;
    } else if (pressed(kKeyStill)) {
        code = kCodeStill;
    } else if (held(DeveloperInput::kPadRight)) {
        code = kCodeRaise;
    } else if (held(DeveloperInput::kPadLeft)) {
        code = kCodeLower;
    }
    const int count = static_cast<int>(m_items.size());
    if (code == kCodeNone && count > 0 && m_bCursorEnabled) {
        if (pressed(DeveloperInput::kPadUp)) {
            m_niCursor = m_niCursor <= 0 ? count - 1 : m_niCursor - 1;
        } else if (pressed(DeveloperInput::kPadDown)) {
            m_niCursor = m_niCursor >= count - 1 ? 0 : m_niCursor + 1;
        }
    }
    return code;
}

}  // namespace Mode
