// The map of an opponent's ghosts by area, whose movie owns the cursor (from 1) over the areas that the content
// offers: an area whose crown holder another cabinet races cannot be chosen, a move towards only such areas is
// dropped, and the map slides on over them in the direction of the last move. Main thread only.
#pragma once

#include <array>

class MenuLayoutStartSelFlashBase;

namespace Sys::Device {
class GameInput;
}

class TargetAreaMap {
public:
    enum class Choice { None, Decide, Back, TimeUp };

    struct Frame {
        Choice choice = Choice::None;
        int direction = 0;  ///< For "sel_select00_next".
    };

    static constexpr int kAreas = 10;

    /// Takes the crown lock of the last ghost-list entry of each area.
    void ReadLocks();
    bool IsLocked(int area) const;
    /// Moves the movie's cursor from a locked area to the first free one of the content's table.
    void FixContinuePos(MenuLayoutStartSelFlashBase& movie) const;
    /// The interactive frame. Time-up is the shared countdown's; refused decisions play their tone here.
    Frame Update(MenuLayoutStartSelFlashBase& movie, const Sys::Device::GameInput* input);
    /// The last ghost-list entry of the area under the cursor, 0 when there is none.
    static int ShownEntry(const MenuLayoutStartSelFlashBase& movie);

private:
    std::array<bool, kAreas> m_locked{};
    int m_niSkip = 0;  ///< The last move: 1, -1 or 0.
};
