// The one list of the game's modes.
#include "APP/Mode/Framework/Framework.h"
#include "APP/Mode/StartUp/StartUp.h"

namespace Mode {

ModeFactory MakeGameModes() {
    ModeFactory modes;
    modes.Register<StartUp>(kModeStartUp);
    return modes;
}

}  // namespace Mode
