// Queues sprites into the renderer's scenes. Main thread only.
#pragma once

#include "engine/Draw/Primitives.h"

namespace Sys::Util {

struct SpriteParam : qoSprite {
    SpriteParam() { Init(); }

    /// A white square of 128 pixels in the top left corner, without a texture.
    void Init();
};

/// Queues a copy.
void SysSpriteDraw(const qoSprite& sprite, int scene);

/// Covers the display with a texture. A render texture must be flipped to appear upright; one that keeps the window's
/// rows is upright already, and is turned over where it would be flipped.
void SysTextureDrawScreen(std::uint32_t texture, int scene, bool flip, bool blend);

/// Whether the render texture keeps the window's rows, from the top down (qoTargetWindowRows).
bool IsInWindowRows(std::uint32_t texture);

}  // namespace Sys::Util
