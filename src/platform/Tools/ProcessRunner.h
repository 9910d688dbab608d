// Runs tools as child processes, in the C locale so that their texts can be parsed.
#pragma once

#include "platform/Tools/ToolRunner.h"

namespace platform {

class ProcessRunner final : public ToolRunner {
public:
    /// `launcher` goes in front of every command; it may be empty.
    explicit ProcessRunner(ToolCommand launcher) : m_launcher(std::move(launcher)) {}

    ToolResult Run(const ToolCommand& command, ToolOutput output, std::stop_token stop) override;
    bool IsSimulated() const override { return false; }

private:
    ToolCommand m_launcher;
};

}  // namespace platform
