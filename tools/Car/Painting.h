// Helpers for painting the cars' textures.
#pragma once

#include <string>

#include "engine/Math/Types.h"
#include "tools/Texture/TextureWriter.h"

namespace tools::car {

constexpr qoVector3 Grey(float level) {
    return {level, level, level};
}

/// Each is held within 0 and 1.
Color ToColor(const qoVector3& rgb, float alpha = 1.0f);

/// 0 below `from`, 1 above `to`, and eased between.
float Ease(float from, float to, float value);

/// `paint` is asked with the texture coordinates of each pixel's middle.
Image Paint(int width, int height, const std::function<Color(float u, float v)>& paint);
Image Plain(const qoVector3& rgb, float alpha = 1.0f);

/// Centred on `x`, and made smaller if it is wider than `room`.
void WriteText(Image& image, const std::string& text, int x, int baseLine, int size, int room, const qoVector3& ink);

/// A file of pictures without indices of their own, and without mip levels.
common::Bytes WritePictures(const std::vector<Image>& pictures, PixelCode format = PixelCode::Bgra8888);

}  // namespace tools::car
