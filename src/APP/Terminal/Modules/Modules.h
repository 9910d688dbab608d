// The fifteen modules of the terminal, each with its pages and its rows, in the order in which the controller builds
// them. A module whose rows are not written yet holds its pages and leaves to the card exit when it is entered.
#pragma once

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

ModuleSet MakeTerminalModules(CLocalShared& shared);

}  // namespace tlayout
