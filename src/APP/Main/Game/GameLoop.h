// The game as the process entry runs it. Every executable that is a cabinet begins here.
#pragma once

#include "APP/Main/Entry/Cabinet.h"
#include "APP/Mode/Framework/Framework.h"

namespace Sys {

class GameLoop : public MainLoop {
public:
    explicit GameLoop(Mode::ModeFactory modes = Mode::MakeGameModes())
        : m_framework(Mode::kModeStartUp, std::move(modes)) {}

    bool Step() override { return m_framework.Step(); }

protected:
    const Mode::Framework& GetFramework() const { return m_framework; }

private:
    Mode::Framework m_framework;
};

/// For RunCabinet: a GameLoop, and the network with its relay, downloader and log.
CabinetParts MakeGameParts();

}  // namespace Sys
