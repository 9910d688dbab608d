// The host of the terminal's debug tasks: a list of the twelve tasks, walked with pad 0, that starts the one under the
// cursor on decide, steps and draws it once a frame and ends it when it is done. Its owner makes it active, calls
// update and draw once a frame, and leaves when update answers true (key 0x0100 with 0x1000 held, on the list).
// Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Mode/Debug/TerminalTasks/Selector.h"
#include "APP/Mode/Debug/TerminalTasks/Task.h"

namespace tlayout::debug {

/// The tasks that the host lists, in its order.
const std::array<const TaskLauncherInterface*, 12>& taskLaunchers();

class TaskHost {
public:
    TaskHost();
    /// A running task is termed and deleted.
    ~TaskHost();

    void setActive(int active) { m_niActive = active; }
    int isActive() const { return m_niActive; }

    /// Reads pad 0 and runs one frame: true asks the owner to leave.
    bool update() { return step(m_input.Read()); }
    bool step(const PadWords& words);
    void draw();
    /// Empties the list and ends a running task.
    void term();

    const Selector& getList() const { return m_list; }
    Base* getTask() const { return m_pTask.get(); }

private:
    void endTask();

    std::unique_ptr<Base> m_pTask;
    Selector m_list;
    Mode::DeveloperInput m_input;
    int m_niActive = 0;
};

}  // namespace tlayout::debug
