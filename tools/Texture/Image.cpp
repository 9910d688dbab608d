/*
 * Holds a picture as one row-major array of colours, with painting and halving on top of it.
 * Writing goes through At, which refuses places outside, while reading through Get clamps to the
 * edge. Paste and Halved rely on that difference: the first clips before it writes, the second may
 * read past the edge.
 */
#include "tools/Texture/Image.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tools {
namespace {

// Weighs the colours by alpha: one opaque pixel of red 200 beside three transparent ones gives red
// 200 with alpha 64. If all four are transparent the weights would add up to 0, so they count
// equally instead. Alpha is always a plain mean.
Color Average(const std::array<Color, 4>& colors) {
    const bool isVisible = std::ranges::any_of(colors, [](Color color) { return color.a != 0; });
    const auto mean = [&colors](std::uint8_t Color::*channel, bool weighsByAlpha) {
        int sum = 0;
        int weights = 0;
        for (const Color& color : colors) {
            const int weight = weighsByAlpha ? color.a : 1;
            sum += color.*channel * weight;
            weights += weight;
        }
        return static_cast<std::uint8_t>((sum + weights / 2) / weights);
    };
    return {mean(&Color::r, isVisible), mean(&Color::g, isVisible), mean(&Color::b, isVisible), mean(&Color::a, false)};
}

}  // namespace

Image::Image(int width, int height, Color fill) : m_niWidth(width), m_niHeight(height) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("an image has at least one pixel");
    }
    // The cast makes the product a size_t, so that a large image does not overflow int.
    m_pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

Image::Image(int width, int height, const std::function<Color(int x, int y)>& paint) : Image(width, height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            At(x, y) = paint(x, y);
        }
    }
}

Color& Image::At(int x, int y) {
    if (x < 0 || x >= m_niWidth || y < 0 || y >= m_niHeight) {
        throw std::out_of_range("a pixel outside the image");
    }
    return m_pixels[static_cast<std::size_t>(y) * m_niWidth + x];
}

Color Image::Get(int x, int y) const {
    const std::size_t row = std::clamp(y, 0, m_niHeight - 1);
    return m_pixels[row * m_niWidth + std::clamp(x, 0, m_niWidth - 1)];
}

void Image::Fill(int x, int y, int width, int height, Color color) {
    // An empty area is skipped here, because the Image constructor throws for it.
    if (width > 0 && height > 0) {
        Paste(x, y, Image(width, height, color));
    }
}

// The loops cover only the overlap of the two images. With x = -2 they start at column 0, which
// takes the source's column 2.
void Image::Paste(int x, int y, const Image& source) {
    for (int row = std::max(y, 0); row < std::min(y + source.Height(), m_niHeight); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + source.Width(), m_niWidth); ++column) {
            At(column, row) = source.Get(column - x, row - y);
        }
    }
}

// An odd size rounds down, so 5 columns become 2 and the last is left out. A side of 1 stays 1,
// and Get's clamping then counts its only pixel twice.
Image Image::Halved() const {
    return Image(std::max(m_niWidth / 2, 1), std::max(m_niHeight / 2, 1), [this](int x, int y) {
        return Average({Get(2 * x, 2 * y), Get(2 * x + 1, 2 * y), Get(2 * x, 2 * y + 1), Get(2 * x + 1, 2 * y + 1)});
    });
}

}  // namespace tools
