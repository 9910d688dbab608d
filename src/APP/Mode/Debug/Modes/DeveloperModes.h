// The modes of the developer program: the game's, with the start-up leading into the debug menu and the developer
// tools under their ids. A cabinet's program has none of them.
#pragma once

#include "APP/Mode/Base/ModeFactory.h"

namespace Mode {

ModeFactory MakeDeveloperModes();

}  // namespace Mode
