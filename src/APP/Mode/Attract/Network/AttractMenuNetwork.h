// Keeps deciding, while nobody plays, whether the cabinet is online. A terminal pings the game server; a drive cabinet
// follows the terminal's heart beat. Main thread only.
#pragma once

#include <memory>

#include "common/Clock.h"

namespace Mode {

/// A handle to the one state, which lives while any handle does. The framework holds one for the whole run.
class AttractMenuNetwork {
public:
    /// The clock of the first handle holds.
    explicit AttractMenuNetwork(const common::Clock& clock = common::Clock::System());
    virtual ~AttractMenuNetwork();

    /// Once a frame, from the modes that run between plays.
    void Step();

    /// Begins a fresh check, also after a failure. False, and nothing changes, while one is under way.
    bool Restart();

private:
    class impl;
    std::shared_ptr<impl> m_pImpl;
};

}  // namespace Mode
