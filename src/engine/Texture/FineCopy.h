// A finer copy of a small picture, which a nearest read takes in place of a linear read of the picture.
//
// The software driver pays about four times as much for a linear read as for a nearest one. A small picture that a
// program reads linearly, clamped to its border and without mip-maps (the head-light beam that the course projects
// is one), reads the same to within two steps of a channel (kMostError) from a copy with up to 8 x 8 texels for each
// of its own, each holding what the linear read gives at the texel's middle: inside one of the copy's texels the
// linear read is one bilinear patch, which lies nearest its middle's value at the middle and furthest at a corner. The
// copy takes the fewest texels that hold every corner within the bound (one for each of the picture's where it
// changes little, its border included); where the most that a copy may take (8 x 8, and kLargestCopySide a side) do
// not, because the picture changes too sharply, there is no copy and the picture is read as it is.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Texture/TextureObject.h"

namespace QO::Texture::FineCopy {

inline constexpr int kMostScale = 8;          ///< The copy's texels across and down for each of the picture's, at most.
inline constexpr int kLargestSide = 64;       ///< Of a picture that gets a copy.
inline constexpr int kLargestCopySide = 256;  ///< So that no copy takes more than 256 kB: 4 x 4 at most for 64 x 64.
/// In 255ths: how far a nearest read of the copy may lie from the linear read of the picture, at any coordinate that
/// the clamp lets a read reach.
inline constexpr double kMostError = 2.0;

struct Copy {
    std::vector<std::uint8_t> rgba;  ///< Empty for none.
    int scale = 0;                   ///< Its texels across and down for each of the picture's.
};

/// Whether a texture of that description, uploaded from a picture, is read in a way that a copy can serve: linearly
/// both ways, without mip-maps or anisotropy, clamped to the border colour in s and t (GL_CLAMP), in an 8-bit RGBA
/// format, 2D, no side larger than kLargestSide.
bool Serves(const Description& description, const Sampling& sampling, GLenum wrapS, GLenum wrapT);

/// The copy of a picture of RGBA bytes, rows in the picture's order, whose border colour is transparent black: its
/// rows in the same order, none where a nearest read of it would lie further than kMostError from the linear read of
/// the picture somewhere.
Copy Make(std::span<const std::uint8_t> rgba, int width, int height);

/// On by default. Off, every texture is read as it is, so that the two can be compared.
void SetEnabled(bool enabled);
bool IsEnabled();

}  // namespace QO::Texture::FineCopy
