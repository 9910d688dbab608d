// Pixels that a test has read back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace test {

struct Pixel {
    /// Whether red, green and blue each differ by no more than the tolerance.
    bool LooksLike(Pixel other, int tolerance = 2) const;

    bool operator==(const Pixel&) const = default;

    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

constexpr Pixel kBlack = {0, 0, 0};
constexpr Pixel kWhite = {255, 255, 255};
constexpr Pixel kRed = {255, 0, 0};
constexpr Pixel kGreen = {0, 255, 0};
constexpr Pixel kBlue = {0, 0, 255};

/// A rectangle of pixels.
struct Area {
    bool operator==(const Area&) const = default;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Picture {
    /// From the top left corner.
    Pixel At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }

    /// Of the pixels that look like this one: how many there are, and the smallest area that holds them all.
    int Count(Pixel pixel) const;
    Area Bounds(Pixel pixel) const;

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

/// What the X server shows on the whole screen that DISPLAY names.
Picture TakeScreenshot();

std::ostream& operator<<(std::ostream& out, Pixel pixel);
std::ostream& operator<<(std::ostream& out, const Area& area);

}  // namespace test
