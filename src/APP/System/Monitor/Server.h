// The monitor: runs in a child of the game, carries out its commands with the system's tools, and ends with it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Tools/ToolRunner.h"

namespace Sys::Monitor {

/// Sends SIGTERM to the own process.
void Terminate();

struct ServerSettings {
    std::shared_ptr<platform::ToolRunner> runner = platform::MakeToolRunner();
    std::filesystem::path bootSettingsFile = "/etc/default/rcS";  ///< Says whether the hardware clock keeps UTC.
    std::function<void()> terminate = Terminate;  ///< When the game is gone, the queue fails, or a reboot is simulated.
};

/// A handle to the one server of the process; the settings of the first handle hold. See Queues.h for its use.
class Server {
public:
    explicit Server(const ServerSettings& settings = {});

    /// Registers the package key, stops the system's NTP service and begins to serve, on threads of its own.
    bool Start();

    /// Does not wait for a tool that is still running. Removes the names of the queues.
    void Stop();

    bool IsStopped() const;

private:
    class Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Monitor
