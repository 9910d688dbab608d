#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Player/Adapters.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Player/GlyphCache.h"
#include "APP/Layout/Player/TextRules.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Font/FontTable.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Draw/Draw.h"
#include "engine/qo.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tools/Movie/Form/Art.h"

namespace test {
namespace {

using namespace tools::movie;
using Rect = Sys::Font::Cache::Rect;

/// Of everything that is not black inside the area.
Area Ink(const Picture& picture, Area area) {
    Picture marks = {picture.width, picture.height, std::vector<Pixel>(picture.pixels.size())};
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            marks.pixels[y * marks.width + x] = picture.At(x, y).LooksLike(kBlack, 40) ? kBlack : kRed;
        }
    }
    return marks.Bounds(kRed);
}

/// Of the pixels inside the area that do not look like `pixel`.
int CountOthers(const Picture& picture, Area area, Pixel pixel) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            count += !picture.At(x, y).LooksLike(pixel, 40);
        }
    }
    return count;
}

int CountDifferences(const Picture& a, const Picture& b) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += !a.pixels[i].LooksLike(b.pixels[i], 3);
    }
    return count;
}

/// The movie with every graphic of one fill type written as another, as a file from elsewhere may have it. Walks the
/// chunks by hand, so that a mistake of the format's own reader does not hide in it.
tools::movie::MovieFiles Refilled(tools::movie::MovieFiles files, std::uint16_t from, std::uint16_t to) {
    using common::Bytes;
    constexpr std::uint32_t kDefineShape = 0xF022;
    constexpr std::uint32_t kEnd = 0xFF00;
    constexpr size_t kFileHeader = 64;
    constexpr size_t kChunkHeader = 8;
    constexpr size_t kGraphicCount = 12;  // In a shape's body.
    constexpr size_t kFillType = 68;      // In a graphic's body.
    const auto word = [&](size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, files.movie.data() + at, sizeof(value));
        return value;
    };
    const auto start = std::ranges::search(files.package, files.movie).begin() - files.package.begin();
    int changed = 0;
    for (size_t at = kFileHeader; word(at) != kEnd; at += kChunkHeader + size_t{word(at + 4)} * 4) {
        if (word(at) != kDefineShape) {
            continue;
        }
        const std::uint32_t graphics = word(at + kChunkHeader + kGraphicCount);
        for (std::uint32_t graphic = 0; graphic < graphics; ++graphic) {
            at += kChunkHeader + size_t{word(at + 4)} * 4;
            const size_t fillType = at + kChunkHeader + kFillType;
            std::uint16_t type = 0;
            std::memcpy(&type, files.movie.data() + fillType, sizeof(type));
            if (type == from) {
                std::memcpy(files.movie.data() + fillType, &to, sizeof(to));
                std::memcpy(files.package.data() + start + fillType, &to, sizeof(to));
                ++changed;
            }
        }
    }
    EXPECT_GT(changed, 0);
    return files;
}

class PlayerTest : public LayoutFixture {
protected:
    PlayerTest() {
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
        AddMenuLayoutText("_sl_title", "Static: quick jaguars");
        AddMenuLayoutText("name", "Dynamic");

        MovieWriter writer("SHOW");
        const tools::Image quarters(64, 64, [](int x, int y) {
            return y >= 32 ? tools::Color{0, 0, 255} : x < 32 ? tools::Color{255, 0, 0} : tools::Color{0, 255, 0};
        });
        const Character picture = writer.Picture(writer.AddImage("quarters.tga", quarters), {0, 0, 128, 128});
        Timeline nested;
        nested.Add({picture, At(10, 10)});
        Timeline masked;
        masked.Add({.character = writer.Box({20, 20, 60, 50}, tools::movie::kWhite), .masksUpTo = 1}).Add({picture});
        const Character window = writer.Sprite(masked);
        Timeline glow;
        glow.Add({writer.Box({0, 0, 40, 40}, {0, 255, 0, 255})});

        Timeline root;
        root.Add({writer.Sprite(nested), At(30, 30)})
            .Add({.character = writer.Sprite(glow), .pose = At(20, 20), .blend = ostrel::BlendMode::Add})
            .Add({window, At(200, 40)})
            .Add({window, {.matrix = {.a = -1, .tx = 500, .ty = 40}}})
            .Add({writer.StaticText("_sl_title", 28), {{.tx = 40, .ty = 240}, {.multipliers = {256, 200, 0, 256}}}})
            .Add({writer.DynamicText({.text = "name", .width = 400, .alignment = ostrel::kAlignRight}), At(40, 280)})
            .Add({writer.StaticText("_sl_title", 28), At(40, 400)})
            .Add({writer.DynamicText({.text = "name", .width = 400}), At(40, 440)})
            .Add({writer.Box({30, 390, 430, 480}, {0, 0, 255, 255})})
            .Add({writer.StaticText("_sl_title", 28), At(40, 540)});
        SaveMovie(writer, root, "TEST/SHOW");
        SaveInOutMovie("TEST/COVER", kCover, {0, 0, 255, 255});

        movie.Create();
        EXPECT_TRUE(WaitUntil([this] { return !movie.IsLoading(); }));
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(true);
        LayoutLayerMgr::GetInstance().Regist([this] { movie.Draw(); }, LayoutLayerMgr::kUser2);

        cover.Create();
        EXPECT_TRUE(WaitUntil([this] { return !cover.IsLoading(); }));
        cover.SetUpdateEnable(true);
        cover.SetDrawEnable(true);
        LayoutLayerMgr::GetInstance().Regist([this] { cover.Draw(); }, LayoutLayerMgr::kUser2);
    }

    Picture Frame() {
        return DrawFrame([this] {
            movie.Update();
            movie.DrawUpdateText();
            cover.Update();
        });
    }

    /// The movie saved under this name drawn alone, its texts first printed and then from the glyph cache.
    std::pair<Picture, Picture> DrawPrintedAndCached(const std::string& name) {
        movie.SetDrawEnable(false);
        cover.SetDrawEnable(false);
        FlashCommonInOut shown{name};
        shown.Create();
        EXPECT_TRUE(WaitUntil([&] { return !shown.IsLoading(); }));
        shown.SetUpdateEnable(true);
        shown.SetDrawEnable(true);
        LayoutLayerMgr::GetInstance().Regist([&] { shown.Draw(); }, LayoutLayerMgr::kUser1);
        const auto frame = [&] {
            return DrawFrame([&] {
                shown.Update();
                shown.DrawUpdateText();
            });
        };
        frame();
        const Picture printed = frame();
        UseGlyphCache();
        frame();
        const Picture cached = frame();
        LayoutLayerMgr::GetInstance().Clear();
        return {printed, cached};
    }

    /// Loads `shown` and draws it on a layer of its own with the fixture's movies hidden, where it stays to be drawn
    /// again until `kAloneMark` is unregistered.
    Picture ShowAlone(FlashCommonInOut& shown) {
        movie.SetDrawEnable(false);
        cover.SetDrawEnable(false);
        shown.Create();
        EXPECT_TRUE(WaitUntil([&] { return !shown.IsLoading(); }));
        shown.SetUpdateEnable(true);
        shown.SetDrawEnable(true);
        LayoutLayerMgr::GetInstance().Regist([&shown] { shown.Draw(); }, LayoutLayerMgr::kUser1, kAloneMark);
        Frame();
        return DrawFrame([&] { shown.Update(); });
    }

    /// The picture of the movie saved under this name, drawn alone.
    Picture DrawAlone(const std::string& name) {
        FlashCommonInOut shown{name};
        const Picture picture = ShowAlone(shown);
        LayoutLayerMgr::GetInstance().Unregist(kAloneMark);
        return picture;
    }

    /// Saves TEST/`name`: a red picture over `area`, tinted yellow, whose fill is marked `mark` by hand, and a green
    /// one that nothing places, whose image number it returns.
    static std::uint32_t SaveMarkedRed(const std::string& name, std::uint32_t number, std::uint16_t mark,
                                       const ostrel::Rectangle& area, const ostrel::Matrix& matrix) {
        MovieWriter writer(name);
        Timeline root;
        root.Add({writer.Picture(writer.AddImage("red.tga", tools::Image(8, 8, tools::Color{255, 0, 0})), area),
                  {matrix, {.multipliers = {256, 256, 0, 256}}}});
        const std::uint32_t green = writer.AddImage("green.tga", tools::Image(8, 8, tools::Color{0, 255, 0}));
        Refilled(writer.Write(root, number), ostrel::ChunkDefineShapeGraphic::kImageFill, mark)
            .Save("data/Flash/TEST/" + name);
        return green;
    }

