// Makes the two files of a bitmap font: its glyph table (".qfh") and its textures (".qot").
//
//     const FontFiles files = WriteFont(TypeFace().Render(CharacterRange(u' ', u'~') + u"決定", 28),
//                                       {.cellSize = 28, .firstTextureIndex = 0x7E000000});
//
// What does not fit the format throws std::invalid_argument.
#pragma once

#include <vector>

#include "common/ByteReader.h"

namespace tools {

/// Measures are in pixels.
struct GlyphImage {
    char16_t codePoint = 0;
    int width = 0;  ///< Both at most 255; 0 for a blank.
    int height = 0;
    std::vector<std::uint8_t> coverage;  ///< Rows from the top; 255 is ink.
    float bearingX = 0.0f;               ///< From the pen to the image's left edge.
    float bearingY = 0.0f;               ///< From the base line up to the image's top.
    float advance = 0.0f;
    float verticalOffsetX = 0.0f;  ///< From the pen to the image's top left corner, when text runs downwards.
    float verticalOffsetY = 0.0f;
    float verticalAdvance = 0.0f;
};

struct FontSettings {
    int cellSize = 0;                     ///< The line step, and the advance of a full-width space.
    std::uint32_t firstTextureIndex = 0;  ///< The pages count up from it; no two fonts may share an index.
    int pageSize = 1024;                  ///< The width of a page, and its greatest height.
    float penAboveBaseLine = 0.0f;        ///< The ascent puts the pen at the top of the line.
};

struct FontFiles {
    common::Bytes table;
    common::Bytes textures;  ///< White, with the coverage as alpha.
    int pageCount = 0;
};

/// The glyphs may come in any order; of two with one code point the first is taken.
FontFiles WriteFont(std::vector<GlyphImage> glyphs, const FontSettings& settings);

}  // namespace tools
