// How pixels reach a texture: through an unpack buffer, and on request in pieces with pauses between them.
#pragma once

#include <cstdint>

#include "engine/Texture/TextureFormat.h"
#include "platform/Gl/Gl.h"

namespace QO::Texture {

/// Sleeps are in microseconds (0: yield), sizes in bytes.
struct Pacing {
    std::uint32_t ChunkSleep = 0;
    std::uint32_t ChunkSize = 0;  ///< Of one write into the buffer; 0 writes all at once, and rules out bands.
    std::uint32_t BandSleep = 0;
    std::uint32_t BandSize = 0;  ///< Of one copy from the buffer into the texture; 0 copies whole levels.
};

/// A requested format in the terms of the GL calls.
struct Transfer {
    explicit Transfer(std::uint32_t requestedFormat);

    std::size_t LevelSize(int width, int height) const { return LevelBytes(pixelSize, isS3TC, width, height); }

    /// The rows of one band of a level; the level's height when it goes in one piece.
    int BandRows(int width, int height, const Pacing& pacing) const;

    GLenum internalFormat;
    GLenum format;
    GLenum type;
    int pixelSize;  ///< 0 when the engine cannot upload the format.
    bool isS3TC;
    bool swapsRedAndGreen = false;
};

/// The internal format of a picture's code; nothing when there is none.
std::optional<GLenum> FindPixelFormat(PixelCode code);

/// Allocates every level and face of the texture bound to `target`.
void AllocateLevels(GLenum target, const Transfer& transfer, int width, int height, int levelCount);

/// Fills them.
void UploadLevels(GLenum target, const Transfer& transfer, int width, int height, const Pixels& pixels,
                  const Pacing& pacing);

}  // namespace QO::Texture
