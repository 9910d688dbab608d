// An X server of our own, with the cabinet's screen and nobody in front of it.
#pragma once

#include <optional>
#include <string>

#include "rig/Host/Process.h"

namespace rig {

class VirtualDisplay {
public:
    /// Returns once the server accepts clients; throws when it cannot be started.
    VirtualDisplay();

    /// The value for DISPLAY.
    const std::string& Name() const { return m_name; }

private:
    std::optional<Process> m_server;
    std::string m_name;
};

}  // namespace rig
