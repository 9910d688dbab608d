// The variables through which the game brings a movie on and off the screen, and moves its cursor.
#pragma once

namespace layout {

/// Written by the game: one of the values below, or the number of another out animation.
inline constexpr const char* kSceneInOut = "get_scene_inout";
inline constexpr int kSceneReset = 0;
inline constexpr int kSceneIn = 1;
inline constexpr int kSceneOut = 2;

/// Set to 1 by the movie at the end of the animation, and cleared by it when it sees a new request.
inline constexpr const char* kSceneFlagIn = "get_scene_flag_in";
inline constexpr const char* kSceneFlagOut = "get_scene_flag_out";

inline constexpr const char* kSelection = "sel_select00";

}  // namespace layout
