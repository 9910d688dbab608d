#include "APP/Terminal/PlayerData/PlayerDataPageFactory.h"

#include "APP/Terminal/PlayerData/PlayerDataPages.h"

namespace tlayout {

std::unique_ptr<IPage> MakePlayerDataPage(const PageClassRow& row, CLocalShared& shared) {
    if (row.name == "CC081_main") {
        return std::make_unique<CC081_main>(row, shared);
    }
    return nullptr;
}

}  // namespace tlayout
