// Builds the pages of a module from the page table: every page class gets its page from here. A class whose
// behaviour has not been written yet gets the stand-in page on its row.
#pragma once

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

/// The pages of `module`, each on its row, in the module's order of construction.
PageSet MakeModulePages(const ModuleRow& module, CLocalShared& shared);

}  // namespace tlayout
