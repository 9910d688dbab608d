/*
 * Keeps one HudLinks for the whole program, created at the first call, so a replaced function
 * reaches all later callers.
 */
#include "APP/Layout/Hud/Screens/HudLinks.h"

#include "APP/System/Log/Log.h"

HudLinks& GetHudLinks() {
    static HudLinks links;
    return links;
}

int HudLinks::NoCutIn(int key) {
    static bool noted = false;
    if (!noted) {
        noted = true;
        Sys::Printf(Sys::kLogWarning,
                    "HudLinks: no event scene gives race cut-ins; cut-in %d and the others show nothing\n", key);
    }
    return -1;
}
