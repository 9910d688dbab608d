// Bitmap fonts: finding a glyph in a font's table and queueing it as a sprite. The glyphs' textures load separately.
#pragma once

#include <span>

#include "common/ByteReader.h"
#include "engine/Font/FontFormat.h"

struct qoSprite;

namespace QO {

/// Points into the table's image, which its owner keeps alive.
struct BitmapFont {
    const Font::FileHead* head = nullptr;
    std::span<const Font::Glyph> glyphs;
    int textureBank = -1;  ///< For the owner's use.
};

}  // namespace QO

/// 0, or -1 with the font untouched when the image is no sound glyph table or is not aligned to 4 bytes.
int qoBitmapFontCreate(QO::BitmapFont* font, common::ByteSpan image);

/// Frees nothing: image and textures are the owner's. Answers 0.
int qoBitmapFontDestroy(QO::BitmapFont* font);

/// Null when the font has no such glyph. For the key see QO::Font::KeyOf.
const QO::Font::Glyph* qoBitmapFontFindGlyph(const QO::BitmapFont* font, std::uint16_t key);

/// Queues the glyph with the sprite's scale, colour and flags at the pen, which is the sprite's position, and advances
/// the pen. A transformed glyph is placed by the current matrix, with y upwards.
void qoBitmapFontDrawGlyph(const QO::Font::Glyph* glyph, qoSprite* sprite, bool vertical, bool transformed);
