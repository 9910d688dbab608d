// The one place that knows how texts get into the glyph cache's texture.
#pragma once

namespace Sys::Flash {

/// Has the renderer call `print` in this frame, in the scene that draws into the cache's texture; from inside that
/// scene, at its end. Without such a scene, and in a frame that skips it, nothing is called.
void RunInTextPass(void (*print)());

}  // namespace Sys::Flash
