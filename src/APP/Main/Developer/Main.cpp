// The developer program: a cabinet whose start-up leads into the debug menu instead of the warning.
#include "APP/Main/Game/GameLoop.h"
#include "APP/Mode/Debug/Modes/DeveloperModes.h"

int main() {
    Sys::CabinetParts parts = Sys::MakeGameParts();
    parts.makeLoop = [] { return std::make_unique<Sys::GameLoop>(Mode::MakeDeveloperModes()); };
    // The tools report in the log at the levels that they choose, most of them as information.
    parts.logsEveryLevel = true;
    return Sys::RunCabinet(std::move(parts));
}
