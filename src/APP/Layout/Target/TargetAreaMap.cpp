/*
 * Turns the keys and the state of the area movie into one move and one choice a frame, passing
 * over locked areas. ReadLocks has to run first, because FixContinuePos and the search for free
 * areas in Update read the locks it gathers, whereas a decision is refused by the movie's own
 * marks. The movie counts positions and areas from 1, while the content's table and the records
 * count from 0, hence the shifts by one.
 */
#include "APP/Layout/Target/TargetAreaMap.h"

#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/Layout/Target/TargetScreenParts.h"

namespace {

/// The movie's marks of the areas that cannot be chosen, by area id 1 to 10.
constexpr const char* kLockMarks[TargetAreaMap::kAreas] = {
    "nonsel_select01", "nonsel_select02", "nonsel_select03", "nonsel_select04", "nonsel_select05",
    "nonsel_select06", "nonsel_select07", "nonsel_select08", "nonsel_select09", "nonsel_select10",
};

using Sys::Device::GameInput;

const TargetGhostCarData* GhostList() {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    return accessor != nullptr ? accessor->GetGhostList() : nullptr;
}

}  // namespace

void TargetAreaMap::ReadLocks() {
    m_locked.fill(false);
    const TargetGhostCarData* ghosts = GhostList();
    for (int index = 0; ghosts != nullptr && index < ghosts->GetEntryCount(); ++index) {
        const TargetGhost_Car_data* entry = ghosts->GetItem(index);
        if (entry->area >= 0 && entry->area < kAreas) {
            // Plain assignment, so a later entry overrides an earlier one: locks of true, then
            // false for area 3 leave it free.
            m_locked[static_cast<size_t>(entry->area)] = entry->crownLocked;
        }
    }
}

// An area outside 0 to 9 counts as free.
bool TargetAreaMap::IsLocked(int area) const {
    return area >= 0 && area < kAreas && m_locked[static_cast<size_t>(area)];
}

void TargetAreaMap::FixContinuePos(MenuLayoutStartSelFlashBase& movie) const {
    const int position = menu::GetInt(movie, "get_cur_pos");
    if (position <= 0 || !IsLocked(GetAvailableAreaID(position - 1))) {
        return;
    }
    // With every offered area locked the loop ends without a change and the cursor stays where it
    // is.
    for (int index = 0; index < GetAvailableAreaCount(); ++index) {
        if (!IsLocked(GetAvailableAreaID(index))) {
            menu::SetInt(movie, "continue_cur_pos", index + 1);
            movie.Update();
            return;
        }
    }
}

TargetAreaMap::Frame TargetAreaMap::Update(MenuLayoutStartSelFlashBase& movie, const GameInput* input) {
    const int position = menu::GetInt(movie, "get_cur_pos");
    // Both ends are included, and a range whose end lies before its start has no free area. At
    // position 3 of 5 (index 2), a move back tests indexes 0 to 1 and a move on tests 3 to 4; at
    // position 1 the range back is 0 to -1, so the move is dropped.
    const auto anyFree = [this](int first, int last) {
        for (int index = first; index <= last; ++index) {
            if (!IsLocked(GetAvailableAreaID(index))) {
                return true;
            }
        }
        return false;
    };
    Frame frame;
    auto [direction, decide, back] = target_screen::ReadMenuKeys(input);
    // A move is dropped when no free area lies that way.
    if (direction < 0) {
        frame.direction = anyFree(0, position - 2) ? -1 : 0;
    } else if (direction > 0) {
        frame.direction = anyFree(position, GetAvailableAreaCount() - 1) ? 1 : 0;
    }
    const bool scrolling = menu::GetInt(movie, "get_scene_scroll") == 1;
    // Keys are ignored during a scroll, but time-up can still be reported below.
    if (scrolling) {
        frame.direction = 0;
        decide = false;
        back = false;
    } else if (frame.direction != 0) {
        m_niSkip = frame.direction;
    }
    const int shown = menu::GetInt(movie, "displayed_area_id04");
    if (shown >= 1 && shown <= kAreas && menu::GetInt(movie, kLockMarks[shown - 1]) == 1) {
        if (decide) {
            movie.PlaySE(target_screen::kToneRefused);
            decide = false;
        }
        // Once the map rests on a locked area, the remembered move is given again each frame until
        // a free one is shown. A dropped move leaves the memory as it was, so it cannot turn the
        // slide round.
        if (!scrolling) {
            frame.direction = m_niSkip;
        }
    }
    if (decide) {
        frame.choice = Choice::Decide;
    } else if (back) {
        frame.choice = Choice::Back;
    } else if (TargetMenuState::GetTimer().IsTimeUp()) {
        frame.choice = Choice::TimeUp;
    }
    return frame;
}

// An answer of 0 can also mean that the first entry matched, so it does not prove that the area
// has no ghost.
int TargetAreaMap::ShownEntry(const MenuLayoutStartSelFlashBase& movie) {
    const int shown = menu::GetInt(movie, "displayed_area_id04");
    const TargetGhostCarData* ghosts = GhostList();
    int chosen = 0;
    for (int index = 0; ghosts != nullptr && index < ghosts->GetEntryCount(); ++index) {
        if (ghosts->GetItem(index)->area == shown - 1) {
            chosen = index;
        }
    }
    return chosen;
}
