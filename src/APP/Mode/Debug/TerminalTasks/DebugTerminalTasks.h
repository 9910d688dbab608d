// The developer program's way to the terminal's debug tasks: it owns their host, makes it active, runs it once a
// frame and goes back to the debug menu when the host is left, or with the exit chord while no task runs. Main thread
// only.
#pragma once

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Mode/Debug/TerminalTasks/TaskHost.h"

namespace Mode {

class DebugTerminalTasks final : public DeveloperMode {
public:
    /// An id of its own: no other mode has it.
    static constexpr ModeId kId = static_cast<ModeId>(71);

    DebugTerminalTasks();

    void init() override;
    void term() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    tlayout::debug::TaskHost& GetHost() { return m_host; }

private:
    tlayout::debug::TaskHost m_host;
};

}  // namespace Mode
