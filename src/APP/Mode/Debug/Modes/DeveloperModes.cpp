#include "APP/Mode/Debug/Modes/DeveloperModes.h"

#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Framework/Framework.h"
#include "APP/Mode/Framework/MakerService.h"
#include "APP/Mode/StartUp/StartUp.h"

namespace Mode {

ModeFactory MakeDeveloperModes() {
    ModeFactory modes = MakeGameModes();
    modes.Register(kModeStartUp, [] { return std::make_shared<StartUp>(MakeVantuUpdateClient(), kModeDebugMenu); });
    // The menu asks a copy taken once every other mode is in.
    const auto known = std::make_shared<const ModeFactory>(modes);
    modes.Register(kModeDebugMenu,
                   [known] { return std::make_shared<DebugMenu>([known](ModeId id) { return known->Has(id); }); });
    return modes;
}

}  // namespace Mode