    /// "Dynamic", as the dynamic text "name" of the size given shows it, from the printer itself in each matrix, in the
    /// movie's camera, y upwards.
    static Picture PrintDynamicTexts(std::span<const ostrel::Matrix> matrices, int size) {
        LayoutLayerMgr::GetInstance().Clear();
        LayoutLayerMgr::GetInstance().Regist(
            [&] {
                float x = 0.0F;
                float y = 0.0F;
                float width = 0.0F;
                float height = 0.0F;
                qoDrawGetViewport(&x, &y, &width, &height, nullptr, nullptr);
                constexpr float kDepthRange = 1000.0F;
                qoCameraSetOrtho(x, x + width, y + height, y, -kDepthRange, kDepthRange);
                constexpr qoVector3 kEye = {0.0F, 0.0F, 10.0F};
                constexpr qoVector3 kOrigin = {};
                constexpr qoVector3 kUp = {0.0F, 1.0F, 0.0F};
                qoCameraLookAt(&kEye, &kOrigin, &kUp);
                for (const ostrel::Matrix& matrix : matrices) {
                    const qoMatrixScope scope;
                    qoMatrix placement = qoMatrix::Identity();
                    placement.SetRow(0, qoVector3{matrix.a, matrix.c, 0.0F});
                    placement.SetRow(1, qoVector3{matrix.b, matrix.d, 0.0F});
                    placement.SetRow(3, qoVector3{matrix.tx, -matrix.ty, 0.0F});
                    qoMatrixSet(&placement);
                    Sys::Font::SetDrawMode(qoBlendAlpha);
                    Sys::Font::SetCharCode(Sys::Font::kUtf8);
                    Sys::Font::SetMatrix(placement);
                    Sys::Font::SetColor({1.0F, 1.0F, 1.0F, 1.0F});
                    Sys::Font::SetSecondColor({});
                    Sys::Font::SetFont(Sys::Flash::GetDynamicTextFont("", size, nullptr));
                    Sys::Font::SetPos(0, Sys::Flash::GetBaseLine(size));
                    Sys::Font::Print("Dynamic");
                    Sys::Font::SetMatrix(qoMatrix::Identity());
                    Sys::Font::SetFont(Sys::Font::kSystem);
                }
            },
            LayoutLayerMgr::kUser1);
        const Picture printed = DrawFrame();
        LayoutLayerMgr::GetInstance().Clear();
        return printed;
    }

    /// Saves TEST/`name`, the dynamic text "name" in each of `matrices`, and expects it drawn as the printer itself
    /// prints "Dynamic" in them, over more than `least` pixels.
    void ExpectDynamicTextsPrinted(const std::string& name, std::span<const ostrel::Matrix> matrices, int least) {
        constexpr int kSize = 28;
        MovieWriter writer(name);
        Timeline root;
        for (const ostrel::Matrix& matrix : matrices) {
            root.Add({writer.DynamicText({.text = "name", .size = kSize, .width = 600}), {matrix, {}}});
        }
        SaveMovie(writer, root, "TEST/" + name);
        const Picture drawn = DrawAlone("TEST/" + name);
        const Picture printed = PrintDynamicTexts(matrices, kSize);
        Keep(drawn, "player-" + name);
        EXPECT_GT(CountOthers(drawn, {0, 0, drawn.width, drawn.height}, kBlack), least) << "the texts show";
        EXPECT_EQ(CountDifferences(drawn, printed), 0);
    }

    static constexpr int kAloneMark = 9;  ///< Of the layer of a movie drawn alone: none of the menu script's.

    /// A movie of its own, drawn after the other, over its last text.
    static constexpr ostrel::Rectangle kCover = {30, 520, 430, 580};

    FlashCommonInOut movie{"TEST/SHOW"};
    FlashCommonInOut cover{"TEST/COVER"};
};

TEST_F(PlayerTest, DrawsPicturesMasksBlendsAndBothKindsOfText) {
    const Picture picture = Frame();
    Keep(picture, "player");
    EXPECT_TRUE(picture.At(80, 80).LooksLike(kRed));
    EXPECT_TRUE(picture.At(140, 80).LooksLike(kGreen));
    EXPECT_TRUE(picture.At(80, 140).LooksLike(kBlue));
    EXPECT_TRUE(picture.At(50, 50).LooksLike({255, 255, 0}));
    EXPECT_EQ(Ink(picture, {180, 0, 170, 200}), (Area{220, 60, 40, 30}));
    EXPECT_EQ(Ink(picture, {350, 0, 200, 200}), (Area{440, 60, 40, 30})) << "a mirrored mask";

    const Area title = Ink(picture, {0, 200, 700, 70});
    EXPECT_NEAR(title.x, 41, 3);
    EXPECT_GT(title.width, 200);
    const Area field = Ink(picture, {0, 275, 700, 50});
    EXPECT_NEAR(field.x + field.width, 440, 3);
    EXPECT_GT(field.width, 60);

    EXPECT_FALSE(movie.SetImage("other.tga", 1));
    EXPECT_TRUE(movie.SetImage("quarters.tga", 0x12345678));
    EXPECT_TRUE(Frame().At(80, 140).LooksLike(test::kWhite)) << "a texture that does not exist";
}

TEST_F(PlayerTest, ABoxDrawnAfterTextsHidesThemInTheirMovieOrAnother) {
    const Area box = {30, 390, 400, 90};
    const Area other = {30, 520, 400, 60};
    const Picture printed = Frame();
    EXPECT_EQ(CountOthers(printed, box, kBlue), 0) << "printed";
    EXPECT_EQ(CountOthers(printed, other, kBlue), 0) << "printed, another movie's box";
    UseGlyphCache();
    Frame();
    const Picture cached = Frame();
    Keep(cached, "player-covered");
    EXPECT_EQ(CountOthers(cached, box, kBlue), 0) << "cached";
    EXPECT_EQ(CountOthers(cached, other, kBlue), 0) << "cached, another movie's box";
}

TEST_F(PlayerTest, ACachedTextLooksTheSameAndChangesOnlyWhenItIsCleaned) {
    UseGlyphCache();
    const Picture printed = Frame();
    Frame();
    AddMenuLayoutText("_sl_title", "Other");
    EXPECT_EQ(CountDifferences(printed, Frame()), 0);

    movie.CleanFontCache();
    const Picture changed = Frame();
    EXPECT_GT(CountDifferences(printed, changed), 500);
    Frame();
    AddMenuLayoutText("_sl_title", "Unseen");
    EXPECT_EQ(CountDifferences(changed, Frame()), 0);

    AddMenuLayoutText("_sl_title", "Other");
    DropGlyphCache();
    EXPECT_EQ(CountDifferences(changed, Frame()), 0) << "without the texture";
    UseGlyphCache();
    EXPECT_EQ(CountDifferences(changed, Frame()), 0) << "with a new one";
}

// The glyph cache's depth and stencil are never cleared, so whatever they hold must not touch a printed text.
TEST_F(PlayerTest, ATextPrintedOverTheNearestDepthLooksTheSame) {
    UseGlyphCache();
    const Picture printed = Frame();
    DropGlyphCache();
    UseGlyphCacheWithNearDepth();
    EXPECT_EQ(CountDifferences(printed, Frame()), 0);
    EXPECT_EQ(CountDifferences(printed, Frame()), 0) << "drawn from the cache";
}

// A printed glyph is drawn as a movie quad, several to a draw; the cached text is drawn by the text program from the
// glyphs' own ink, so the two must agree in every colour transform and blend, and between pixels.
TEST_F(PlayerTest, ATextPrintedInAnyColourAndBlendLooksAsItsCachedPicture) {
    MovieWriter writer("TINTS");
    Timeline multiplied;
    multiplied.Add({writer.StaticText("_sl_title", 28), {{.tx = 20, .ty = 20}, {.multipliers = {120, 256, 200, 256}}}});
    Timeline added;
    added.Add({writer.StaticText("_sl_title", 28), {{.tx = 20, .ty = 20}, {.offsets = {0, 0, 90, 0}}}});
    Timeline root;
    root.Add({writer.Box({0, 0, 700, 560}, {90, 90, 90, 255})})
        .Add({writer.StaticText("_sl_title", 28),
              {{.tx = 40, .ty = 60}, {.multipliers = {200, 256, 120, 180}, .offsets = {40, -20, 0, 30}}}})
        .Add({writer.StaticText("_sl_title", 28),
              {{.tx = 40, .ty = 140}, {.multipliers = {256, 256, 256, 256}, .offsets = {0, 0, 0, 120}}}})
        .Add({.character = writer.Sprite(multiplied), .pose = At(20, 200), .blend = ostrel::BlendMode::Multiply})
        .Add({.character = writer.Sprite(added), .pose = At(20, 280), .blend = ostrel::BlendMode::Add})
        .Add({writer.StaticText("_sl_title", 28), {{.tx = 40.3F, .ty = 420.6F}, {}}});
    SaveMovie(writer, root, "TEST/TINTS");
    const auto [printed, cached] = DrawPrintedAndCached("TEST/TINTS");
    Keep(printed, "player-tints");
    for (const int top : {40, 120, 200, 280, 400}) {
        EXPECT_GT(CountOthers(printed, {0, top, 700, 70}, {90, 90, 90}), 300) << "the text at " << top << " shows";
    }
    EXPECT_EQ(CountDifferences(printed, cached), 0);
}

