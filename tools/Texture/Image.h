// A picture in memory, for the content tools to paint.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tools {

/// Alpha is not multiplied in.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Color&) const = default;
};

inline constexpr Color kTransparent = {0, 0, 0, 0};

/// Row 0 is the top row, and has the texture coordinate v = 0.
class Image {
public:
    Image(int width, int height, Color fill = kTransparent);
    Image(int width, int height, const std::function<Color(int x, int y)>& paint);

    int Width() const { return m_niWidth; }
    int Height() const { return m_niHeight; }

    /// Throws std::out_of_range outside the image.
    Color& At(int x, int y);

    /// Outside the image, the nearest pixel of its edge.
    Color Get(int x, int y) const;

    /// Both replace pixels, and leave out what falls outside.
    void Fill(int x, int y, int width, int height, Color color);
    void Paste(int x, int y, const Image& source);

    /// The next mip level. Transparent pixels do not tint their neighbours.
    Image Halved() const;

private:
    int m_niWidth;
    int m_niHeight;
    std::vector<Color> m_pixels;
};

}  // namespace tools
