/*
 * Opens an outline font through FreeType and turns characters into coverage images with their
 * metrics, the input that WriteFont takes. The constructor starts the library and opens one face.
 * Render then scales that face and has each glyph drawn into the face's single glyph slot, which
 * Describe copies out before the next load overwrites it. The two free functions build the
 * character lists that Render can be given.
 */
#include "tools/Font/TypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <stdexcept>

#include "engine/Font/FontFormat.h"

namespace tools {
namespace {

void Check(FT_Error error, const std::string& what) {
    if (error != 0) {
        throw std::runtime_error("cannot " + what + " (FreeType error " + std::to_string(error) + ")");
    }
}

/// FreeType counts in the same parts of a pixel as a glyph table does.
float ToPixels(FT_Pos units) {
    // FreeType's 26.6 fixed point has 64 units to a pixel, so an advance of 672 becomes 10.5.
    return static_cast<float>(units) / QO::Font::kUnitsPerPixel;
}

GlyphImage Describe(char16_t codePoint, const FT_GlyphSlotRec& slot) {
    // The bitmap's position is already in whole pixels; the advances and the vertical metrics are
    // not, so only they go through ToPixels.
    GlyphImage glyph = {
        .codePoint = codePoint,
        .width = static_cast<int>(slot.bitmap.width),
        .height = static_cast<int>(slot.bitmap.rows),
        .bearingX = static_cast<float>(slot.bitmap_left),
        .bearingY = static_cast<float>(slot.bitmap_top),
        .advance = ToPixels(slot.advance.x),
        .verticalOffsetX = ToPixels(slot.metrics.vertBearingX),
        .verticalOffsetY = ToPixels(slot.metrics.vertBearingY),
        .verticalAdvance = ToPixels(slot.metrics.vertAdvance),
    };
    for (int row = 0; row < glyph.height; ++row) {
        // Rows are `pitch` bytes apart, which may be more than the width; copying `width` bytes of
        // each packs them without padding.
        const unsigned char* pixels = slot.bitmap.buffer + row * slot.bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), pixels, pixels + glyph.width);
    }
    return glyph;
}

}  // namespace

TypeFace::TypeFace(const std::filesystem::path& path, int faceNumber) : m_pLibrary(nullptr, FT_Done_FreeType) {
    FT_Library library = nullptr;
    Check(FT_Init_FreeType(&library), "start the font renderer");
    // The library gets its owner before the face is opened, so that it is freed if opening throws.
    m_pLibrary.reset(library);
    Check(FT_New_Face(library, path.c_str(), faceNumber, &m_pFace), "open " + path.string());
}

std::vector<GlyphImage> TypeFace::Render(std::u16string_view characters, int pixelSize) {
    Check(FT_Set_Pixel_Sizes(m_pFace, 0, pixelSize), "scale the face");
    std::vector<GlyphImage> glyphs;
    for (const char16_t character : characters) {
        // FreeType gives number 0 to a character that the face lacks.
        if (const FT_UInt number = FT_Get_Char_Index(m_pFace, character); number != 0) {
            Check(FT_Load_Glyph(m_pFace, number, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP), "render a glyph");
            glyphs.push_back(Describe(character, *m_pFace->glyph));
        }
    }
    return glyphs;
}

std::u16string CharacterRange(char16_t first, char16_t last) {
    std::u16string characters;
    // An int, because a char16_t would wrap from 0xFFFF to 0 and never pass a `last` of 0xFFFF.
    for (int character = first; character <= last; ++character) {
        characters.push_back(static_cast<char16_t>(character));
    }
    return characters;
}

std::u16string CharactersOf(std::string_view utf8) {
    constexpr char16_t kFirstSurrogate = 0xD800;
    constexpr char16_t kLastSurrogate = 0xDFFF;
    // The library's paths are its one conversion between these encodings that is not deprecated.
    const std::u16string text = std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).u16string();
    std::set<char16_t> distinct(text.begin(), text.end());
    // Drops control characters such as line ends, and both halves of surrogate pairs, since a
    // glyph's code point is a single UTF-16 unit.
    std::erase_if(distinct,
                  [](char16_t unit) { return unit < u' ' || (unit >= kFirstSurrogate && unit <= kLastSurrogate); });
    return {distinct.begin(), distinct.end()};
}

}  // namespace tools
