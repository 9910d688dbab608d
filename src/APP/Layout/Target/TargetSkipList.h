// The cursor of a target list whose movie owns the cursor and where crown holders that another cabinet races may be
// shown but not chosen: a move onto a locked entry slides on over it to the next free one, a move that would find
// no free entry is dropped, and decide on a locked entry is refused. Main thread only.
#pragma once

class MenuLayoutStartSelFlashBase;
class TargetGhostCarData;

namespace Sys::Device {
class GameInput;
}

class TargetSkipList {
public:
    enum class Choice { None, Decide, Back, TimeUp };

    static constexpr int kLength = 10;  ///< Entries that a list shows.

    /// Presets the movie's cursor on the first free entry, and ends any slide.
    void Prepare(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list);
    /// The interactive frame; what was chosen, once the list rests. Time-up is the shared countdown's.
    Choice Update(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list,
                  const Sys::Device::GameInput* input);

    int GetCursor() const { return m_niCursor; }  ///< From 1.
    void SetCursor(int cursor) { m_niCursor = cursor; }

private:
    int m_niCursor = 0;
    int m_niSkip = 0;  ///< A slide over locked entries: 1 down, -1 up.
};
