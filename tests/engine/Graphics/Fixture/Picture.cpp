/*
 * Finds colours in a Picture and fills one from the X server's root window, with rows from the
 * top. Count and Bounds both match through LooksLike with its default tolerance, so they agree on
 * which pixels belong to a colour.
 */
#include "tests/engine/Graphics/Fixture/Picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <stdexcept>

namespace test {

bool Pixel::LooksLike(Pixel other, int tolerance) const {
    // The bytes are promoted to int, so a difference may be negative before abs. Alpha is left
    // out. With tolerance 2, a red of 253 still matches 255, while 252 does not.
    return std::max({std::abs(r - other.r), std::abs(g - other.g), std::abs(b - other.b)}) <= tolerance;
}

int Picture::Count(Pixel pixel) const {
    return static_cast<int>(std::ranges::count_if(pixels, [=](Pixel each) { return each.LooksLike(pixel); }));
}

Area Picture::Bounds(Pixel pixel) const {
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y).LooksLike(pixel)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right stays -1 when nothing matched. Both edges are inclusive, hence the + 1: columns 4 to
    // 11 are 8 wide.
    return right < 0 ? Area{} : Area{left, top, right - left + 1, bottom - top + 1};
}

Picture TakeScreenshot() {
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    const int screen = DefaultScreen(connection);
    Picture picture = {DisplayWidth(connection, screen), DisplayHeight(connection, screen)};
    XImage* image =
        XGetImage(connection, RootWindow(connection, screen), 0, 0, picture.width, picture.height, AllPlanes, ZPixmap);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long rgb = XGetPixel(image, x, y);
            // Expects red in bits 16 to 23, green below it and blue lowest; the casts cut off the
            // rest, and alpha keeps its default of 255.
            picture.pixels.push_back({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                      static_cast<std::uint8_t>(rgb)});
        }
    }
    XDestroyImage(image);
    XCloseDisplay(connection);
    return picture;
}

std::ostream& operator<<(std::ostream& out, Pixel pixel) {
    // The unary plus makes each byte an int, which would otherwise print as a character.
    return out << "rgba(" << +pixel.r << ", " << +pixel.g << ", " << +pixel.b << ", " << +pixel.a << ")";
}

std::ostream& operator<<(std::ostream& out, const Area& area) {
    return out << area.width << " x " << area.height << " at (" << area.x << ", " << area.y << ")";
}

}  // namespace test
