#include "engine/Font/BitmapFont.h"

#include <algorithm>

#include "engine/Draw/Primitives.h"
#include "engine/Resource/Resource.h"

namespace {

using QO::Font::FileHead;
using QO::Font::Glyph;
using QO::Resource::Refuse;

int CodePointOf(const Glyph& glyph) {
    return glyph.row << 8 | glyph.cell;
}

bool Read(common::ByteSpan image, QO::BitmapFont& font) {
    common::ByteReader reader(image);
    const auto head = reader.Read<FileHead>();
    if (!reader.IsOk() || head.magic != QO::Font::kMagic) {
        return Refuse("not a glyph table");
    }
    if (reinterpret_cast<std::uintptr_t>(image.data()) % alignof(FileHead) != 0) {
        return Refuse("the glyph table is not aligned in memory");
    }
    const common::ByteSpan records = reader.ReadBytes(static_cast<std::uint32_t>(head.glyphCount) * sizeof(Glyph));
    if (!reader.IsOk()) {
        return Refuse("the glyph table is cut off");
    }
    const std::span glyphs(reinterpret_cast<const Glyph*>(records.data()), records.size() / sizeof(Glyph));
    if (!std::ranges::is_sorted(glyphs, {}, CodePointOf)) {
        return Refuse("the glyphs are not in order");
    }
    font = {.head = reinterpret_cast<const FileHead*>(image.data()), .glyphs = glyphs};
    return true;
}

}  // namespace

int qoBitmapFontCreate(QO::BitmapFont* font, common::ByteSpan image) {
    QO::Resource::ClearRefusal();
    return Read(image, *font) ? 0 : -1;
}

int qoBitmapFontDestroy(QO::BitmapFont*) {
    return 0;
}

const Glyph* qoBitmapFontFindGlyph(const QO::BitmapFont* font, std::uint16_t key) {
    if (font->glyphs.empty()) {
        return nullptr;
    }
    const Glyph wanted = {.row = static_cast<std::uint8_t>(key), .cell = static_cast<std::uint8_t>(key >> 8)};
    const std::int64_t start = font->head->rowIndex[wanted.row];
    if (start + wanted.cell < 0) {
        return nullptr;
    }

    // A row without gaps is answered by this one probe.
    const auto probe = font->glyphs.begin() + std::min<std::int64_t>(start + wanted.cell, font->glyphs.size() - 1);
    if (CodePointOf(*probe) == CodePointOf(wanted)) {
        return &*probe;
    }

    // The table is known to be in order, so the search needs none of the run counts, which cannot express a full row.
    const auto first = std::min(font->glyphs.begin() + std::clamp<std::int64_t>(start, 0, font->glyphs.size()), probe);
    const bool liesBefore = CodePointOf(wanted) < CodePointOf(*probe);
    const std::span candidates = liesBefore ? std::span(first, probe) : std::span(probe, font->glyphs.end());
    const auto found = std::ranges::lower_bound(candidates, CodePointOf(wanted), {}, CodePointOf);
    return found != candidates.end() && CodePointOf(*found) == CodePointOf(wanted) ? &*found : nullptr;
}

void qoBitmapFontDrawGlyph(const Glyph* glyph, qoSprite* sprite, bool vertical, bool transformed) {
    const float unitX = sprite->scaleX / QO::Font::kUnitsPerPixel;
    const float unitY = sprite->scaleY / QO::Font::kUnitsPerPixel;
    qoVector3 pen = sprite->position;
    if (vertical) {
        sprite->position.x += glyph->verticalOffsetX * unitX;
        sprite->position.y += glyph->verticalOffsetY * unitY;
        pen.y += glyph->verticalAdvance * unitY;
    } else {
        sprite->position.x += glyph->bearingX * unitX;
        sprite->position.y += (transformed ? glyph->bearingY : -glyph->bearingY) * unitY;
        pen.x += glyph->advance * unitX;
    }
    sprite->u = glyph->texelX;
    sprite->v = glyph->texelY;
    sprite->width = glyph->width;
    sprite->height = glyph->height;
    sprite->texture = glyph->texture;
    if (transformed) {
        qoDrawSprite3D(sprite);
    } else {
        qoDrawSprite(sprite);
    }
    sprite->position = pen;
}
