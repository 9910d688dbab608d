// Turns an image into the bytes of one level of a texture.
#pragma once

#include "engine/Texture/TextureFormat.h"
#include "tools/Texture/Image.h"

namespace tools {

/// Luminance is taken from red; the HiLo pairs are red and green, the signed one with 128 as zero. Dxt1 keeps alpha as
/// one bit. Throws std::invalid_argument for a code that the engine does not load.
common::Bytes EncodePixels(const Image& image, QO::Texture::PixelCode code);

}  // namespace tools
