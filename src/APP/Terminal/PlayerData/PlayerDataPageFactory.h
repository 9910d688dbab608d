// Builds the page of the player's data from its row of the page table.
#pragma once

#include <memory>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// Null for a class that is not the data check's.
std::unique_ptr<IPage> MakePlayerDataPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
