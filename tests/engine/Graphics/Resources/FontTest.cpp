/*
 * Takes glyph images through WriteFont into a table and a bank of texture pages, then looks glyphs
 * up by the keys that KeyOf makes and draws them with a pen. The plain tests read tables without
 * drawing; the fixture loads the pages, then the font, and measures pictures. Print moves the
 * caller's pen, so one print goes on where the last one ended.
 */
#include "tests/engine/Graphics/Resources/Quads.h"
#include "tools/Font/TypeFace.h"

namespace test {
namespace {

using QO::Font::KeyOf;

constexpr std::uint32_t kPages = 0x7E000000;

/// A solid block.
tools::GlyphImage Block(char16_t codePoint) {
    return {.codePoint = codePoint,
            .width = 4,
            .height = 6,
            .coverage = std::vector<std::uint8_t>(24, 255),
            .bearingX = 1,
            .bearingY = 5,
            .advance = 7.5f,
            .verticalOffsetX = -2,
            .verticalOffsetY = 1,
            .verticalAdvance = 9};
}

TEST(BitmapFont, FindsExactlyItsGlyphsInDenseSparseAndFullRows) {
    const std::u16string characters = tools::CharacterRange(u'A', u'Z') + u"\u0210\u0220\u0230\u0300" +
                                      tools::CharacterRange(0x4E00, 0x4EFF) + u"\u4F05\uFFFD";
    std::vector<tools::GlyphImage> glyphs;
    std::ranges::transform(characters, std::back_inserter(glyphs), Block);
    const tools::FontFiles files =
        tools::WriteFont(glyphs, {.cellSize = 8, .firstTextureIndex = kPages, .pageSize = 64});
    EXPECT_GT(files.pageCount, 1);
    // The table holds what is added to a code to reach its glyph: 'A' is code 65 and glyph 0,
    // hence -65.
    EXPECT_EQ(common::ByteReader(files.table).At(80).Read<std::int32_t>(), -65);

    QO::BitmapFont font;
    ASSERT_EQ(qoBitmapFontCreate(&font, files.table), 0);
    // The whole 16-bit range is tried, so that misses count as much as hits. The characters are
    // listed in ascending order, and a character's place in the string is its glyph's place in the
    // font.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const QO::Font::Glyph* glyph = qoBitmapFontFindGlyph(&font, KeyOf(code));
        const std::size_t position = characters.find(static_cast<char16_t>(code));
        ASSERT_EQ(glyph, position == characters.npos ? nullptr : &font.glyphs[position]) << code;
    }
}

TEST(BitmapFont, ReadsAHandWrittenTableAndSurvivesLyingOnes) {
    common::ByteWriter writer;
    writer.WriteBytes(Words({Word("QFH\0"), 16, 2}));
    writer.WriteZeros(1104 - 12);
    writer.WriteBytes(Words({kPages, 0x00020001, 0xFFC00040, 0x00000200, 0, 0x41000605, 0x0200, 0}));
    writer.WriteBytes(Words({kPages, 0, 0, 0, 0, 0x43000000, 0x0101, 0}));
    const common::Bytes good = writer.Take();

    QO::BitmapFont font;
    // In turn: a spoilt mark, a count of 3 over two records, a negative count, a first key of
    // 0x4400 beyond the second's 0x4300, and a table cut long before its records, which start at
    // 1104.
    for (const common::Bytes& lie :
         {Patched(good, 3, 'X'), Patched(good, 8, 3), Patched(good, 8, -1),
          Patched<std::uint8_t>(good, 1104 + 23, 0x44), common::Bytes(good.begin(), good.begin() + 99)}) {
        EXPECT_EQ(qoBitmapFontCreate(&font, lie), -1);
        EXPECT_EQ(font.head, nullptr);
    }
    ASSERT_EQ(qoBitmapFontCreate(&font, good), 0);
    const QO::Font::Glyph* glyph = qoBitmapFontFindGlyph(&font, 0x4100);
    ASSERT_NE(glyph, nullptr);
    // A word holds its low half first: 0x00020001 gives 1 and 2, 0xFFC00040 gives 64 and -64, and
    // 0x41000605 gives width 5, height 6 and key 0x4100.
    EXPECT_EQ(std::tuple(glyph->texelX, glyph->texelY, glyph->bearingX, glyph->bearingY, glyph->advance, glyph->width,
                         glyph->height),
              std::tuple(1, 2, 64, -64, 512, 5, 6));

    // Added to a code, this offset would pass INT32_MAX. The table loads all the same, so it is
    // the lookup that must answer null.
    const common::Bytes wildRow = Patched(good, 80, INT32_MAX);
    ASSERT_EQ(qoBitmapFontCreate(&font, wildRow), 0);
    EXPECT_EQ(qoBitmapFontFindGlyph(&font, 0xFF00), nullptr);
}

class FontTest : public GraphicsTest {
protected:
    void Load(const std::vector<tools::GlyphImage>& glyphs, float penAboveBaseLine = 0.0f) {
        m_files = tools::WriteFont(glyphs, {.firstTextureIndex = kPages, .penAboveBaseLine = penAboveBaseLine});
        ASSERT_EQ(qoTextureLoadBank(m_files.textures, 0, 0, 1), 1);
        ASSERT_EQ(qoBitmapFontCreate(&m_font, m_files.table), 0);
    }

