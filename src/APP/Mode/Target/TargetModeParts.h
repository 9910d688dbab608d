// What the target battle's start and end sub-modes both ask of the services around them: the competition's
// resources and state, the car display, and their movies and menu texts. Main thread only.
#pragma once

#include "APP/Layout/Base/ScreenMovies.h"

class GhostCompetitionTargetResourceInterface;

namespace Mode::target {

inline constexpr int kMovieBank = 95;  ///< The sub-modes' movies and the target menus' shared ones.

/// Null while no competition manager stands.
GhostCompetitionTargetResourceInterface* Resource();
bool IsResourceLoading();
/// The latest competition's id; 0 without a competition manager.
int CompetitionId();
/// The competition's phase; none without a competition manager.
int CompetitionPhase();
bool IsCarDisplayLoading();
/// Without a car display or a menu scene no render ever comes: the screens then go on without the car's picture.
bool HasCarPictures();

/// Frees the target menus' banks 93 and 94, the menu scene's texture renders and the menu cars.
void ClearMenuScene();

/// A null text is the empty one.
void SetText(const char* name, const char* text);
/// Loads a movie into the sub-modes' bank, updated and drawn as asked.
void CreateMovie(FlashCommonInOut& movie, bool draw);
/// In, and drawn.
void ShowMovie(FlashCommonInOut& movie);

}  // namespace Mode::target
