// What the race screens ask of the parts of the game that are built on top of them, or beside them: the race manager,
// the event scenes' cut-ins and the effects. The start-up code fills it in
// (GetHudLinks); whatever is left as it is answers as a race without these parts would. Main thread only.
#pragma once

#include <functional>
#include <optional>

struct HudLinks {
    // The race manager, beyond its own link.
    std::function<bool()> isRaceDisplayed = [] { return true; };
    std::function<int()> getDebugCameraKind = [] { return 0; };  ///< 0 is off.

    // The current event scene's race cut-ins: twelve channels. `findCutIn` answers the channel of the first entry of
    // that key that it has shown, or -1; it marks the entry as played and sets up the channel's pictures and text.
    std::function<bool()> isAnyCutInShown = [] { return false; };
    std::function<void()> hideAllCutIns = [] {};
    std::function<int(int key)> showCutIn = [](int) { return -1; };
    std::function<void(int channel)> hideCutIn = [](int) {};

    // The effect manager's switches, kinds 0 to 11.
    std::function<void(int kind, bool on)> setEffectSwitch = [](int, bool) {};
};

HudLinks& GetHudLinks();