    Picture Print(std::u16string_view text, qoSprite& pen, bool vertical = false) const {
        return Render([&] {
            for (const char16_t character : text) {
                qoBitmapFontDrawGlyph(qoBitmapFontFindGlyph(&m_font, KeyOf(character)), &pen, vertical, false);
            }
        });
    }

    tools::FontFiles m_files;
    QO::BitmapFont m_font;
};

TEST_F(FontTest, PlacesGlyphsByTheirBearingsAndAdvancesThePen) {
    Load({Block(u'A')});
    qoSprite pen = {.position = {10.0f, 30.0f, 10.0f}, .scaleX = 2.0f, .scaleY = 2.0f};
    // At scale 2 the block starts at 10 + 2 * 1 = 12 and 30 - 2 * 5 = 20. The second follows 2 *
    // 7.5 = 15 pixels later, and two advances take the pen to 40.
    EXPECT_EQ(Print(u"AA", pen).Bounds(kWhite), (Area{12, 20, 15 + 8, 12}));
    EXPECT_EQ(pen.position, (qoVector3{40.0f, 30.0f, 10.0f}));
    // Vertical text uses the other offsets: 40 - 2 * 2 = 36 across, 30 + 2 * 1 = 32 down, and the
    // pen sinks by 2 * 9 = 18.
    EXPECT_EQ(Print(u"A", pen, true).Bounds(kWhite), (Area{36, 32, 8, 12}));
    EXPECT_EQ(pen.position, (qoVector3{40.0f, 48.0f, 10.0f}));
}

TEST_F(FontTest, DrawsJapaneseFromTheInstalledTypeFace) {
    Load(tools::TypeFace(tools::kBoldFace).Render(tools::CharactersOf("一 口\n"), 40), 36.0f);
    qoSprite pen = {.position = {0.0f, 0.0f, 10.0f}, .flags = qoBlendAlpha};
    const Area stroke = Print(u"一", pen).Bounds(kWhite);
    EXPECT_GT(stroke.width, 4 * stroke.height);
    EXPECT_NEAR(stroke.y, 20, 5);

    // The pen still stands behind the first character, so this one lies to its right; its middle
    // is hollow.
    const Picture mouth = Print(u"口", pen);
    const Area frame = mouth.Bounds(kWhite);
    EXPECT_GT(frame.x, 40);
    EXPECT_GT(frame.height, 25);
    EXPECT_TRUE(mouth.At(frame.x + frame.width / 2, frame.y + frame.height / 2).LooksLike(kBlack));
}

}  // namespace
}  // namespace test
