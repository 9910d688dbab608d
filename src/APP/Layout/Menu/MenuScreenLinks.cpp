/*
 * Holds the one set of links, built on first use, and answers -1 while no award function is set.
 */
#include "APP/Layout/Menu/MenuScreenLinks.h"

#include "APP/System/Log/Log.h"

MenuScreenLinks& MenuScreenLinks::Get() {
    static MenuScreenLinks links;
    return links;
}

namespace menu {

int GetFinalClearAward() {
    static bool said = false;
    const auto& link = MenuScreenLinks::Get().getFinalClearAward;
    if (!link) {
        // The flag outlives the call, so asking every frame logs one line.
        if (!said) {
            said = true;
            Sys::Printf(Sys::kLogInfo, "MenuScreenLinks: no story record in this build, so no music is awarded\n");
        }
        return -1;
    }
    return link();
}

}  // namespace menu
