/*
 * Looks up a page class by name in a small table and builds it; a new page class needs its own row
 * there.
 */
#include "APP/Terminal/PlayerData/PlayerDataPageFactory.h"

#include "APP/Terminal/Framework/PageMaker.h"
#include "APP/Terminal/PlayerData/PlayerDataPages.h"

namespace tlayout {
namespace {

constexpr PageMaker kPlayerDataPages[] = {
    {"CC081_main", &MakePage<CC081_main>},
};

}  // namespace

std::unique_ptr<IPage> MakePlayerDataPage(const PageClassRow& row, CLocalShared& shared) {
    return MakeNamedPage(kPlayerDataPages, row, shared);
}

}  // namespace tlayout
