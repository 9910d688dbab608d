// A program that the rig or a test has started, and that does not outlive its owner.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rig {

struct ProcessSettings {
    std::vector<std::string> command;                ///< The program, looked up in PATH, and its arguments.
    std::filesystem::path directory;                 ///< Its working directory; empty for ours.
    std::filesystem::path output;                    ///< Appended to by its standard output and error; empty for ours.
    std::map<std::string, std::string> environment;  ///< Laid over our own.
    std::function<void()> beforeExec;                ///< Runs in the child after the fork: system calls only.
};

/// The child is sent SIGTERM when the thread that started it ends, however that happens.
class Process {
public:
    static constexpr int kCouldNotStart = 127;  ///< Exit status when the program was not found.
    static constexpr int kSignalled = 128;      ///< Added to the number of the signal that ended it.

    explicit Process(const ProcessSettings& settings);
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Id() const { return m_id; }
    bool IsRunning() { return !Wait({}); }
    void Signal(int signal);

    /// The exit status, or nothing if it still runs when the time is up.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

    /// Asks it to end, kills it if it has not within `grace`, and answers the exit status.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    pid_t m_id = -1;
    std::optional<int> m_status;
};

}  // namespace rig
