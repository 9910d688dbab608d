// The tools of a machine that is not a cabinet: nothing is started, and nothing changes.
#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "platform/Tools/ToolRunner.h"

namespace platform {

/// Answers as the real tools do when all is well. The cable check tells the interface's true state, and the package
/// check fails, since no signature has been looked at, unless the site setting simulated.package_check is "good".
/// Any thread.
class SimulatedRunner final : public ToolRunner {
public:
    ToolResult Run(const ToolCommand& command, ToolOutput output, std::stop_token stop) override;
    bool IsSimulated() const override { return true; }

    /// From now on the tool at this path gives this result.
    void SetResult(const std::string& tool, ToolResult result);

    /// The latest commands, oldest first.
    std::vector<ToolCommand> GetCommands() const;

private:
    static constexpr size_t kRememberedCommands = 256;

    mutable std::mutex m_mutex;
    std::map<std::string, ToolResult> m_results;
    std::deque<ToolCommand> m_commands;
};

}  // namespace platform
