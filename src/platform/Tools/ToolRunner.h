// The only way by which the program starts a system tool.
#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace platform {

/// A tool's path and its arguments. No shell reads them.
using ToolCommand = std::vector<std::string>;

enum class ToolOutput {
    Standard,  ///< The standard output is read; the error output goes to ours.
    Merged,    ///< Both are read.
    Quiet,     ///< The standard output is read; the error output is discarded.
    None,      ///< Both are discarded.
};

struct ToolResult {
    std::vector<std::string> lines;
    std::optional<int> exitStatus;  ///< Nothing when the tool could not be started or waited for.

    bool Succeeded() const { return exitStatus == 0; }
};

class ToolRunner {
public:
    virtual ~ToolRunner() = default;

    /// Waits for the tool to end, or until `stop` is requested; the tool then finishes by itself.
    virtual ToolResult Run(const ToolCommand& command, ToolOutput output, std::stop_token stop) = 0;

    /// Whether the tools only pretend, so that the machine does not go down after a reboot.
    virtual bool IsSimulated() const = 0;
};

/// Runs the tools as root in a cabinet build, and simulates them in any other. Nothing at run time changes that.
std::shared_ptr<ToolRunner> MakeToolRunner();

}  // namespace platform
