// Writes a target list into a menu movie: nine rows around the movie's cursor ("get_cur_pos", from 1), row 4 being
// the entry under it. Rows before the list's start and after its end keep what they showed. Main thread only.
#pragma once

#include <span>

class MenuLayoutStartSelFlashBase;
class TargetGhostCarData;

namespace Mode {
class MenuCarUtilEx;
}

/// The row texts and the crown, revenge, own-car, locked, stronger, course, class and team variables.
void FillListWindow(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list, int limit);
/// A challenge's list; abroad its shops and regions are those of the prefecture `prefecture`.
void FillChallengeListWindow(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list, int prefecture,
                             int limit);
/// The makers' logos of the rows.
void FillLogoWindow(MenuLayoutStartSelFlashBase& movie, const TargetGhostCarData& list);
/// The rendered cars of the rows.
void FillCarImageWindow(MenuLayoutStartSelFlashBase& movie, std::span<const Mode::MenuCarUtilEx* const> cars,
                        int count);
/// The ghost list's entries on the movie's map slots, with their crowns.
void FillAreaMap(MenuLayoutStartSelFlashBase& movie);
