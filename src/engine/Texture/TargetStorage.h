// The GL textures of released render targets, kept for the next target of the same format and size: making a target
// has the driver allocate and zero its memory on the calling thread, tens of megabytes for a scene's targets, which
// costs that thread several frames. A kept texture is no longer any target's; the game never sees the pool, and only
// has it emptied where a new scene begins, whose targets would find little of their shapes there.
#pragma once

#include <cstddef>

#include "platform/Gl/Gl.h"

namespace QO::Texture::TargetStorage {

/// What a kept texture can serve: a 2D texture of one level.
struct Shape {
    GLenum format = 0;  ///< A GL internal format.
    int width = 0;
    int height = 0;

    bool operator==(const Shape&) const = default;
};

/// At most this many textures and bytes are kept. The oldest make room for a new one, once no frame still to be drawn
/// uses them; else the new one is deleted as before.
inline constexpr std::size_t kMaxTextures = 64;
inline constexpr std::size_t kMaxBytes = std::size_t{96} << 20;

/// Only the calling thread may take kept textures from now on: the one that records frames, which clears what it takes
/// in the frame that it records, before anything of that frame draws with it.
void SetTakingThread();

/// A kept texture's name, now the caller's, with the parameters of a new one; 0 when none fits or the calling thread
/// may not take. It still holds old pixels, and frames recorded earlier may still draw with it. Nothing is taken inside
/// a draw bracket, whose lists run after its main list: a clear there could come before draws recorded earlier.
GLuint Take(const Shape& shape);

/// Keeps the texture instead of having the caller delete it. False, keeping nothing, when it cannot be kept.
bool Give(const Shape& shape, GLuint name);

/// Deletes the kept textures. No frame that was recorded with them may still be drawn.
void Empty();

/// Deletes the kept textures that no frame still to be drawn uses; those given in a frame not yet drawn stay.
void EmptyDrawn();

/// Forgets them without deleting, when their names are deleted anyway.
void Forget();

std::size_t KeptTextures();
std::size_t KeptBytes();

}  // namespace QO::Texture::TargetStorage
