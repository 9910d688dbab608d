// A whole run of the program: the monitor's child, the services in their order, the main loop, and the way back down.
//
//     int main() {
//         return Sys::RunCabinet({.makeLoop = [] { return std::make_unique<GameLoop>(); }});
//     }
#pragma once

#include <functional>
#include <memory>

#include "APP/Network/Core/Parts.h"

namespace Sys {

/// Made when every service runs, and destroyed before the first one stops.
class MainLoop {
public:
    virtual ~MainLoop() = default;

    /// One frame; false ends the run.
    virtual bool Step() = 0;
};

/// What stands above the system's services. All of it is called in the game's process, after the fork.
struct CabinetParts {
    std::function<std::unique_ptr<MainLoop>()> makeLoop;
    std::function<Net::Parts()> makeNetworkParts = [] { return Net::Parts(); };
    std::function<void()> initializeMakerService = [] {};  ///< Before every other service.
    std::function<void()> finalizeMakerService = [] {};    ///< After every other.
    bool logsEveryLevel = false;  ///< The log prints information and warnings too, not only errors.
};

/// Call it before any thread exists. The run also ends when the monitor does, and when the loop throws a standard
/// exception; the answer is then the exit code 0. Any other exception ends the process at once with the code 1.
int RunCabinet(const CabinetParts& parts);

}  // namespace Sys