// A cached text that its matrix only moves is drawn as a quad of the movie's own, and under any other matrix as the
// text program's sprite, which shows what it must look like: in every colour transform and blend, wherever it stands
// between pixels. Just beside a pixel's centre, the farther from the screen's top left corner the more, the two would
// round apart: there the sprite is drawn. On a centre itself the sprite's look is its own rounding's, which the least
// scale changes, so no text stands there.
TEST_F(PlayerTest, ACachedTextMovedByAFractionOfAPixelLooksAsItsSprite) {
    const float sprite = std::nextafter(1.0F, 2.0F);  // Scales the text by too little to move any of its pixels.
    const ostrel::ColorTransform tints[] = {
        {},
        {.multipliers = {200, 256, 120, 180}, .offsets = {40, -20, 0, 30}},
        {.offsets = {0, 0, 0, 120}},
        {.multipliers = {256, 256, 256, -40}, .offsets = {0, 0, 0, 200}},
    };
    const ostrel::BlendMode blends[] = {ostrel::BlendMode::Unset, ostrel::BlendMode::Multiply, ostrel::BlendMode::Add};
    struct Row {
        float top;
        float fraction;  ///< Of a pixel, across and down.
    };
    std::vector<Row> rows;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        if (sixteenth != 8) {
            rows.push_back({10.0F + 28.0F * static_cast<float>(rows.size()), static_cast<float>(sixteenth) / 16.0F});
        }
    }
    rows.insert(rows.end(), {{640.0F, 0.535F}, {680.0F, 0.465F}, {720.0F, 0.535F}});
    const auto draw = [&](const std::string& name, float scale) {
        MovieWriter writer(name);
        Timeline root;
        root.Add({writer.Box({0, 0, 700, 760}, {90, 90, 90, 255})});
        for (size_t blend = 0; blend < std::size(blends); ++blend) {
            Timeline texts;
            for (size_t each = 0; each < rows.size(); ++each) {
                const Row& row = rows[each];
                const ostrel::Matrix matrix = {.a = scale,
                                               .tx = 20.0F + 220.0F * static_cast<float>(blend) + row.fraction,
                                               .ty = row.top + row.fraction};
                texts.Add({writer.StaticText("_sl_title", 28), {matrix, tints[each % std::size(tints)]}});
            }
            root.Add({.character = writer.Sprite(texts), .blend = blends[blend]});
        }
        SaveMovie(writer, root, "TEST/" + name);
        const Picture cached = DrawPrintedAndCached("TEST/" + name).second;
        DropGlyphCache();
        return cached;
    };
    const Picture quads = draw("QUADS", 1.0F);
    const Picture sprites = draw("SPRITES", sprite);
    Keep(quads, "player-cached-quads");
    for (const int top : {20, 260, 640}) {
        EXPECT_GT(CountOthers(quads, {0, top, 700, 60}, {90, 90, 90}), 1000) << "the texts at " << top << " show";
    }
    EXPECT_EQ(CountDifferences(quads, sprites), 0);
}

// Glyphs drawn together are placed upright and at their own size, so a scaled, slanted or turned text must be printed
// in its own matrix: it then agrees with its cached picture, which is drawn in that matrix, but for the few edge pixels
// where the two pictures' nearest texels round apart.
TEST_F(PlayerTest, AScaledOrSlantedTextIsPrintedInItsMatrix) {
    MovieWriter writer("TURNS");
    Timeline root;
    root.Add({writer.Box({0, 0, 700, 560}, {90, 90, 90, 255})})
        .Add({writer.StaticText("_sl_title", 28), {{.a = 2, .d = 2, .tx = 40, .ty = 80}, {}}})
        .Add({writer.StaticText("_sl_title", 28), {{.b = 0.2F, .c = -0.3F, .tx = 80, .ty = 300}, {}}});
    SaveMovie(writer, root, "TEST/TURNS");
    const auto [printed, cached] = DrawPrintedAndCached("TEST/TURNS");
    Keep(printed, "player-turns");
    for (const int top : {40, 280}) {
        EXPECT_GT(CountOthers(printed, {0, top, 700, 160}, {90, 90, 90}), 300) << "the text at " << top << " shows";
    }
    constexpr int kRoundedApart = 40;
    EXPECT_LT(CountDifferences(printed, cached), kRoundedApart);
}

// Shrunk, a cached text is read from the glyph cache as its glyphs are from their pages when it is printed: the two
// differ only as far as the cached text's sprite lands a little off its place.
TEST_F(PlayerTest, AShrunkCachedTextLooksAsItsPrintedForm) {
    MovieWriter writer("SHRUNKCACHED");
    Timeline root;
    root.Add({writer.Box({0, 0, 700, 300}, {90, 90, 90, 255})})
        .Add({writer.StaticText("_sl_title", 28), {{.a = 0.5F, .d = 0.5F, .tx = 40.25F, .ty = 40.75F}, {}}})
        .Add({writer.StaticText("_sl_title", 28), {{.a = 0.42F, .d = 0.42F, .tx = 40.5F, .ty = 120.5F}, {}}});
    SaveMovie(writer, root, "TEST/SHRUNKCACHED");
    const auto [printed, cached] = DrawPrintedAndCached("TEST/SHRUNKCACHED");
    Keep(cached, "player-shrunk-cached");
    int worst = 0;
    for (const int top : {30, 110}) {
        EXPECT_GT(CountOthers(printed, {0, top, 700, 40}, {90, 90, 90}), 150) << "the text at " << top << " shows";
    }
    for (size_t i = 0; i < printed.pixels.size(); ++i) {
        worst = std::max(worst, std::abs(printed.pixels[i].g - cached.pixels[i].g));
    }
    constexpr int kLandsOff = 48;
    EXPECT_LT(worst, kLandsOff);
}

// Under half or one and a half its size, or a shear of one, many of a text's pixel centres lie on the borders of its
// texels, where only the printer's own rounding gives the letters the look that they have always had.
TEST_F(PlayerTest, AScaledOrShearedTextLooksAsThePrinterPrintsItInItsMatrix) {
    const ostrel::Matrix matrices[] = {
        {.a = 0.5F, .d = 0.5F, .tx = 40, .ty = 40},
        {.a = 1.5F, .d = 1.5F, .tx = 40, .ty = 120},
        {.c = -1, .tx = 100, .ty = 300},
    };
    ExpectDynamicTextsPrinted("PRINTED", matrices, 1000);
}

// Moved to half a pixel, across or down, a text's pixel centres lie on the borders of its texels too, where the
// printer's own rounding gives the look; also under a matrix that only moves it to within a millionth.
TEST_F(PlayerTest, ATextMovedByHalfAPixelLooksAsThePrinterPrintsIt) {
    const ostrel::Matrix matrices[] = {
        {.tx = 40.5F, .ty = 40},
        {.tx = 340, .ty = 40.5F},
        {.a = 1.00000012F, .d = 1.00000012F, .tx = 40.5F, .ty = 120.5F},
        {.a = 0.99999994F, .d = 0.99999994F, .tx = 340.5F, .ty = 120.5F},
        {.b = 1.0e-6F, .tx = 40.5F, .ty = 200},
        {.c = -1.0e-6F, .tx = 340, .ty = 200.5F},
        {.tx = 840.25F, .ty = 300.75F},
    };
    ExpectDynamicTextsPrinted("HALVES", matrices, 2000);
}

// A dial's numbers are turned round its face and back upright, so that their matrices scale by a few parts in ten
// million less than one. Such a text looks as it does only moved to its place, printed and from the glyph cache, also
// between the ticks that are drawn turned before and after it.
TEST_F(PlayerTest, ATextTurnedAndTurnedBackLooksAsOneOnlyMoved) {
    // The left half of the screen holds the texts turned round and back, the right half the same texts only moved,
    // a whole number of pixels further. Each half's ticks lie to the right of its texts, which alone are compared: a
    // tick's edges at another place are rounded otherwise.
    constexpr float kPi = 3.14159265F;
    constexpr int kMarks = 10;
    constexpr int kHalf = 640;
    constexpr int kTexts = 440;
    MovieWriter writer("TURNEDBACK");
    const auto text = writer.StaticText("_sl_title", 16);
    const auto tick = writer.Box({-1.5F, -40, 1.5F, -28}, {200, 200, 200, 255});
    const auto turning = [](float turn) {
        return ostrel::Matrix{.a = std::cos(turn), .b = std::sin(turn), .c = -std::sin(turn), .d = std::cos(turn)};
    };
    Timeline root;
    for (const bool turned : {true, false}) {
        const float across = turned ? 0.0F : static_cast<float>(kHalf);
        for (int mark = 0; mark <= kMarks; ++mark) {
            const float turn = (-135.0F + 270.0F * static_cast<float>(mark) / kMarks) * kPi / 180.0F;
            ostrel::Matrix around = turning(turn);
            around.tx = 540.0F + across;
            around.ty = 400.0F;
            // Places that fall a quarter of a pixel off the pixels' centres, as a dial's do.
            const ostrel::Matrix place = {.tx = 60.25F + across + 20.0F * static_cast<float>(mark % 3),
                                          .ty = 40.75F + 60.0F * static_cast<float>(mark)};
            root.Add({tick, {around, {}}});
            if (turned) {
                Timeline upright;
                upright.Add({text, {turning(-turn), {}}});
                Timeline aroundThenBack;
                aroundThenBack.Add({writer.Sprite(upright), {turning(turn), {}}});
                root.Add({writer.Sprite(aroundThenBack), {place, {}}});
            } else {
                root.Add({text, {place, {}}});
            }
        }
    }
    SaveMovie(writer, root, "TEST/TURNEDBACK");
    const auto [printed, cached] = DrawPrintedAndCached("TEST/TURNEDBACK");
    Keep(printed, "player-turned-back");
    EXPECT_GT(CountOthers(printed, {40, 20, 400, 700}, kBlack), 2000) << "the texts show";
    for (const Picture* picture : {&printed, &cached}) {
        int differences = 0;
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < kTexts; ++x) {
                differences += !picture->At(x, y).LooksLike(picture->At(x + kHalf, y), 3);
            }
        }
        EXPECT_EQ(differences, 0) << (picture == &printed ? "printed" : "from the glyph cache");
    }
}

