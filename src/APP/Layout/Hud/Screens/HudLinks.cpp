#include "APP/Layout/Hud/Screens/HudLinks.h"

HudLinks& GetHudLinks() {
    static HudLinks links;
    return links;
}
