/*
 * Paints two kinds of picture from a few numbers, without any image files. A title is a vertical
 * gradient with a rule along its bottom and a centred white caption. A name plate is a tiled motif
 * inside a thin border. Both pick their ink from the same short table, which is cycled through, so
 * the same arguments give the same colours and patterns.
 */
#include "tools/Competition/Pictures.h"

#include <cmath>
#include <numbers>

namespace tools {
namespace {

constexpr Color kNight = {12, 16, 32};
constexpr Color kWhite = {255, 255, 255};
constexpr Color kInks[] = {{255, 140, 40}, {235, 60, 170}, {40, 190, 235}, {110, 215, 90}};

struct Size {
    int width;
    int height;
};

constexpr Size kTitleSize = {512, 64};
constexpr int kTitleTextSize = 32;
// Rows from the top of the title down to the line on which the letters stand.
constexpr int kTitleBaseLine = 44;
constexpr int kTitleRule = 4;

constexpr Size kPlateSizes[] = {{256, 64}, {128, 32}, {128, 32}, {256, 64}, {64, 16}, {32, 32}};  ///< By size type.
constexpr int kPlateBorder = 2;
constexpr float kMotifStrength = 0.55f;

/// Whether a point of a tile is inked; `u` and `v` run from -0.5 to 0.5.
using Motif = bool (*)(float u, float v);

constexpr Motif kMotifs[] = {
    [](float u, float v) { return std::fmod(u + v + 1.0f, 1.0f) < 0.5f; },                             // Stripes.
    [](float u, float v) { return std::fmod(u + std::abs(v) + 1.0f, 1.0f) < 0.5f; },                   // Chevrons.
    [](float u, float v) { return u * v > 0.0f; },                                                     // Checks.
    [](float u, float v) { return std::hypot(u, v) < 0.3f; },                                          // Dots.
    [](float u, float v) { return std::abs(v - std::sin(u * 2.0f * std::numbers::pi) / 4) < 0.15f; },  // Waves.
    [](float u, float v) { return std::abs(u) + std::abs(v) < 0.45f; },                                // Diamonds.
};

Color Mix(Color from, Color to, float share) {
    // A share of 0 gives the first colour and 1 the second. Fractions are cut off: from 12 to 255
    // at 0.55 is 145.65, stored as 145.
    const auto mix = [share](int a, int b) { return static_cast<std::uint8_t>(std::lerp(a, b, share)); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

/// Counted from 1, round and round.
template <typename Row, size_t kCount>
const Row& Cycle(const Row (&rows)[kCount], int number) {
    // With four inks, 1 to 4 take them in order and 5 takes the first again. Zero wraps to a huge
    // unsigned value, whose remainder is still a valid index.
    return rows[static_cast<size_t>(number - 1) % kCount];
}

// Renders all glyphs before drawing any, because the starting point depends on the whole width:
// 300 pixels of text in a 512 pixel title start at 106. Widening each char by itself to UTF-16 is
// right for ASCII alone.
void WriteCentred(Image& image, TypeFace& face, const std::string& text) {
    std::vector<GlyphImage> glyphs;
    float width = 0.0f;
    for (const char character : text) {
        glyphs.push_back(face.Render(std::u16string(1, character), kTitleTextSize).at(0));
        width += glyphs.back().advance;
    }
    float pen = (image.Width() - width) / 2;
    for (const GlyphImage& glyph : glyphs) {
        const int left = static_cast<int>(pen + glyph.bearingX);
        // The bearing is measured upwards from the base line, while rows count downwards: a
        // bearing of 24 puts the glyph's top in row 20.
        const int top = kTitleBaseLine - static_cast<int>(glyph.bearingY);
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                Color& pixel = image.At(left + x, top + y);
                // Coverage serves as the share of white, so soft edges blend into the gradient
                // already there.
                pixel = Mix(pixel, kWhite, glyph.coverage[y * glyph.width + x] / 255.0f);
            }
        }
        pen += glyph.advance;
    }
}

}  // namespace

Image PaintConventionTitle(TypeFace& face, int conventionID, const std::string& caption) {
    const Color ink = Cycle(kInks, conventionID);
    // The top row is plain night colour, and the ink's share grows downwards, reaching 0.275 at
    // row 32. The rule and the caption are then painted over it.
    Image image(kTitleSize.width, kTitleSize.height,
                [&](int, int y) { return Mix(kNight, ink, kMotifStrength * y / kTitleSize.height); });
    image.Fill(0, kTitleSize.height - kTitleRule, kTitleSize.width, kTitleRule, ink);
    WriteCentred(image, face, caption);
    return image;
}

Image PaintNamePlate(int patternID, int groupID, int colorID, unsigned sizeType) {
    const Size size = kPlateSizes[sizeType % std::size(kPlateSizes)];
    const Color ink = Cycle(kInks, groupID + colorID);
    const Motif motif = Cycle(kMotifs, patternID);

    // Each group has its own number of tiles from top to bottom.
    const float tile = static_cast<float>(size.height) / std::max(groupID, 1);
    // Samples the middle of the pixel and maps it into its tile: with tiles of 32, pixels 0 and 32
    // both give about -0.484.
    const auto inTile = [tile](int pixel) { return std::fmod((pixel + 0.5f) / tile, 1.0f) - 0.5f; };
    const Image face(size.width - 2 * kPlateBorder, size.height - 2 * kPlateBorder, [&](int x, int y) {
        return motif(inTile(x), inTile(y)) ? Mix(kNight, ink, kMotifStrength) : kNight;
    });
    // The plate starts as solid ink and the smaller face is pasted inside it, which leaves the
    // border showing on all four sides.
    Image plate(size.width, size.height, ink);
    plate.Paste(kPlateBorder, kPlateBorder, face);
    return plate;
}

}  // namespace tools