// A text drawn at a fraction of its size, as the labels over the rivals are, must look as its picture at full size
// looks shrunk, every pixel the mean of what it covers: where each pixel read its one nearest texel, whole strokes and
// narrow letters went missing, and "RIVAL 10" read "R VAL 10".
TEST_F(PlayerTest, AShrunkTextKeepsEveryStrokeWhereverItStands) {
    AddMenuLayoutText("rival", "RIVAL 10");
    AddMenuLayoutText("metres", "16 m");
    constexpr float kSize = 20;
    constexpr int kWhole = 30;  // Rows of a line of the text at full size.
    const char* const texts[] = {"rival", "metres"};
    // At half its size, each pixel covers four texels whole.
    struct Scale {
        float scale;
        float most;  ///< Off the mean ink.
    };
    const Scale scales[] = {{0.5F, 0.02F}, {0.42F, 0.4F}, {0.34F, 0.4F}};
    const float shifts[] = {0.0F, 0.25F, 0.5F, 0.75F};
    const auto left = [](int text) { return 20.0F + 300.0F * static_cast<float>(text); };
    const auto top = [&](int scale, int shift) {
        return 60.0F + 20.0F * static_cast<float>(scale * static_cast<int>(std::size(shifts)) + shift);
    };
    MovieWriter writer("SHRUNK");
    Timeline root;
    for (int text = 0; text < 2; ++text) {
        root.Add({writer.DynamicText({.text = texts[text], .size = kSize, .width = 300}), At(left(text), 10)});
        for (int scale = 0; scale < static_cast<int>(std::size(scales)); ++scale) {
            for (int shift = 0; shift < static_cast<int>(std::size(shifts)); ++shift) {
                const float s = scales[scale].scale;
                const float fraction = shifts[shift];
                root.Add({writer.DynamicText({.text = texts[text], .size = kSize, .width = 300}),
                          {{.a = s, .d = s, .tx = left(text) + fraction, .ty = top(scale, shift) + fraction}, {}}});
            }
        }
    }
    SaveMovie(writer, root, "TEST/SHRUNK");
    const Picture drawn = DrawAlone("TEST/SHRUNK");
    Keep(drawn, "player-shrunk");

    // The white text at full size, as a share of ink at each of its pixels; outside them, none.
    const auto ink = [&](int text, float x, float y) {
        const int column = static_cast<int>(std::floor(x));
        const int row = static_cast<int>(std::floor(y));
        return column < 0 || row < 0 || column >= 280 || row >= kWhole
                   ? 0.0F
                   : static_cast<float>(drawn.At(static_cast<int>(left(text)) + column, 10 + row).g) / 255.0F;
    };
    // The mean ink over the part of the full-size text that a pixel of the shrunk one covers.
    const auto covered = [&](int text, float scale, float x0, float y0) {
        const float x1 = x0 + 1.0F / scale;
        const float y1 = y0 + 1.0F / scale;
        float sum = 0.0F;
        for (float y = std::floor(y0); y < y1; ++y) {
            const float high = std::min(y + 1.0F, y1) - std::max(y, y0);
            for (float x = std::floor(x0); x < x1; ++x) {
                sum += ink(text, x, y) * high * (std::min(x + 1.0F, x1) - std::max(x, x0));
            }
        }
        return sum * scale * scale;
    };
    for (int text = 0; text < 2; ++text) {
        for (int scale = 0; scale < static_cast<int>(std::size(scales)); ++scale) {
            for (int shift = 0; shift < static_cast<int>(std::size(shifts)); ++shift) {
                const float s = scales[scale].scale;
                const float x0 = left(text) + shifts[shift];
                const float y0 = top(scale, shift) + shifts[shift];
                float worst = 0.0F;
                float inked = 0.0F;
                for (int y = static_cast<int>(y0) - 1; y < static_cast<int>(y0 + s * kWhole) + 1; ++y) {
                    for (int x = static_cast<int>(x0) - 1; x < static_cast<int>(x0 + s * 280) + 1; ++x) {
                        const float expected =
                            covered(text, s, (static_cast<float>(x) - x0) / s, (static_cast<float>(y) - y0) / s);
                        const float shows = static_cast<float>(drawn.At(x, y).g) / 255.0F;
                        worst = std::max(worst, std::abs(shows - expected));
                        inked += shows;
                    }
                }
                EXPECT_GT(inked, 10.0F) << texts[text] << " at " << s << " shows";
                EXPECT_LT(worst, scales[scale].most) << texts[text] << " at " << s << ", shifted by " << shifts[shift];
            }
        }
    }
}

TEST_F(PlayerTest, AShapeTransparentAllOverIsLeftOutAndNothingElse) {
    using ostrel::ColorTransform;
    // Alpha multiplier and offset that add up to 0 or less: nothing of these can show.
    const ColorTransform kGone = {.multipliers = {256, 256, 256, 0}};
    const ColorTransform kCancelled = {.multipliers = {256, 256, 256, 128}, .offsets = {0, 0, 0, -128}};
    // An offset alone shows a picture whose multiplier is 0.
    const ColorTransform kByOffset = {.multipliers = {256, 256, 256, 0}, .offsets = {0, 0, 0, 128}};
    constexpr Area kShown = {600, 300, 64, 64};

    MovieWriter writer("GHOSTS");
    const tools::Image white(8, 8, [](int, int) { return tools::Color{255, 255, 255}; });
    const std::uint32_t image = writer.AddImage("white.tga", white);
    Timeline mask;
    mask.Add({writer.Picture(image, {0, 0, 300, 300}), {{}, kGone}});
    Timeline masked;
    masked.Add({.character = writer.Sprite(mask), .masksUpTo = 1})
        .Add({writer.Box({0, 0, 300, 300}, tools::movie::kWhite), {{.tx = 50}, kCancelled}});
    Timeline root;
    root.Add({writer.Picture(image, {0, 0, 1360, 768}), {{}, kGone}})
        .Add({writer.Picture(image, {100, 100, 900, 700}), {{}, kCancelled}})
        .Add({writer.Box({0, 0, 1360, 768}, {255, 0, 0, 255}), {{}, kGone}})
        .Add({.character = writer.Sprite(masked), .pose = At(40, 40), .blend = ostrel::BlendMode::Multiply})
        .Add({writer.Picture(image, {0, 0, 64, 64}), {{.tx = kShown.x, .ty = kShown.y}, kByOffset}});
    SaveMovie(writer, root, "TEST/GHOSTS");
    FlashCommonInOut ghosts{"TEST/GHOSTS"};
    ghosts.Create();
    ASSERT_TRUE(WaitUntil([&] { return !ghosts.IsLoading(); }));
    ghosts.SetUpdateEnable(true);
    LayoutLayerMgr::GetInstance().Regist([&] { ghosts.Draw(); }, LayoutLayerMgr::kUser1);
    const auto frame = [&](bool withGhosts) {
        ghosts.SetDrawEnable(withGhosts);
        Frame();
        const Picture picture = DrawFrame([&] {
            movie.Update();
            ghosts.Update();
        });
        return std::pair(picture, qoDisplayGetCounter());
    };

    const auto [without, withoutVertices] = frame(false);
    const auto [with, withVertices] = frame(true);
    Keep(with, "player-transparent");
    int differences = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const bool shown =
                x >= kShown.x && x < kShown.x + kShown.width && y >= kShown.y && y < kShown.y + kShown.height;
            differences += !shown && with.At(x, y) != without.At(x, y);
        }
    }
    EXPECT_EQ(differences, 0) << "colour or alpha";
    const Pixel below = without.At(kShown.x + 32, kShown.y + 32);
    EXPECT_GT(with.At(kShown.x + 32, kShown.y + 32).r, below.r + 100) << "the picture shown by its offset";
    // The box seen through the mask, which has no alpha test and so is drawn, and the picture shown by its offset:
    // two triangles each, and nothing of the others.
    constexpr std::size_t kQuadBytes = 6 * 12 * sizeof(float);
    EXPECT_EQ(withVertices - withoutVertices, 2 * kQuadBytes);
}

