// The pictures that movies are made of. They are white, and take their colour where they are placed.
#pragma once

#include <optional>
#include <string>

#include "tools/Texture/Image.h"

namespace tools::movie {

struct Art {
    Image image;
    /// When not 0, a border of that many pixels keeps its size, and only the rest is stretched.
    int border = 0;
};

/// Nothing for an unknown kind.
std::optional<Art> PaintArt(const std::string& kind);

/// A line in the bold face, leaning forward, with the middle of its capitals at half the image's height.
Image PaintHeading(const std::string& text, int size);

}  // namespace tools::movie
