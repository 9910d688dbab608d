/*
 * Steers a list whose cursor position lives in the movie: each frame reads get_cur_pos back and
 * requests moves through sel_select00_next. Prepare must run first, as it presets those variables.
 * A direction key that meets a locked neighbour starts a slide in m_niSkip, which later frames
 * carry on until the next entry is free. Choices are reported only in a frame without scrolling,
 * slide or cursor change.
 */
#include "APP/Layout/Target/TargetSkipList.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Target/TargetRecords.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/Layout/Target/TargetScreenParts.h"
#include "APP/System/Log/Log.h"

namespace {

using Sys::Device::GameInput;

constexpr int kNoSkip = 0;
constexpr int kSkipDelay = 300;  ///< Frames, for the list movie's slide.

bool IsLocked(const TargetGhost_Car_data* entry) {
    return entry != nullptr && entry->crownLocked;
}

// A missing entry is neither locked nor free, so both helpers return false for it.
bool IsFree(const TargetGhostCarData& list, int index) {
    const TargetGhost_Car_data* entry = list.GetItem(index);
    return entry != nullptr && !entry->crownLocked;
}

}  // namespace

void TargetSkipList::Prepare(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list) {
    menu::SetInt(movie, "default_cur_pos", 1);
    menu::SetInt(movie, "get_cur_pos", 1);
    menu::SetInt(movie, "items_max", kLength);
    menu::SetInt(movie, "sel_select00_next", 0);
    menu::SetInt(movie, "skip_select00", 0);
    menu::SetInt(movie, "skip_delay00", kSkipDelay);
    // Movie positions count from 1 and list indices from 0: if entries 0 and 1 are locked, the
    // cursor starts at 3. With no free entry it stays at 1.
    for (int index = 0; index < kLength; ++index) {
        if (IsFree(list, index)) {
            menu::SetInt(movie, "default_cur_pos", index + 1);
            menu::SetInt(movie, "get_cur_pos", index + 1);
            break;
        }
    }
    m_niSkip = kNoSkip;
}

TargetSkipList::Choice TargetSkipList::Update(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list,
                                              const GameInput* input) {
    // Taken before the slide can end below, so the frame that ends it still counts as sliding and
    // returns None.
    const int slide = m_niSkip;
    auto [direction, decide, back] = target_screen::ReadMenuKeys(input);
    if (!menu::HasContent(movie)) {
        return Choice::None;
    }
    const bool scrolling = menu::GetInt(movie, "get_scene_scroll") == 1;
    if (scrolling) {
        direction = 0;
        decide = false;
        back = false;
    }
    const int before = m_niCursor;
    m_niCursor = menu::GetInt(movie, "get_cur_pos");
    const int index = m_niCursor - 1;
    // Prepare does not touch m_niCursor, so the first frame counts as a move, with its tone,
    // unless SetCursor has already given the movie's position.
    const bool changed = m_niCursor != before;
    if (changed) {
        target_screen::PlayMove(movie);
        movie.CleanFontCache();
    }

    if (IsLocked(list.GetItem(index))) {
        if (decide) {
            movie.PlaySE(target_screen::kToneRefused);
            decide = false;
        }
        // The slide ends one step early, with the last move already requested. With 3 and 4 locked
        // and 5 free, a move down from index 2 starts it, index 3 carries it on, and index 4
        // requests the step to 5 and clears m_niSkip.
        if (m_niSkip == 1) {
            menu::SetInt(movie, "sel_select00_next", 1);
            if (IsFree(list, index + 1)) {
                m_niSkip = kNoSkip;
            }
        } else if (m_niSkip == -1) {
            menu::SetInt(movie, "sel_select00_next", -1);
            if (IsFree(list, index - 1)) {
                m_niSkip = kNoSkip;
            }
        }
        if (m_niSkip != kNoSkip) {
            return Choice::None;
        }
    } else {
        m_niSkip = kNoSkip;
    }

    if (direction != 0) {
        const int neighbour = index + direction;
        const bool neighbourLocked = IsLocked(list.GetItem(neighbour));
        bool freeBeyond = false;
        // The search starts behind the neighbour, so that a slide begins only if it has somewhere
        // to stop.
        for (int beyond = neighbour + direction; beyond >= 0 && beyond < kLength; beyond += direction) {
            if (IsFree(list, beyond)) {
                freeBeyond = true;
                break;
            }
        }
        if (neighbourLocked) {
            Sys::Printf(Sys::kLogInfo, direction > 0 ? "==cus == 1== %d %d \n" : "==cus == -1== %d %d \n", 1,
                        freeBeyond ? 1 : 0);
            if (freeBeyond) {
                m_niSkip = direction;
                menu::SetInt(movie, "sel_select00_next", direction);
            }
        } else {
            // A neighbour beyond the list's end is not locked either, so that step is passed to
            // the movie as well.
            menu::SetInt(movie, "sel_select00_next", direction);
        }
    }

    if (scrolling || slide != kNoSkip || changed) {
        return Choice::None;
    }
    if (decide) {
        return Choice::Decide;
    }
    if (back) {
        return Choice::Back;
    }
    // Reached only without decide or back, so a key in the last frame wins over time-up.
    return TargetMenuState::GetTimer().IsTimeUp() ? Choice::TimeUp : Choice::None;
}