TEST_F(PlayerTest, QuadsDrawnTogetherLookAsTheyDoDrawnOneByOne) {
    // Overlapping, see-through, turned and scaled quads of one picture and of plain colour, each under its own matrix,
    // in two rows taken in turn: a quad may be drawn ahead of the other row's, but never of one that it overlaps. Some
    // pictures are reddened by an offset, which the plain quads drawn with them must not take. In the second movie
    // each is a sprite of its own with the normal blend, whose change of mode draws it alone.
    const auto movie = [this](const char* name, bool apart) {
        MovieWriter writer(name);
        const tools::Image ramp(16, 16, [](int x, int y) {
            return tools::Color{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200,
                                static_cast<std::uint8_t>(120 + x * 8)};
        });
        const std::uint32_t image = writer.AddImage("ramp.tga", ramp);
        const auto picture = writer.Picture(image, {0, 0, 120, 90});
        const auto box = writer.Box({0, 0, 70, 50}, {40, 220, 90, 160});
        Timeline root;
        for (int each = 0; each < 24; ++each) {
            const float turn = 0.1F * static_cast<float>(each);
            const ostrel::Matrix matrix = {
                .a = std::cos(turn) * (1 + 0.05F * static_cast<float>(each % 5)),
                .b = std::sin(turn),
                .c = -std::sin(turn),
                .d = std::cos(turn),
                .tx = 200.0F + 37.5F * static_cast<float>(each),
                .ty = 150.0F + 300.0F * static_cast<float>(each % 2) + 13.25F * static_cast<float>(each % 7)};
            const ostrel::ColorTransform tint = {
                .multipliers = {256, 256, 256, static_cast<ostrel::si16>(90 + each * 6)},
                .offsets = {static_cast<ostrel::si16>(each % 4 == 1 ? 60 : 0), 0, 0, 0}};
            const auto character = each % 3 == 2 ? box : picture;
            if (apart) {
                Timeline alone;
                alone.Add({character, {matrix, tint}});
                root.Add({.character = writer.Sprite(alone), .blend = ostrel::BlendMode::Normal});
            } else {
                root.Add({character, {matrix, tint}});
            }
        }
        SaveMovie(writer, root, std::string("TEST/") + name);
    };
    movie("TOGETHER", false);
    movie("APART", true);
    const Picture together = DrawAlone("TEST/TOGETHER");
    const Picture apart = DrawAlone("TEST/APART");
    Keep(together, "player-together");
    EXPECT_GT(CountOthers(together, {0, 0, together.width, together.height}, kBlack), 50000) << "the quads show";
    EXPECT_EQ(CountDifferences(together, apart), 0);
}

TEST_F(PlayerTest, PicturesWithoutTheirClearMarginsLookAsTheWholePictures) {
    // A lettering drawn whole, one texel to a pixel; the edge of a frame, stretched along and slightly enlarged
    // across as a bordered picture's pieces are; a cell of a ring's top and a strip along a glow's top, the one near
    // a texel to a pixel, the other enlarged six times, as an art's cells are. Each is drawn moved by
    // fractions of a pixel, enlarged, shrunk, turned, tinted with an offset and with the adding and the multiplying
    // blends, over a grey ground: once whole and once without its clear margins.
    struct Piece {
        tools::Image picture;
        ostrel::Rectangle box;
        ostrel::Rectangle texture;
    };
    const auto art = [](const char* kind) { return tools::movie::PaintArt(kind)->image; };
    const float rimShare = 12.0F / 32;
    const float rimInset = 0.5F / 32;
    const float bigInset = 0.5F / 256;
    const tools::Image lettering = tools::movie::PaintHeading("R8", 72);
    const Piece pieces[] = {
        {lettering,
         {0, 0, static_cast<float>(lettering.Width()), static_cast<float>(lettering.Height())},
         {0, 0, 1, 1}},
        {art("rim"), {0, 0, 150, 12}, {rimShare, rimInset, 1 - rimShare, rimShare}},
        {art("ring"), {0, 0, 104, 78}, {0.3F, bigInset, 0.7F, 0.3F}},
        {art("glow"), {0, 0, 200, 50}, {0.0F, 0.0F, 0.5F, 0.12F}},
    };
    const float turn = 0.4F;
    const Pose poses[] = {
        At(10, 10),
        {.matrix = {.a = 1.7F, .d = 1.7F, .tx = 200.25F, .ty = 10.5F}},
        {.matrix = {.a = 0.45F, .d = 0.6F, .tx = 480.5F, .ty = 20.75F}},
        {.matrix = {.a = std::cos(turn),
                    .b = std::sin(turn),
                    .c = -std::sin(turn),
                    .d = std::cos(turn),
                    .tx = 700,
                    .ty = 10}},
        {At(900, 10).matrix, {.multipliers = {256, 128, 0, 200}, .offsets = {60, 0, 0, 0}}},
    };
    const auto movie = [&](const char* name, bool shown) {
        MovieWriter writer(name);
        Timeline root;
        root.Add({writer.Box({0, 0, 1360, 768}, {90, 90, 90, 255})});
        for (size_t each = 0; each < std::size(pieces); ++each) {
            const Piece& piece = pieces[each];
            const std::uint32_t image = writer.AddImage("piece" + std::to_string(each) + ".tga", piece.picture);
            std::vector<Graphic> graphics;
            if (!shown) {
                graphics.push_back({QuadOf(piece.box, piece.texture), image});
            } else if (const auto part = ShownPart(piece.picture, piece.box, piece.texture)) {
                graphics.push_back({QuadOf(part->first, part->second), image});
                const auto area = [](const ostrel::Rectangle& box) {
                    return (box.xmax - box.xmin) * (box.ymax - box.ymin);
                };
                EXPECT_LT(area(part->first), 0.8F * area(piece.box)) << "piece " << each << " has clear margins";
            }
            const Character character = writer.Shape(graphics, piece.box);
            Timeline blended;
            blended.Add({character, At(0, 0)});
            const float row = 180.0F * static_cast<float>(each);
            for (const Pose& pose : poses) {
                Pose placed = pose;
                placed.matrix.ty += row;
                root.Add({character, placed});
            }
            root.Add({.character = writer.Sprite(blended), .pose = At(1100, row + 10), .blend = ostrel::BlendMode::Add})
                .Add({.character = writer.Sprite(blended),
                      .pose = At(1230, row + 10),
                      .blend = ostrel::BlendMode::Multiply});
        }
        SaveMovie(writer, root, std::string("TEST/") + name);
    };
    movie("PIECES_WHOLE", false);
    movie("PIECES_SHOWN", true);
    const Picture whole = DrawAlone("TEST/PIECES_WHOLE");
    const Picture shown = DrawAlone("TEST/PIECES_SHOWN");
    Keep(shown, "player-pieces");
    EXPECT_GT(CountOthers(whole, {0, 0, whole.width, whole.height}, {90, 90, 90}), 20000) << "the pieces show";
    // Where the texture coordinates are interpolated over another quad, a filtered sample may round to the next step.
    int differences = 0;
    int beyondAStep = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i) {
        differences += whole.pixels[i] != shown.pixels[i];
        beyondAStep += !whole.pixels[i].LooksLike(shown.pixels[i], 1);
    }
    EXPECT_EQ(beyondAStep, 0);
    EXPECT_LT(differences, 200) << differences;
}

TEST_F(PlayerTest, QuadsDrawnTogetherKeepTheirOwnPlaceAndOffset) {
    // Two quads of one grey picture that would share a draw but for their colour offsets: the first turned a quarter
    // round and reddened, the second sheared and left grey. Where each lands is worked out here, not by the renderer.
    MovieWriter writer("PLACED");
    const std::uint32_t grey = writer.AddImage("grey.tga", tools::Image(16, 16, tools::Color{128, 128, 128}));
    const auto picture = writer.Picture(grey, {0, 0, 100, 20});
    Timeline root;
    root.Add({picture, {{.a = 0, .b = 1, .c = -1, .d = 0, .tx = 300, .ty = 100}, {.offsets = {100, 0, 0, 0}}}});
    root.Add({picture, {{.a = 1, .b = 0, .c = 0.5F, .d = 1, .tx = 500, .ty = 300}, {}}});
    SaveMovie(writer, root, "TEST/PLACED");
    const Picture shown = DrawAlone("TEST/PLACED");
    Keep(shown, "player-placed");

    const auto expectNear = [](Area area, Area expected, const char* what) {
        EXPECT_NEAR(area.x, expected.x, 1) << what << ' ' << area;
        EXPECT_NEAR(area.y, expected.y, 1) << what << ' ' << area;
        EXPECT_NEAR(area.x + area.width, expected.x + expected.width, 1) << what << ' ' << area;
        EXPECT_NEAR(area.y + area.height, expected.y + expected.height, 1) << what << ' ' << area;
    };
    // (x, y) goes to (a x + c y + tx, b x + d y + ty).
    expectNear(Ink(shown, {150, 0, 250, 260}), {280, 100, 20, 100}, "turned");
    expectNear(Ink(shown, {450, 250, 250, 200}), {500, 300, 110, 20}, "sheared");
    const Pixel turned = shown.At(290, 150);
    const Pixel sheared = shown.At(555, 310);
    EXPECT_GT(turned.r, turned.g + 60) << turned;
    EXPECT_TRUE(sheared.LooksLike({128, 128, 128}, 8)) << sheared;
}

