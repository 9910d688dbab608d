// The body of the main loop. It owns what lives as long as the game does, steps every device and service once a frame,
// and runs one mode at a time.
#pragma once

#include <memory>

#include "APP/Mode/Base/ModeFactory.h"

namespace Mode {

/// Every mode of the game, under its id.
ModeFactory MakeGameModes();

/// One at a time, on the main thread, while the system's services run.
class Framework {
public:
    explicit Framework(ModeId initialMode, ModeFactory modes = MakeGameModes());
    virtual ~Framework();

    /// One frame. False when the main loop is to end: a mode has named kModeExit, or an id without a class.
    bool Step();

    /// Null between two modes.
    const Base* GetMode() const;

private:
    class Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Mode
