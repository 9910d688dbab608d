/*
 * Copies list data into numbered movie variables, images and text slots. The window fillers share
 * ForRows, which turns the movie's cursor into list indices and skips rows outside the list; each
 * filler passes it the work for one row. FillAreaMap works the other way round: it reads which
 * areas the movie shows and looks up their entries. The fillers keep no state, so they have to run
 * again whenever the cursor or the list changes.
 */
#include "APP/Layout/Target/TargetWindows.h"

#include <algorithm>
#include <string>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

// Equal to the text slot count, so that row r and text slot r belong together.
constexpr int kRows = TargetText::kSlotCount;
constexpr int kCursorRow = 4;  ///< The row of the entry under the cursor.
constexpr int kMapSlots = TargetText::kSlotCount;
constexpr int kCrowns = 10;
constexpr int kLogoSelector = 0;
constexpr int kLogoRange = 2;

// Two digits, zero-padded: "crown_select" and 4 give "crown_select04".
std::string Numbered(const char* stem, int number) {
    return common::FormatMessageText("%s%02d", {stem, number});
}

void Set(MenuLayoutStartSelFlashBase& movie, const std::string& name, int value) {
    movie.SetVariable(name.c_str(), ostrel::Value(value));
}

/// Calls `row` (row, index) for each row whose entry exists; a cursor beyond the list writes fewer rows.
template <typename Row>
void ForRows(MenuLayoutStartSelFlashBase& movie, int count, Row row) {
    // With the cursor at 3 the index is r - 2: rows 0 and 1 are skipped, row 2 shows entry 0 and
    // row 4 shows entry 2, the one under the cursor.
    const int cursor = movie.GetInt("get_cur_pos");
    for (int r = 0; r < kRows; ++r) {
        const int index = cursor - (kCursorRow + 1) + r;
        if (index >= 0 && index < count) {
            row(r, index);
        }
    }
}

// For a challenge, the crown, revenge, own-car and locked variables are not written at all, so
// they keep their earlier values. The class stems end in an underscore because they already hold a
// number: "class_select00_04".
void SetRowFamilies(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list, int r, int index,
                    bool challenge) {
    if (!challenge) {
        Set(movie, Numbered("crown_select", r), list.GetCrown(index));
        Set(movie, Numbered("revenge_select", r), list.GetFriendRevengeLevel(index));
        Set(movie, Numbered("yg_txt_select", r), list.IsOwnCar(index) ? 1 : 0);
        Set(movie, Numbered("nonsel_select", r), list.IsCrownLocked(index) ? 1 : 0);
    }
    Set(movie, Numbered("enemy_select", r), list.IsStrongerThanPlayer(index) ? 1 : 0);
    Set(movie, Numbered("course_icon_select", r), list.GetArea(index));
    Set(movie, Numbered("class_select00_", r), list.GetClassGroup(index));
    Set(movie, Numbered("class_select01_", r), list.GetClassIndex(index));
    Set(movie, Numbered("team_select", r), list.HasTeam(index) ? 1 : 0);
}

}  // namespace

void FillListWindow(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list, int limit) {
    // The limit cuts both items_max and the rows, so the movie's cursor range and the rows filled
    // agree. An empty list sets items_max to 0 and writes no row.
    const int count = std::min(list.GetEntryCount(), limit);
    movie.SetVariable("items_max", ostrel::Value(count));
    ForRows(movie, count, [&](int r, int index) {
        TargetText::SetSlotTexts(list, r, index);
        SetRowFamilies(movie, list, r, index, false);
    });
}

void FillChallengeListWindow(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list, int prefecture,
                             int limit) {
    const int count = std::min(list.GetEntryCount(), limit);
    // Only outside the Japanese locale is the prefecture handed on to the slot texts; otherwise it
    // goes unused.
    const bool abroad = Sys::VersionInfo::GetInstance().GetLocale() != Sys::VersionInfo::KIND_JP;
    movie.SetVariable("items_max", ostrel::Value(count));
    ForRows(movie, count, [&](int r, int index) {
        if (abroad) {
            TargetText::SetSlotTexts(list, r, index, prefecture);
        } else {
            TargetText::SetSlotTexts(list, r, index);
        }
        SetRowFamilies(movie, list, r, index, true);
    });
}

