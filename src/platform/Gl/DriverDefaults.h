// The software rasteriser's own settings that the engine chooses for it, each left to the operator who sets it.
#pragma once

namespace platform::Gl {

/// Names the rasteriser's shortcuts in its texture reads. It reads the variable once, as it starts: when the first
/// window or context is made.
inline constexpr const char* kShortcutsVariable = "GALLIVM_PERF";

/// Blends two mip levels only where a pixel lies near the middle between them, and reads the nearer one alone
/// elsewhere: half the second reads of a trilinear filter, for a picture that looks the same.
inline constexpr const char* kShortcuts = "brilinear";

/// Gives each variable above the engine's value where the environment has none; a value that is there, even an
/// empty one, stands. Before the first connection to the display, while the process has one thread.
void ApplyDriverDefaults();

}  // namespace platform::Gl
