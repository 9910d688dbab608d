/*
 * Paints white images whose alpha alone carries the picture. Simple art comes from a table of
 * opacity functions, sampled once per pixel, most of them turning a signed distance from an edge
 * into soft coverage. Headings are assembled from rendered glyphs on one base line and then
 * sheared into a lean.
 */
#include "tools/Movie/Form/Art.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/Font/TypeFace.h"

namespace tools::movie {
namespace {

constexpr int kCornerRadius = 10;
constexpr int kCornerImageSize = 32;

/// How much of a pixel lies inside an edge that is `distance` pixels away, negative inside.
float Inside(float distance) {
    return std::clamp(0.5F - distance, 0.0F, 1.0F);
}

// Coverage of an outline that reaches `width` pixels inward from the edge. With a width of 2, a
// distance of -1 gives 1 - 0 = 1, and -3 gives 1 - 1 = 0.
float Band(float distance, float width) {
    return Inside(distance) - Inside(distance + width);
}

// Signed distance to a rounded square. With half = 16 the straight part ends at 6, so (16, 0)
// gives 10 - 10 = 0, which is on the edge. Well inside, it bottoms out at minus the radius.
float ToRoundedEdge(float x, float y, float half) {
    const float straight = half - kCornerRadius;
    return std::hypot(std::max(std::abs(x) - straight, 0.0F), std::max(std::abs(y) - straight, 0.0F)) - kCornerRadius;
}

struct Kind {
    int size;
    int border;
    /// Of the point (x, y) from the middle, in pixels, where `half` is half the size.
    float (*opacity)(float x, float y, float half);
};

// The border of the rounded kinds exceeds the radius by 2, so the whole corner lies in the part
// that is not stretched. The + 1 in the round kinds pulls the edge a pixel in, so that its soft
// rim is not cut off by the image.
const std::map<std::string, Kind> kKinds = {
    {"round",
     {kCornerImageSize, kCornerRadius + 2,
      [](float x, float y, float half) { return Inside(ToRoundedEdge(x, y, half)); }}},
    {"rim",
     {kCornerImageSize, kCornerRadius + 2,
      [](float x, float y, float half) { return Band(ToRoundedEdge(x, y, half), 2); }}},
    {"dot", {32, 0, [](float x, float y, float half) { return Inside(std::hypot(x, y) - half + 1); }}},
    {"disc", {256, 0, [](float x, float y, float half) { return Inside(std::hypot(x, y) - half + 1); }}},
    {"ring", {256, 0, [](float x, float y, float half) { return Band(std::hypot(x, y) - half + 1, 4); }}},
    {"glow",
     {64, 0, [](float x, float y, float half) { return std::pow(std::max(1 - std::hypot(x, y) / half, 0.0F), 2.0F); }}},
    {"arrow", {32, 0, [](float x, float y, float half) { return Inside(std::abs(y) + (x - half) / 2 + 1); }}},
    {"fade", {64, 0, [](float /*x*/, float y, float half) { return (half - y) / (2 * half); }}},
    {"streak", {64, 0, [](float x, float /*y*/, float half) { return 1 - std::abs(x) / half; }}},
    {"none", {4, 0, [](float /*x*/, float /*y*/, float /*half*/) { return 0.0F; }}},
};

Color White(float opacity) {
    return {
        .r = UINT8_MAX, .g = UINT8_MAX, .b = UINT8_MAX, .a = static_cast<uint8_t>(std::lround(opacity * UINT8_MAX))};
}

int Whole(float pixels) {
    return static_cast<int>(std::lround(pixels));
}

/// Shifts each row by its height above the middle.
Image Leaning(const Image& upright) {
    constexpr float kLean = 0.2F;
    return Image(upright.Width(), upright.Height(), [&](int x, int y) {
        // Rows above the middle read further left, which moves them right: in an image 72 high,
        // the top row reads 7.2 pixels to the left. The fraction is blended from two neighbours.
        const float from = static_cast<float>(x) + kLean * static_cast<float>(y - upright.Height() / 2);
        const int left = static_cast<int>(std::floor(from));
        const float opacity = std::lerp(static_cast<float>(upright.Get(left, y).a),
                                        static_cast<float>(upright.Get(left + 1, y).a), from - std::floor(from));
        return White(opacity / UINT8_MAX);
    });
}

}  // namespace

std::optional<Art> PaintArt(const std::string& name) {
    if (!kKinds.contains(name)) {
        return std::nullopt;
    }
    const Kind& kind = kKinds.at(name);
    const float half = static_cast<float>(kind.size) / 2;
    // Samples the middle of each pixel, so that a size of 32 runs evenly from -15.5 to 15.5.
    const auto paint = [&](int x, int y) {
        return White(kind.opacity(static_cast<float>(x) + 0.5F - half, static_cast<float>(y) + 0.5F - half, half));
    };
    return Art{Image(kind.size, kind.size, paint), kind.border};
}

Image PaintHeading(const std::string& text, int size) {
    static TypeFace face(kBoldFace);
    std::vector<GlyphImage> glyphs;
    int width = 0;
    for (size_t start = 0, end = 0; start < text.size(); start = end) {
        // Takes one UTF-8 character at a time: bytes of the form 10xxxxxx continue the one before
        // and must not be split from it.
        do {
            ++end;
        } while (end < text.size() && (text[end] & 0xC0) == 0x80);
        for (GlyphImage& glyph : face.Render(CharactersOf(text.substr(start, end - start)), size)) {
            width += Whole(glyph.advance);
            glyphs.push_back(std::move(glyph));
        }
    }

    // For size 48 this gives a margin of 9, a height of 72 and a base line at 54. The margin
    // leaves room for the lean, which shifts the top row by 7.2.
    const int margin = size / 6 + 1;
    const int height = size * 3 / 2;
    const int baseLine = height / 2 + size * 3 / 8;
    Image image(width + 2 * margin, height, White(0));
    int pen = margin;
    for (const GlyphImage& glyph : glyphs) {
        for (int index = 0; index < glyph.width * glyph.height; ++index) {
            const int x = std::clamp(pen + Whole(glyph.bearingX) + index % glyph.width, 0, image.Width() - 1);
            const int y = std::clamp(baseLine - Whole(glyph.bearingY) + index / glyph.width, 0, height - 1);
            // Keeping the larger alpha lets neighbouring glyphs overlap without one erasing the
            // other.
            image.At(x, y).a = std::max(image.At(x, y).a, glyph.coverage[index]);
        }
        // Rounded just as in the sum above, so the pen ends exactly at the right margin.
        pen += Whole(glyph.advance);
    }
    return Leaning(image);
}

}  // namespace tools::movie