void FillLogoWindow(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list) {
    const CarDispManager* cars = CarDispManager::GetInstance();
    if (!cars) {
        return;
    }
    // No limit is taken here, so rows are filled up to the full entry count. The dereference below
    // relies on ForRows keeping the index within that count.
    ForRows(movie, list.GetEntryCount(), [&](int r, int index) {
        const TargetGhost_Car_data& entry = *list.GetItem(index);
        const int logo = cars->GetCarLogoTex(entry.GetVisualModel(), static_cast<int>(entry.car.default_color()),
                                             kLogoSelector, kLogoRange);
        // A negative result means no logo, and the row then keeps its previous image.
        if (logo >= 0) {
            movie.SetImage(Numbered("cmn_car_logo_l", r) + ".tga", static_cast<std::uint32_t>(logo));
        }
    });
}

void FillCarImageWindow(MenuLayoutStartSelFlashBase& movie, std::span<const Mode::MenuCarUtilEx* const> cars,
                        int count) {
    movie.SetVariable("items_max", ostrel::Value(count));
    // items_max announces the full count, but rows stop at the cars given: with count 10 and 6
    // cars, only entries 0 to 5 are looked up.
    const int usable = std::min(count, static_cast<int>(cars.size()));
    ForRows(movie, usable, [&](int r, int index) {
        const Mode::MenuCarUtilEx* car = cars[static_cast<size_t>(index)];
        // A null car and a car without a render both become -1, and their row's image is left as
        // it was.
        const int renderId = car ? car->GetTextureRenderID() : -1;
        const TextureRender* render = renderId != -1 ? Game::MenuManager::GetTextureRender(renderId) : nullptr;
        if (render) {
            movie.SetImage(Numbered("cmn_car_dummy03_", r) + ".tga", render->GetTexture());
        }
    });
}

// Without the target data or its ghost list nothing is written, and the map keeps what it showed.
void FillAreaMap(MenuLayoutStartSelFlashBase& movie) {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const TargetGhostList* list = accessor ? accessor->GetGhostList() : nullptr;
    if (!list) {
        return;
    }
    if (const TargetGhost_Car_data* first = list->GetItem(0)) {
        movie.SetVariable("logo_select00", ostrel::Value(CarDispManager::GetCarLogoTexDefault(
                                               first->GetVisualModel(), static_cast<int>(first->car.default_color()))));
    }
    std::array<int, kMapSlots> entries{};  // Entry index of each map slot, -1 for none.
    for (int k = 0; k < kMapSlots; ++k) {
        const int shown = movie.GetInt(Numbered("displayed_area_id", k).c_str());
        entries[static_cast<size_t>(k)] = -1;
        for (int i = 0; i < list->GetEntryCount(); ++i) {
            // The movie's ids are one above the list's areas: area 12 matches a shown id of 13. If
            // several entries share an area, the last one wins, as the search does not stop at the
            // first.
            if (list->GetItem(i)->area + 1 == shown) {
                entries[static_cast<size_t>(k)] = i;
            }
        }
    }
    // Cleared first because the loop below only ever sets these to 1; a crown that has left the
    // map would otherwise stay lit.
    for (const char* stem : {"crown_select", "nonsel_select"}) {
        for (int c = 1; c <= kCrowns; ++c) {
            Set(movie, Numbered(stem, c), 0);
        }
    }
    for (const int index : entries) {
        const int crown = list->GetCrown(index);  // 0 for no entry.
        if (crown < 1 || crown > kCrowns) {
            continue;
        }
        // The variable is numbered by the crown, 1 to 10, and not by the map slot: crown 3 in slot
        // 7 lights "crown_select03".
        Set(movie, Numbered("crown_select", crown), 1);
        if (list->IsCrownLocked(index)) {
            Set(movie, Numbered("nonsel_select", crown), 1);
        }
    }
    // Slots without an entry are passed on as -1, so positions in the array still match the map's
    // slots.
    TargetText::SetRankingTexts(*list, entries);
}
