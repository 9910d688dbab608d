#include "APP/Mode/Debug/TerminalTasks/DebugTerminalTasks.h"

namespace Mode {

DebugTerminalTasks::DebugTerminalTasks() : DeveloperMode("DebugTerminalTasks") {}

void DebugTerminalTasks::init() {
    m_host.setActive(1);
}

void DebugTerminalTasks::term() {
    m_host.term();
}

void DebugTerminalTasks::draw() {
    m_host.draw();
}

ModeId DebugTerminalTasks::Step(const PadWords& words) {
    // The list also leaves on the chord of every developer tool; a running task sees only its own combination.
    if (m_host.getTask() == nullptr && DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    return m_host.step(words) ? kModeDebugMenu : kModeNone;
}

}  // namespace Mode