TEST_F(PlayerTest, APictureThatSamplesOnlyOpaqueWhiteLooksTheSameDrawnWithoutItsTexture) {
    using ostrel::BlendMode;
    using ostrel::ChunkDefineShapeGraphic;
    using ostrel::ColorTransform;
    // Under every tint that leaves the plain program to draw it, over a backdrop that the blends mix with.
    const struct {
        ColorTransform tint;
        BlendMode blend;
    } kCases[] = {
        {{}, BlendMode::Normal},
        {{.multipliers = {256, 256, 256, 128}}, BlendMode::Normal},
        {{.multipliers = {200, 100, 37, 230}}, BlendMode::Normal},
        {{.multipliers = {512, 300, 256, 300}}, BlendMode::Normal},
        {{.multipliers = {256, 128, 64, 200}}, BlendMode::Add},
        {{.multipliers = {90, 256, 256, 256}}, BlendMode::Subtract},
        {{.multipliers = {256, 256, 256, 3}}, BlendMode::Normal},
    };
    const auto write = [&](std::uint32_t number, std::uint16_t fill) {
        MovieWriter writer("WHITE");
        const tools::Image backdrop(64, 64, [](int x, int y) {
            return tools::Color{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 200};
        });
        const std::uint32_t white = writer.AddImage("white.tga", tools::Image(32, 32, tools::Color{255, 255, 255}));
        Timeline root;
        root.Add({writer.Picture(writer.AddImage("backdrop.tga", backdrop), {0, 0, 1360, 768})});
        float x = 13.5F;
        for (const auto& row : kCases) {
            const Character piece = writer.Shape({{QuadOf({0, 0, 150, 333}, {0.4F, 0.3F, 0.6F, 0.7F}), white}});
            const Character blended = writer.Sprite(Timeline().Add({piece}));
            root.Add({.character = blended,
                      .pose = {{.a = 1.1F, .b = 0.2F, .tx = x, .ty = 21.25F}, row.tint},
                      .blend = row.blend});
            x += 185;
        }
        // Into a mask, which counts what passes the alpha test, and through it, where nothing is alpha tested.
        Timeline masked;
        masked
            .Add({.character = writer.Shape({{QuadOf({0, 0, 500, 200}, {0.2F, 0.1F, 0.9F, 0.8F}), white}}),
                  .pose = {{}, {.multipliers = {256, 256, 256, 90}}},
                  .masksUpTo = 1})
            .Add({writer.Shape({{QuadOf({-40, 30, 700, 160}, {0, 0.5F, 1, 0.5F}), white}}),
                  {{.a = 0.9F, .b = -0.1F, .tx = 7.25F}, {.multipliers = {40, 256, 128, 180}}}});
        root.Add({writer.Sprite(masked), At(100.5F, 450)});
        tools::movie::MovieFiles files = writer.Write(root, number);
        if (fill != ChunkDefineShapeGraphic::kOpaqueWhiteImageFill) {
            files = Refilled(std::move(files), ChunkDefineShapeGraphic::kOpaqueWhiteImageFill, fill);
        }
        files.Save("data/Flash/TEST/" + std::to_string(number));
    };
    constexpr std::uint32_t kMarked = 0xF100;
    constexpr std::uint32_t kSampled = 0xF101;
    write(kMarked, ChunkDefineShapeGraphic::kOpaqueWhiteImageFill);
    write(kSampled, ChunkDefineShapeGraphic::kImageFill);
    const Picture marked = DrawAlone("TEST/" + std::to_string(kMarked));
    const Picture sampled = DrawAlone("TEST/" + std::to_string(kSampled));
    Keep(marked, "player-opaque-white");
    int differences = 0;
    for (size_t i = 0; i < marked.pixels.size(); ++i) {
        differences += marked.pixels[i] != sampled.pixels[i];
    }
    EXPECT_EQ(differences, 0) << "colour or alpha";
    EXPECT_TRUE(marked.At(60, 200).LooksLike({255, 255, 255})) << "the untinted piece is drawn";
}

TEST_F(PlayerTest, APictureMarkedOpaqueWhiteIsDrawnInTheColourOfItsTintAlone) {
    const std::uint32_t green = SaveMarkedRed("MARKED", 0xF102, ostrel::ChunkDefineShapeGraphic::kOpaqueWhiteImageFill,
                                              {0, 0, 64, 64}, At(600, 300).matrix);
    FlashCommonInOut marked{"TEST/MARKED"};
    const Picture picture = ShowAlone(marked);
    EXPECT_TRUE(picture.At(632, 332).LooksLike({255, 255, 0})) << "the tint's yellow, not the texture's red";

    // The mark is the movie's own picture's: one that the game puts in its place is drawn from its texture.
    ASSERT_TRUE(marked.SetImage("red.tga", marked.GetTextureTable()[green]));
    Frame();
    EXPECT_TRUE(DrawFrame([&] { marked.Update(); }).At(632, 332).LooksLike({0, 255, 0})) << "the green put in";
}

TEST_F(PlayerTest, AVerticalFadeDrawnFromItsCornersLooksLikeItsPicture) {
    using ostrel::BlendMode;
    using ostrel::ChunkDefineShapeGraphic;
    using ostrel::ColorTransform;
    constexpr int kRows = 64;
    const tools::Image ramp(kRows, kRows, [](int, int y) {
        const double opacity = (kRows - 0.5 - y) / kRows;
        return tools::Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(opacity * 255))};
    });
    // Stretched, shrunk, mirrored and upside down, at fractions of a pixel; over the whole ramp, past both of its
    // ends, inside it, and across one bend. Movie art stands upright: a turned quad's cut edges would meet the
    // rasteriser's rounding of corners, where a pixel whose centre lies on the edge may go either way.
    const struct {
        ostrel::Rectangle texture;
        ostrel::Matrix matrix;
        ColorTransform tint;
        BlendMode blend;
    } kCases[] = {
        {{0, 0, 1, 1}, {.a = 1.0F, .d = 1.0F, .tx = 10.5F, .ty = 20}, {}, BlendMode::Normal},
        {{0, -0.3F, 1, 1.4F},
         {.a = 0.6F, .d = 1.7F, .tx = 190, .ty = 15.25F},
         {.multipliers = {200, 100, 37, 230}},
         BlendMode::Normal},
        {{0.2F, 0.3F, 0.7F, 0.6F}, {.a = -1.0F, .d = 1.0F, .tx = 520, .ty = 40}, {}, BlendMode::Add},
        {{0, 0.97F, 1, 0.2F},
         {.a = 1.0F, .d = -1.0F, .tx = 560, .ty = 400},
         {.multipliers = {90, 256, 256, 256}},
         BlendMode::Subtract},
        {{0, 0, 1, 0.5F},
         {.a = 0.9F, .d = 0.4F, .tx = 800.75F, .ty = 60},
         {.multipliers = {512, 300, 256, 300}},
         BlendMode::Normal},
        {{0, 0, 1, 1},
         {.a = 1.0F, .d = 2.2F, .tx = 1100, .ty = 20},
         {.multipliers = {256, 256, 256, 128}},
         BlendMode::Normal},
        // One row's centre stretched over the whole quad, which lies on the ramp's first bend.
        {{0, 0.5F / kRows, 1, 0.5F / kRows},
         {.a = 0.5F, .d = 0.3F, .tx = 1270, .ty = 20},
         {.multipliers = {256, 256, 256, 128}},
         BlendMode::Normal},
    };
    const auto write = [&](std::uint32_t number, bool marked) {
        MovieWriter writer("FADE");
        const tools::Image backdrop(64, 64, [](int x, int y) {
            return tools::Color{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 200};
        });
        const std::uint32_t fade = writer.AddImage("fade.tga", ramp);
        Timeline root;
        root.Add({writer.Picture(writer.AddImage("backdrop.tga", backdrop), {0, 0, 1360, 768})});
        for (const auto& row : kCases) {
            const Character piece = writer.Shape({{QuadOf({0, 0, 150, 333}, row.texture), fade}});
            root.Add({.character = writer.Sprite(Timeline().Add({piece})),
                      .pose = {row.matrix, row.tint},
                      .blend = row.blend});
        }
        // Into a mask, which counts what passes the alpha test, and through it, where nothing is alpha tested.
        Timeline masked;
        masked
            .Add({.character = writer.Shape({{QuadOf({0, 0, 500, 200}, {0, -0.2F, 1, 1.1F}), fade}}),
                  .pose = {{}, {.multipliers = {256, 256, 256, 200}}},
                  .masksUpTo = 1})
            .Add({writer.Shape({{QuadOf({-40, 30, 700, 160}, {0, 0.1F, 1, 0.9F}), fade}}),
                  {{.a = 0.9F, .d = 1.3F, .tx = 7.25F}, {.multipliers = {40, 256, 128, 180}}}});
        root.Add({writer.Sprite(masked), At(100.5F, 450)});
        tools::movie::MovieFiles files = writer.Write(root, number);
        if (!marked) {
            files = Refilled(std::move(files), ChunkDefineShapeGraphic::kVerticalFadeImageFill,
                             ChunkDefineShapeGraphic::kImageFill);
        }
        files.Save("data/Flash/TEST/" + std::to_string(number));
    };
    constexpr std::uint32_t kMarked = 0xF103;
    constexpr std::uint32_t kSampled = 0xF104;
    write(kMarked, true);
    write(kSampled, false);
    const Picture marked = DrawAlone("TEST/" + std::to_string(kMarked));
    const Picture sampled = DrawAlone("TEST/" + std::to_string(kSampled));
    Keep(marked, "player-vertical-fade");
    Keep(sampled, "player-vertical-fade-sampled");
    // The filter weighs the ramp's rounded 8-bit steps in 8-bit fractions, where the corners' colours are exact: a
    // step apart, which a tint above one makes two.
    int most = 0;
    for (size_t i = 0; i < marked.pixels.size(); ++i) {
        const Pixel a = marked.pixels[i];
        const Pixel b = sampled.pixels[i];
        for (const auto& [x, y] : {std::pair{a.r, b.r}, {a.g, b.g}, {a.b, b.b}, {a.a, b.a}}) {
            most = std::max(most, std::abs(x - y));
        }
    }
    EXPECT_LE(most, 2) << "steps of colour or alpha";
    EXPECT_TRUE(marked.At(85, 22).LooksLike({255, 255, 255}, 4)) << "the ramp's opaque top is drawn";
}

