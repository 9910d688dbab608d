/*
 * Turns rendered glyph images into a font's texture pages and its glyph table. WriteFont sorts the
 * images by code point, has Describe convert the metrics, and has Atlas::Place copy the pixels and
 * fill in where they went. IndexRows then adds the lookup data, which relies on the sorted order
 * and has to be complete before the head is written. Atlas::Finish comes last, as it stores the
 * page still being filled.
 */
#include "tools/Font/FontWriter.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/ByteWriter.h"
#include "engine/Font/FontFormat.h"
#include "tools/Texture/TextureWriter.h"

namespace tools {
namespace {

using namespace QO::Font;

// White but transparent: Place writes only alpha, so the colour stays white everywhere and glyph
// edges do not pick up a dark fringe.
constexpr Color kBlank = {255, 255, 255, 0};

template <typename Field>
Field Fit(long value) {
    // Throws instead of cutting the value short: a width of 256 does not fit a byte and would
    // otherwise be stored as 0.
    if (!std::in_range<Field>(value)) {
        throw std::invalid_argument("a glyph is too large for a glyph table");
    }
    return static_cast<Field>(value);
}

std::int16_t ToUnits(float pixels) {
    return Fit<std::int16_t>(std::lround(pixels * kUnitsPerPixel));
}

/// Fills pages shelf by shelf.
class Atlas {
public:
    explicit Atlas(const FontSettings& settings)
        : m_settings(settings), m_page(settings.pageSize, settings.pageSize, kBlank) {}

    void Place(const GlyphImage& image, Glyph& glyph) {
        // Room for a gap on both sides guarantees that the glyph fits on a fresh page, so one
        // ClosePage below is enough.
        if (std::max(image.width, image.height) + 2 * kGlyphGap > m_settings.pageSize ||
            std::ssize(image.coverage) != image.width * image.height) {
            throw std::invalid_argument("a glyph is larger than a page, or its coverage is not of its size");
        }
        // The shelf is changed before the height is tested, because the new shelf may itself reach
        // past the page's foot.
        if (m_niX + image.width + kGlyphGap > m_settings.pageSize) {
            m_niX = kGlyphGap;
            m_niShelfTop = m_niNextShelfTop;
        }
        if (m_niShelfTop + image.height + kGlyphGap > m_settings.pageSize) {
            ClosePage();
        }
        // Taken after a possible ClosePage, which moves the count on and resets the position.
        glyph.texture = m_settings.firstTextureIndex + m_niPageCount;
        glyph.texelX = m_niX;
        glyph.texelY = m_niShelfTop;
        for (int i = 0; i < std::ssize(image.coverage); ++i) {
            // Coverage is stored row by row: with a width of 10, entry 23 goes to column 3 of row
            // 2. An empty image never gets here, so there is no division by zero.
            m_page.At(m_niX + i % image.width, m_niShelfTop + i / image.width).a = image.coverage[i];
        }
        m_niX += image.width + kGlyphGap;
        m_niNextShelfTop = std::max(m_niNextShelfTop, m_niShelfTop + image.height + kGlyphGap);
    }

    void Finish(FontFiles& files) {
        ClosePage();
        files.textures = m_textures.Write();
        files.pageCount = m_niPageCount;
    }

private:
    void ClosePage() {
        // Only the filled height is stored. The rows below it were never written, so clearing that
        // height is enough to reuse the page.
        Image used(m_settings.pageSize, m_niNextShelfTop);
        used.Paste(0, 0, m_page);
        m_textures.Add(used,
                       {.index = m_settings.firstTextureIndex + m_niPageCount, .format = PixelCode::LuminanceAlpha8});
        ++m_niPageCount;
        m_page.Fill(0, 0, used.Width(), used.Height(), kBlank);
        m_niX = kGlyphGap;
        m_niShelfTop = kGlyphGap;
        m_niNextShelfTop = kGlyphGap;
    }

    FontSettings m_settings;
    TextureWriter m_textures;
    Image m_page;
    int m_niPageCount = 0;
    int m_niX = kGlyphGap;
    int m_niShelfTop = kGlyphGap;
    int m_niNextShelfTop = kGlyphGap;
};

// Leaves the texture position to Place and the run counts to IndexRows. The code point is split
// into bytes: U+3042 becomes row 0x30, cell 0x42.
Glyph Describe(const GlyphImage& image, const FontSettings& settings) {
    return {
        .bearingX = ToUnits(image.bearingX),
        .bearingY = ToUnits(image.bearingY - settings.penAboveBaseLine),
        .advance = ToUnits(image.advance),
        .verticalOffsetX = ToUnits(image.verticalOffsetX),
        .verticalOffsetY = ToUnits(image.verticalOffsetY),
        .verticalAdvance = ToUnits(image.verticalAdvance),
        .width = Fit<std::uint8_t>(image.width),
        .height = Fit<std::uint8_t>(image.height),
        .row = static_cast<std::uint8_t>(image.codePoint >> 8),
        .cell = static_cast<std::uint8_t>(image.codePoint),
    };
}

void IndexRows(std::vector<Glyph>& glyphs, FileHead& head) {
    for (int row = 0; row < kRowCount; ++row) {
        const auto run = std::ranges::equal_range(glyphs, row, {}, [](const Glyph& glyph) { return int{glyph.row}; });
        // Adding a cell to this gives the glyph's index as long as the row has no gaps: a run from
        // index 100 whose first cell is 0x41 stores 35, and 35 + 0x41 is 100 again. With gaps the
        // sum is too high for later cells.
        head.rowIndex[row] = run.empty() ? -1 : run.begin() - glyphs.begin() - run.front().cell;
        for (std::size_t i = 0; i < run.size(); ++i) {
            // Counts the row's glyphs before this one and those from it to the end, itself
            // included: a run of three gets 0, 1, 2 and 3, 2, 1.
            run[i].preceding = i;
            run[i].starting = run.size() - i;
        }
    }
}

}  // namespace

FontFiles WriteFont(std::vector<GlyphImage> images, const FontSettings& settings) {
    // The stable sort keeps equal code points in the order given, so the first image of a
    // duplicate is the one that stays.
    std::ranges::stable_sort(images, {}, &GlyphImage::codePoint);
    images.erase(std::ranges::unique(images, {}, &GlyphImage::codePoint).begin(), images.end());

    Atlas atlas(settings);
    std::vector<Glyph> glyphs;
    for (const GlyphImage& image : images) {
        // Place fills the new element through its reference at once, before the vector can grow
        // again and move it.
        atlas.Place(image, glyphs.emplace_back(Describe(image, settings)));
    }
    FileHead head = {.cellSize = settings.cellSize, .glyphCount = static_cast<std::int32_t>(glyphs.size())};
    IndexRows(glyphs, head);

    common::ByteWriter table;
    table.Write(head);
    table.WriteArray(glyphs);
    FontFiles files = {.table = table.Take()};
    atlas.Finish(files);
    return files;
}

}  // namespace tools
