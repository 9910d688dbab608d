// What the menu screens ask of the parts that are built on top of them: the story's working record. The start-up code
// fills it in; left as it is, it answers as a play without a story award would, and says so once in the log. Main
// thread only.
#pragma once

#include <functional>

struct MenuScreenLinks {
    static MenuScreenLinks& Get();

    /// Which of the four story-completion pieces of music is being awarded, 0 to 3, or -1.
    std::function<int()> getFinalClearAward;
};

namespace menu {

/// Through the link, or its stand-in.
int GetFinalClearAward();

}  // namespace menu