TEST_F(PlayerTest, APictureMarkedAVerticalFadeIsDrawnInItsTintAtTheRampsOpacity) {
    // Red and opaque, but marked by hand: drawn in the tint's yellow over the black, fading downwards.
    const std::uint32_t green =
        SaveMarkedRed("MARKEDFADE", 0xF105, ostrel::ChunkDefineShapeGraphic::kVerticalFadeImageFill, {0, 0, 64, 640},
                      At(600, 60).matrix);
    FlashCommonInOut marked{"TEST/MARKEDFADE"};
    const Picture picture = ShowAlone(marked);
    // Eight rows of 80 pixels: flat for half a row at each end, and straight between the rows' centres.
    const struct {
        int y;
        float opacity;
    } kRows[] = {{62, 7.5F / 8}, {100, 7.5F / 8}, {140, 7.0F / 8}, {380, 4.0F / 8}, {620, 1.0F / 8}, {690, 0.5F / 8}};
    for (const auto& row : kRows) {
        const Pixel pixel = picture.At(632, row.y);
        const int expected = static_cast<int>(std::lround(255 * row.opacity));
        EXPECT_NEAR(pixel.r, expected, 2) << row.y;
        EXPECT_NEAR(pixel.g, expected, 2) << row.y;
        EXPECT_EQ(pixel.b, 0) << row.y;
    }

    // The mark is the movie's own picture's: one that the game puts in its place is drawn from its texture, whole.
    ASSERT_TRUE(marked.SetImage("red.tga", marked.GetTextureTable()[green]));
    Frame();
    const Picture swapped = DrawFrame([&] { marked.Update(); });
    for (const int y : {100, 380, 690}) {
        EXPECT_TRUE(swapped.At(632, y).LooksLike({0, 255, 0})) << "the green put in, at " << y;
    }
}

TEST_F(PlayerTest, PlainRectanglesOverAFadeLookAsWhenDrawnAfterIt) {
    constexpr int kRows = 64;
    const tools::Image ramp(kRows, kRows, [](int, int y) {
        const double opacity = (kRows - 0.5 - y) / kRows;
        return tools::Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(opacity * 255))};
    });
    constexpr ostrel::Color kNavy = {20, 34, 70, 235};
    // Over a fade of 640 rows from y 60: inside its ramp, across its first bend at 65, over its bottom, touching
    // another, as a tinted white picture, half outside it, over a rectangle drawn before, under a picture drawn
    // between the fade and it, turned off the screen's axes, and with an offset in its colour transform, which a solid
    // fill takes into its colour.
    constexpr float kSin = 0.34202F;  // of 20 degrees
    constexpr float kCos = 0.93969F;
    const struct {
        ostrel::Rectangle box;
        ostrel::Color color;
        bool joins;
        Pose pose = {};
    } kBoxes[] = {
        {{120, 200, 660, 670}, kNavy, true},
        {{700, 62, 1240, 120}, {200, 120, 10, 250}, true},
        {{700, 600, 1240, 700}, {90, 200, 255, 100}, true},
        {{660, 300, 700.5F, 350}, {255, 255, 255, 128}, true},
        {{1300, 500, 1400, 560}, kNavy, false},
        {{400, 400, 800, 450}, {255, 0, 0, 160}, false},
        {{900, 200, 1000, 260}, kNavy, false},
        {{0, 0, 120, 60},
         kNavy,
         false,
         {.matrix = {.a = kCos, .b = kSin, .c = -kSin, .d = kCos, .tx = 1000, .ty = 480}}},
        {{1000, 300, 1100, 340}, kNavy, true, {.tint = {.offsets = {40, 0, 0, 0}}}},
    };
    constexpr ostrel::Rectangle kTinted = {700, 150, 1240.25F, 190.5F};
    constexpr ostrel::Rectangle kBetween = {880, 210, 950, 250};
    const auto write = [&](std::uint32_t number, bool apart) {
        MovieWriter writer("JOIN");
        const tools::Image backdrop(64, 64, [](int x, int y) {
            return tools::Color{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 200};
        });
        const std::uint32_t white = writer.AddImage("white.tga", tools::Image(32, 32, tools::Color{255, 255, 255}));
        const std::uint32_t checks =
            writer.AddImage("checks.tga", tools::Image(8, 8, [](int x, int y) {
                                return (x + y) % 2 == 0 ? tools::Color{255, 255, 0} : tools::Color{0, 90, 255, 128};
                            }));
        Timeline root;
        root.Add({writer.Picture(writer.AddImage("backdrop.tga", backdrop), {0, 0, 1360, 768})});
        root.Add({writer.Picture(writer.AddImage("fade.tga", ramp), {0, 60, 1360, 700}),
                  {{}, {.multipliers = {10, 14, 30, 230}}}});
        // Drawn apart, each rectangle ends what was drawn before it.
        const auto add = [&](Character character, const Pose& pose = {}) {
            if (apart) {
                root.Add({.character = writer.Sprite(Timeline().Add({character, pose})),
                          .blend = ostrel::BlendMode::Normal});
            } else {
                root.Add({character, pose});
            }
        };
        root.Add({writer.Picture(checks, kBetween)});
        for (const auto& row : kBoxes) {
            add(writer.Box(row.box, row.color), row.pose);
        }
        add(writer.Shape({{QuadOf(kTinted, {0.3F, 0.3F, 0.7F, 0.7F}), white}}),
            {{}, {.multipliers = {60, 256, 128, 200}}});
        writer.Write(root, number).Save("data/Flash/TEST/" + std::to_string(number));
    };
    constexpr std::uint32_t kTogether = 0xF106;
    constexpr std::uint32_t kApart = 0xF107;
    write(kTogether, false);
    write(kApart, true);
    const Picture together = DrawAlone("TEST/" + std::to_string(kTogether));
    const Picture apart = DrawAlone("TEST/" + std::to_string(kApart));
    Keep(together, "player-fade-joined");
    // One blend rounds where two did, each in 8-bit steps: two steps apart at most.
    int most = 0;
    for (size_t i = 0; i < together.pixels.size(); ++i) {
        const Pixel a = together.pixels[i];
        const Pixel b = apart.pixels[i];
        for (const auto& [x, y] : {std::pair{a.r, b.r}, {a.g, b.g}, {a.b, b.b}}) {
            most = std::max(most, std::abs(x - y));
        }
    }
    EXPECT_LE(most, 2) << "steps of colour";
    // What is drawn together leaves the screen's alpha of both, where the last blend leaves its own.
    for (const auto& row : kBoxes) {
        const float localX = std::min(row.box.xmin + 10, 1350.0F);
        const float localY = row.box.ymin + 5;
        const ostrel::Matrix& m = row.pose.matrix;
        const int x = static_cast<int>(m.a * localX + m.c * localY + m.tx);
        const int y = static_cast<int>(m.b * localX + m.d * localY + m.ty);
        EXPECT_EQ(together.At(x, y).a != apart.At(x, y).a, row.joins) << x << ", " << y;
    }
    const auto middle = [](const ostrel::Rectangle& box) {
        return std::pair{static_cast<int>((box.xmin + box.xmax) / 2), static_cast<int>((box.ymin + box.ymax) / 2)};
    };
    const auto [tintedX, tintedY] = middle(kTinted);
    EXPECT_NE(together.At(tintedX, tintedY).a, apart.At(tintedX, tintedY).a) << "the tinted white picture joins";
    EXPECT_TRUE(together.At(1350, 400).LooksLike(apart.At(1350, 400), 0)) << "the fade beside the holes";
}

