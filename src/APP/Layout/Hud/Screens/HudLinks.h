// What the race screens ask of the parts of the game that are built on top of them, or beside them: the developers'
// free camera and the event scenes' cut-ins. The start-up code fills it in (GetHudLinks); whatever is left as
// it is answers as a race without these parts would. Main thread only.
#pragma once

#include <functional>

struct HudLinks {
    static int NoCutIn(int key);

    // The developers' free camera: 0 while it is off.
    std::function<int()> getDebugCameraKind = [] { return 0; };

    // The current event scene's race cut-ins: twelve channels. `showCutIn` answers the channel of the first entry of
    // that key that it has shown, or -1; it marks the entry as played and sets up the channel's pictures and text.
    std::function<bool()> isAnyCutInShown = [] { return false; };
    std::function<void()> hideAllCutIns = [] {};
    std::function<int(int key)> showCutIn = NoCutIn;  ///< Until installed: logs once that there are none.
    std::function<void(int channel)> hideCutIn = [](int) {};
};

HudLinks& GetHudLinks();
