// What the target-battle menus share across their screens and across menu runs: the one countdown of the whole menu,
// and the root id that tells how the opponent ghost was found. Main thread only.
#pragma once

class LayoutTimerObject;

namespace TargetMenuState {

inline constexpr int kCountdown = 99;  ///< Seconds of the target menus' countdown.

/// The countdown that the whole target menu shares; the sub-mode starts it, the screens update it.
LayoutTimerObject& GetTimer();

/// Writes the root id into the target data (when it exists) and into the remembered root id.
void SetRootId(int rootId);
/// The root id of the last menu run, -1 before any.
int GetRememberedRootId();
void ResetRememberedRootId();

}  // namespace TargetMenuState