TEST_F(PlayerTest, AFadeDrawnWithPlainRectanglesKeepsItsRampWhenAPictureFollows) {
    // A plain rectangle, a fade beside it that shares its draw, and a picture beside both. A picture joins a draw of
    // plain rectangles of one colour alone: one with the fade in it would draw the fade's pieces in the picture's
    // program, one colour to a piece and over the picture's texels, and lose the ramp. Drawn apart, each is a sprite of
    // its own with the normal blend.
    constexpr int kRows = 64;
    const tools::Image ramp(kRows, kRows, [](int, int y) {
        const double opacity = (kRows - 0.5 - y) / kRows;
        return tools::Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(opacity * 255))};
    });
    const tools::Image checks(8, 8, [](int x, int y) {
        return (x + y) % 2 == 0 ? tools::Color{255, 255, 0} : tools::Color{0, 90, 255, 128};
    });
    const auto write = [&](std::uint32_t number, bool apart) {
        MovieWriter writer("FADEFIRST");
        Timeline root;
        const auto add = [&](Character character, const Pose& pose = {}) {
            if (apart) {
                root.Add({.character = writer.Sprite(Timeline().Add({character, pose})),
                          .blend = ostrel::BlendMode::Normal});
            } else {
                root.Add({character, pose});
            }
        };
        add(writer.Box({100, 100, 400, 300}, {20, 34, 70, 235}));
        add(writer.Picture(writer.AddImage("fade.tga", ramp), {500, 60, 900, 700}),
            {{}, {.multipliers = {200, 150, 60, 230}}});
        add(writer.Picture(writer.AddImage("checks.tga", checks), {1000, 100, 1200, 300}));
        writer.Write(root, number).Save("data/Flash/TEST/" + std::to_string(number));
    };
    constexpr std::uint32_t kTogether = 0xF10A;
    constexpr std::uint32_t kApart = 0xF10B;
    write(kTogether, false);
    write(kApart, true);
    const Picture together = DrawAlone("TEST/" + std::to_string(kTogether));
    const Picture apart = DrawAlone("TEST/" + std::to_string(kApart));
    Keep(together, "player-fade-before-picture");
    EXPECT_GT(CountOthers(together, {500, 60, 400, 640}, kBlack), 150000) << "the fade shows";
    EXPECT_EQ(CountDifferences(together, apart), 0);
}

TEST_F(PlayerTest, ARectangleOverAFadeTurnedAcrossTheScreenIsDrawnAfterIt) {
    constexpr int kRows = 64;
    const tools::Image ramp(kRows, kRows, [](int, int y) {
        const double opacity = (kRows - 0.5 - y) / kRows;
        return tools::Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(opacity * 255))};
    });
    constexpr ostrel::Rectangle kBox = {500, 200, 800, 400};
    // Turned a quarter, the fade's opacity follows x on the screen, not y.
    const Pose turned = {.matrix = {.a = 0, .b = 1, .c = -1, .d = 0, .tx = 1000, .ty = 60}};
    const auto write = [&](std::uint32_t number, bool apart) {
        MovieWriter writer("TURN");
        Timeline root;
        root.Add({writer.Picture(writer.AddImage("fade.tga", ramp), {0, 0, 640, 640}), turned});
        const Character box = writer.Box(kBox, {20, 34, 70, 235});
        if (apart) {
            root.Add({.character = writer.Sprite(Timeline().Add({box})), .blend = ostrel::BlendMode::Normal});
        } else {
            root.Add({box});
        }
        writer.Write(root, number).Save("data/Flash/TEST/" + std::to_string(number));
    };
    constexpr std::uint32_t kTogether = 0xF108;
    constexpr std::uint32_t kApart = 0xF109;
    write(kTogether, false);
    write(kApart, true);
    const Picture together = DrawAlone("TEST/" + std::to_string(kTogether));
    const Picture apart = DrawAlone("TEST/" + std::to_string(kApart));
    for (const auto& [x, y] : {std::pair{510, 210}, {650, 300}, {790, 390}}) {
        EXPECT_TRUE(together.At(x, y).LooksLike(apart.At(x, y), 0)) << x << ", " << y;
    }
}

TEST_F(PlayerTest, AFadeEndsWithItsThirtiethDrawAndStaysOpaque) {
    EXPECT_TRUE(Sys::Fade::StartFade(Sys::Fade::kWhiteOut));
    EXPECT_FALSE(Sys::Fade::StartFade(4));
    EXPECT_TRUE(Frame().At(900, 700).LooksLike(kBlack));
    EXPECT_TRUE(Frame().At(900, 700).LooksLike({9, 9, 9}));
    for (int draw = 3; draw <= 29; ++draw) {
        Frame();
    }
    EXPECT_FALSE(Sys::Fade::IsEnd());
    Frame();
    EXPECT_TRUE(Sys::Fade::IsEnd());
    EXPECT_EQ(Frame().Count(test::kWhite), 1360 * 768);
    Sys::Fade::SetFade(Sys::Fade::kBlackOut);
    EXPECT_EQ(Frame().Count(kBlack), 1360 * 768);
}

TEST_F(PlayerTest, NamesChooseFontsAndNeverOneOutsideTheirFamily) {
    using namespace Sys::Font;
    const int teamFonts[] = {2, 99, 4};
    movie.SetUserValueTable(teamFonts);
    const Sys::Flash::Instance* instance = &movie.GetDocument().GetInstance();
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_CN);
    const std::tuple<const char*, int, int> cases[] = {
        {"", 10, k8x10},           {"a", 26, k28x28},
        {"a", 27, kSystem},        {"_TSM", 28, k30x30Team + 2},
        {"_TSO", 28, k30x30Team},  {"_TSL02", 96, k96x96Team + 4},
        {"_TSL2", 28, k30x30Team}, {"_TSL-1", 28, k30x30Team},
        {"_TS", 88, k96x96Team},   {"_CJRa", 18, k20x20Prefecture},
    };
    for (const auto& [name, size, font] : cases) {
        EXPECT_EQ(Sys::Flash::GetDynamicTextFont(name, size, instance), font) << name;
    }
    EXPECT_EQ(Sys::Flash::GetStaticTextFont("_sc__TSM", 28, instance), k30x30Team + 2);
    EXPECT_EQ(Sys::Flash::GetStaticTextFont("_s", 16, instance), k16x16);
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    EXPECT_EQ(Sys::Flash::GetDynamicTextFont("_CO_a", 16, instance), k28x28Antique);
    EXPECT_EQ(Sys::Flash::GetDynamicTextFont("_a", 16, instance), k28x28Race);
}

TEST(TextRules, MarkupIsStrippedOnlyWhenItIsWhole) {
    EXPECT_EQ(Sys::Flash::StripMarkup("<p><font>Hi</font></p>"), "Hi");
    EXPECT_EQ(Sys::Flash::StripMarkup("<p><b>Hi"), "Hi");
    EXPECT_EQ(Sys::Flash::StripMarkup("<p>Hi"), "<p>Hi");
    EXPECT_EQ(Sys::Flash::StripMarkup("a<p><b>Hi"), "a<p><b>Hi");
}

TEST(GlyphCache, SharesBandsByFontAndFreesWhatNobodyHolds) {
    Sys::Font::Cache cache;
    const char owners[5] = {};
    ASSERT_TRUE(cache.create(1, 100, 64));
    EXPECT_FALSE(cache.create(1, 100, 64));
    EXPECT_FALSE(cache.getRect(1, owners, 101, 8));
    const std::pair<int, Rect> requests[] = {
        {1, {0, 0, 30, 20}}, {1, {30, 0, 30, 16}}, {1, {0, 20, 10, 24}}, {2, {0, 44, 10, 10}}, {1, {60, 0, 40, 20}}};
    for (int i = 0; const auto& [font, rect] : requests) {
        ASSERT_TRUE(cache.getRect(font, owners + i, rect.width, rect.height));
        EXPECT_EQ(cache.findRect(font, owners + i++), rect);
    }
    cache.holdRect(1, owners + 4);
    cache.collect();
    EXPECT_FALSE(cache.getRect(3, owners, 10, 44));
    cache.collect();
    EXPECT_FALSE(cache.findRect(1, owners));
    ASSERT_TRUE(cache.getRect(1, owners, 60, 20)) << "neighbours are joined";
    EXPECT_EQ(cache.findRect(1, owners), (Rect{0, 0, 60, 20}));
    EXPECT_TRUE(cache.getRect(3, owners, 10, 44)) << "and so are bands";

    cache.releaseRect(1, owners + 4);
    cache.collect();
    cache.collect();
    EXPECT_TRUE(cache.getRect(1, owners, 100, 64));
}

TEST(GlyphCache, RunsOutOfBandsAndRectangles) {
    Sys::Font::Cache cache;
    cache.create(1, 1024, 1024);
    int count = 0;
    while (cache.getRect(count, &cache, 1, 1)) {
        ++count;
    }
    EXPECT_EQ(count, 31);
    while (cache.getRect(0, &cache, 1, 1)) {
        ++count;
    }
    EXPECT_EQ(count, 512 - 31);
}

TEST(KeyInput, TheLastHeldKeyCountsAndStays) {
    Sys::Flash::KeyInput keys;
    keys.read(qoInputButtons{.pressed = 1, .held = QO::Input::kPadUp | 1});
    EXPECT_EQ(keys.get_code(), 16);
    EXPECT_TRUE(keys.is_down(38) && keys.is_any_pressed());
    EXPECT_FALSE(keys.is_down(65));
    keys.read(qoInputButtons{.held = 4});
    keys.read(std::nullopt);
    EXPECT_FALSE(keys.is_down(32));
    EXPECT_EQ(keys.get_ascii(), 32);
}

}  // namespace
}  // namespace test
