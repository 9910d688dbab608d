// What the menu screens ask of the parts that are built on top of them: the attract information and the story's
// working record. The start-up code fills these in; whatever is left as it is answers as a lone cabinet without a
// story award would, and says so once in the log. Main thread only.
#pragma once

#include <functional>

struct MenuScreenLinks {
    static MenuScreenLinks& Get();

    /// Drive cabinets of the shop that are linked (kind 0) or in the event mode (kind 1), this one included.
    std::function<int(int kind)> getLinkedCabinetCount;
    /// The state of a drive cabinet's seat, 0 to 4, as the terminal's title shows it.
    std::function<int(int cabinet)> getSeatStatus;
    /// Which of the four story-completion pieces of music is being awarded, 0 to 3, or -1.
    std::function<int()> getFinalClearAward;
};

namespace menu {

// Through the links, or their stand-ins.
int GetLinkedCabinetCount(int kind);
int GetSeatStatus(int cabinet);
int GetFinalClearAward();

}  // namespace menu
