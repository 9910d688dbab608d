// The layout of a font's glyph table (".qfh"): a head, then the glyphs in the order of their 16-bit code points.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Resource/Tag.h"

namespace QO::Font {

inline constexpr Tag kMagic = TagOf("QFH");

/// A code point's high byte is its row, its low byte its cell.
inline constexpr int kRowCount = 256;

/// Bearings, offsets and advances count in these parts of a pixel.
inline constexpr float kUnitsPerPixel = 64.0f;

/// Blank texels between the glyphs of a page and around them. A glyph drawn smaller than its size is drawn with a
/// margin of them on every side, and its filtered reads reach a texel past that: its neighbours lie beyond both.
inline constexpr int kGlyphGap = 2;
inline constexpr int kGlyphMargin = 1;

struct FileHead {
    Tag magic = kMagic;
    std::int32_t cellSize = 0;  ///< Pixels: the line step, and the advance of a full-width space.
    std::int32_t glyphCount = 0;
    std::array<std::uint8_t, 68> reserved{};
    std::array<std::int32_t, kRowCount> rowIndex{};  ///< The position of the row's first glyph minus that one's cell.
};

struct Glyph {
    std::uint32_t texture = 0;  ///< Global index.
    std::uint16_t texelX = 0;
    std::uint16_t texelY = 0;
    std::int16_t bearingX = 0;
    std::int16_t bearingY = 0;  ///< From the base line up to the image's top.
    std::int16_t advance = 0;
    std::int16_t verticalOffsetX = 0;
    std::int16_t verticalOffsetY = 0;
    std::int16_t verticalAdvance = 0;
    std::uint8_t width = 0;  ///< Pixels.
    std::uint8_t height = 0;
    std::uint8_t row = 0;
    std::uint8_t cell = 0;
    std::uint8_t preceding = 0;  ///< Glyphs of its row before it.
    std::uint8_t starting = 0;   ///< Glyphs of its row from it on; the 256 of a full row is stored as 0.
    std::array<std::uint8_t, 6> reserved{};
};

static_assert(sizeof(FileHead) == 1104 && sizeof(Glyph) == 32);

/// The key of a code point: its big-endian UTF-16 unit, read as a native word.
constexpr std::uint16_t KeyOf(char16_t codePoint) {
    return static_cast<std::uint16_t>(codePoint << 8 | codePoint >> 8);
}

}  // namespace QO::Font
