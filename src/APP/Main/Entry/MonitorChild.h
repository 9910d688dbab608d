// The game's hold on the process in which the monitor runs.
#pragma once

#include <sys/types.h>

#include "APP/System/Monitor/Queues.h"

namespace Sys {

class MonitorChild {
public:
    /// Forks, so no thread may exist yet. Returns in the game only; throws std::system_error when there is no child.
    MonitorChild();

    /// Ends the child, unless it has ended by itself, and waits for it.
    ~MonitorChild();

    MonitorChild(const MonitorChild&) = delete;
    MonitorChild& operator=(const MonitorChild&) = delete;

    /// Does not wait.
    bool HasExited();

private:
    static constexpr pid_t kReaped = -1;

    Monitor::Queues m_queues;
    pid_t m_pid = kReaped;
};

}  // namespace Sys
