// The colour and depth buffers that can be drawn into: the window's, and those of render textures. They are plain
// values, so that a queued command can carry its own copy.
#pragma once

#include <cstdint>

namespace QO {

/// One face of a cube map, in OpenGL's order.
enum class CubeFace : std::uint8_t { NoCube, PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

/// GL names are 0 where there is no such object; the window has none at all.
struct TargetBuffer {
    static constexpr std::uint32_t kPrivate = 0xFFFFFFFF;

    std::uint32_t format = 0;        ///< GL internal format.
    std::uint32_t index = kPrivate;  ///< The global index under which it is a texture, if it is.
    int width = 0;
    int height = 0;
    std::uint32_t multisample = 0;  ///< One of the sample flags of qoTargetFlag, or 0.
    std::uint32_t framebuffer = 0;  ///< The one that is drawn into.
    std::uint32_t texture = 0;
    std::uint32_t renderbuffer = 0;  ///< Holds the samples of a multisampled buffer.
};

struct ColourBuffer : TargetBuffer {
    std::uint32_t resolveFramebuffer = 0;  ///< Of a multisampled buffer: the texture is attached to this one.
    std::uint32_t attachment = 0;          ///< 0 to 5.
    bool mipmapped = false;
    bool secondSourceAlpha = false;        ///< Blends take their source alpha from the program's second output.
    bool windowRows = false;               ///< Kept in the window's byte and row order (qoTargetWindowRows).
    CubeFace cubeFace = CubeFace::NoCube;  ///< The face being drawn.
};

struct DepthBuffer : TargetBuffer {
    bool reversed = false;  ///< Nearer is greater.
};

}  // namespace QO
