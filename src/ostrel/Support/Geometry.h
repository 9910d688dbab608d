// Points, matrices, rectangles and colours, laid out as movie files store them. Lengths are in screen pixels.
#pragma once

#include <array>

#include "ostrel/Support/Types.h"

namespace ostrel {

struct Position {
    flt x = 0;
    flt y = 0;
};

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty). The identity by default.
struct Matrix {
    flt a = 1;
    flt b = 0;
    flt c = 0;
    flt d = 1;
    flt tx = 0;
    flt ty = 0;

    Position apply(Position p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// First `inner`, then this.
    Matrix operator*(const Matrix& inner) const {
        const Position origin = apply({inner.tx, inner.ty});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                origin.x,
                origin.y};
    }

    bool operator==(const Matrix&) const = default;
};

struct TranslateMatrix {
    flt tx = 0;
    flt ty = 0;
};

struct Rectangle {
    flt xmin = 0;
    flt ymin = 0;
    flt xmax = 0;
    flt ymax = 0;

    flt width() const { return xmax - xmin; }
    flt height() const { return ymax - ymin; }

    /// Rectangles that only touch do not overlap.
    bool overlaps(const Rectangle& other) const {
        return xmax > other.xmin && other.xmax > xmin && ymax > other.ymin && other.ymax > ymin;
    }

    bool operator==(const Rectangle&) const = default;
};

/// A colour (channels 0 to 255), or the multipliers or the offsets of a colour transform.
struct Color {
    si16 red = 0;
    si16 green = 0;
    si16 blue = 0;
    si16 alpha = 0;

    bool operator==(const Color&) const = default;
};

/// Turns a channel into channel * multiplier / 256 + offset. Changes nothing by default.
struct ColorTransform {
    static constexpr si16 kOne = 256;

    Color multipliers{kOne, kOne, kOne, kOne};
    Color offsets;

    /// First `inner`, then this; in 16-bit integers.
    ColorTransform operator*(const ColorTransform& inner) const;
    /// The transformed colour, each channel held within 0 to 256.
    Color apply(const Color& color) const;

    bool operator==(const ColorTransform&) const = default;
};

struct Vertex {
    flt x = 0;
    flt y = 0;
    flt u = 0;
    flt v = 0;
};

/// Four corners in order around the edge.
using Quad = std::array<Vertex, 4>;

/// How a sprite is drawn over what lies below it. Movies and scripts can store any 16-bit number here.
enum class BlendMode : ui16 {
    Unset,
    Normal,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    Hardlight,
};

/// The names that scripts use, by mode.
inline constexpr std::array<const char*, 15> kBlendModeNames = {
    "",    "normal",   "layer",  "multiply", "screen", "lighten", "darken",   "difference",
    "add", "subtract", "invert", "alpha",    "erase",  "overlay", "hardlight"};

}  // namespace ostrel
