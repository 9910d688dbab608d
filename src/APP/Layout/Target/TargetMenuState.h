// What the target-battle menus share across their screens: the one countdown of the whole menu, and the root id that
// tells how the opponent ghost was found. Main thread only.
#pragma once

class LayoutTimerObject;

namespace TargetMenuState {

inline constexpr int kCountdown = 99;  ///< Seconds of the target menus' countdown.

/// The countdown that the whole target menu shares: the target data's, while they exist. The sub-mode starts it, the
/// screens update it.
LayoutTimerObject& GetTimer();

/// Writes the root id into the target data (when it exists) and into the menus' memory.
void SetRootId(int rootId);

}  // namespace TargetMenuState
