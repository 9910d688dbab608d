/*
 * Paints a stage's textures from formulas and describes the materials that use them. PaintTextures
 * walks through the texture list; for most entries a painter function answers the colour of one
 * texel at a time, and Paint gathers these into an image. GetMaterial refers to the same textures
 * by number, so both sides depend on the order of one enumeration. All variation comes from Noise,
 * a fixed hash of its arguments, so the same look gives the same pictures on every run. Night and
 * landscape change only the facades and the sky among the textures; the road's surfaces change
 * their shader instead.
 */
#include "tools/Course/Scenery/Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "APP/Shader/Programs.h"
#include "engine/Draw/DrawStates.h"
#include "tools/Font/TypeFace.h"
#include "tools/Texture/TextureWriter.h"

namespace scenery {
namespace {

using tools::Image;

// A texture's index is its place here added to kFirstTexture, both when it is stored and when a
// material binds it. kTextureCount must stay last, as it ends the painting loop.
enum Texture { kLanes, kAsphalt, kBarrier, kTunnelWall, kWhite, kFacade, kSigns, kHalo, kSky, kTextureCount };
constexpr std::uint32_t kFirstTexture = 0x20000000;

constexpr Rgb kPaint = {0.95f, 0.95f, 0.92f};

Rgb Grey(float level) {
    return {level, level, level};
}

// The limits on the share matter to callers: PaintAir passes negative shares for gaps between the
// clouds and relies on getting `from` back.
Rgb Mix(const Rgb& from, const Rgb& to, float share) {
    return from + (to - from) * std::clamp(share, 0.0f, 1.0f);
}

tools::Color ToColor(const Rgb& color) {
    // Limited first, because converting a float outside the byte's range is undefined. The added
    // half rounds: 0.5 becomes 128, and 1.0 stays 255.
    const auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(color.x), byte(color.y), byte(color.z)};
}

/// The painter is given the texel, and its middle from 0 to 1.
template <class Painter>
Image Paint(int width, int height, Painter painter) {
    return Image(width, height,
                 [&](int x, int y) { return ToColor(painter(x, y, (x + 0.5f) / width, (y + 0.5f) / height)); });
}

// ---- The road -------------------------------------------------------------------------------------------------------

Rgb Tarmac(int x, int y) {
    // Noise(x, y) is grain for each texel; Noise(x) is the same along a whole column and so draws
    // streaks along the road. Together the factor stays between 0.92 and 1.08.
    return Rgb{0.40f, 0.40f, 0.42f} * (0.92f + 0.10f * Noise(x, y) + 0.06f * Noise(x));
}

/// A dashed line on either edge, and two tracks that the tyres have darkened.
Rgb PaintLane(int x, int y, float u, float v) {
    // Of 128 texels across, the outer three on each side are paint, for the first 40 percent of
    // the texture's length. The rest is the gap between the dashes.
    if (std::min(u, 1.0f - u) < 0.024f && v < 0.4f) {
        return kPaint;
    }
    // The tracks' centres are at u = 0.28 and 0.72. There the factor is 0.86, and it is back at 1
    // from 0.14 away.
    const float fromTrack = std::abs(std::abs(u - 0.5f) - 0.22f);
    return Tarmac(x, y) * std::min(1.0f, 0.86f + fromTrack);
}

Rgb PaintAsphalt(int x, int y, float u, float) {
    // One edge only, the last 8 of 64 texels. The material clamps across, so the line does not
    // bleed over to the other side.
    return u > 0.88f ? kPaint : Tarmac(x, y) * 0.95f;
}

/// Cast panels with a reflective stripe, dirty at the foot.
Rgb PaintBarrier(int x, int y, float u, float) {
    // The pattern repeats every 64 texels along the road: a stripe 20 long and, in the last line,
    // a dark joint at row 40. There u runs down to the foot, where 1 - 0.4 * u * u has fallen to
    // 0.6.
    if (u > 0.22f && u < 0.34f && y % 64 < 20) {
        return {1.0f, 0.72f, 0.15f};
    }
    return Grey((y % 64 == 40 ? 0.45f : 0.8f) * (1.0f - 0.4f * u * u) * (0.94f + 0.06f * Noise(x, y)));
}

/// White panels below, bare concrete above.
Rgb PaintTunnelWall(int x, int y, float u, float) {
    // From u = 0 on: concrete to the middle, a thin blue band, the panels, and concrete again
    // beyond 0.92.
    if (u < 0.5f || u > 0.92f) {
        return Grey((y % 128 < 2 ? 0.25f : 0.42f) + 0.04f * Noise(x, y));
    }
    if (u < 0.55f) {
        return {0.15f, 0.4f, 0.6f};
    }
    // Row / 32 is the same over a whole panel, so each has one shade of its own, with a darker
    // joint in its first row.
    return Grey(y % 32 == 0 ? 0.5f : 0.88f + 0.06f * Noise(y / 32));
}

// ---- Beside the road ------------------------------------------------------------------------------------------------

Rgb WindowLight(float kind) {
    return kind < 0.55f ? Rgb{1.0f, 0.84f, 0.52f} : Rgb{0.72f, 0.88f, 1.0f};
}

Image PaintFacade(bool night) {
    constexpr int kCell = 16;
    return Paint(kCell * kFacadeWindows, kCell * kFacadeWindows, [=](int x, int y, float, float) {
        const int column = x / kCell;
        const int floor = y / kCell;
        // The frame takes the first 4 columns and 7 rows of a cell, which leaves a pane of 12 by 9
        // texels.
        if (x % kCell < 4 || y % kCell < 7) {
            return night ? Rgb{0.075f, 0.08f, 0.115f} : Grey(0.86f);
        }
        if (!night) {
            return Rgb{0.3f, 0.42f, 0.55f} * (0.8f + 0.4f * Noise(column, floor));
        }
        // Whole offices work late, so the lit windows of a floor come in runs.
        const bool lit = 0.6f * Noise(column / 3, floor, 1) + 0.4f * Noise(column, floor, 2) > 0.55f;
        // Three neighbouring columns share the first noise. At 0.9 it adds 0.54, and almost any
        // window passes 0.55; at 0.2 it adds 0.12, and none can. The light's tint is shared by six
        // columns.
        return lit ? WindowLight(Noise(floor, column / 6)) * (0.55f + 0.45f * Noise(column, floor, 3))
                   : Rgb{0.03f, 0.04f, 0.07f};
    });
}

/// In white, centred on x, with its base line at y.
void Print(Image& image, tools::TypeFace& face, std::u16string_view text, int size, int x, int y) {
    std::vector<tools::GlyphImage> glyphs;
    auto pen = static_cast<float>(x);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each glyph moves the start back by half its advance, so after the loop the pen stands
        // half the text's width left of x. Hence all glyphs are rendered before the first is
        // drawn. Taking one UTF-16 unit at a time suits the signs' texts, which have no surrogate
        // pairs.
        pen -= glyphs.emplace_back(face.Render(text.substr(i, 1), size).at(0)).advance / 2;
    }
    for (const tools::GlyphImage& glyph : glyphs) {
        const int left = static_cast<int>(pen + glyph.bearingX);
        const int top = y - static_cast<int>(glyph.bearingY);
        // Goes through the coverage row by row. A glyph without pixels, such as a space, skips the
        // loop, so the division by its width is never reached, and only the pen moves on.
        for (int i = 0; i < glyph.width * glyph.height; ++i) {
            tools::Color& pixel = image.At(left + i % glyph.width, top + i / glyph.width);
            // Moves the channel towards white by the coverage: from 100, a coverage of 51 gives
            // 131, and 255 gives full white.
            for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
                *channel += (255 - *channel) * glyph.coverage[i] / 255;
            }
        }
        pen += glyph.advance;
    }
}

Image PaintSigns() {
    constexpr int kWidth = 256;
    constexpr int kHeight = 128;
    constexpr std::u16string_view kTexts[kChevronBoard][2] = {
        {u"JUNCTION", u"↖"},      {u"JUNCTION", u"↗"},     {u"CENTRAL", u"↑ 4 km"}, {u"HARBOR", u"↑ 9 km"},
        {u"AIRPORT", u"↑ 12 km"}, {u"SKYLINE", u"↑ 2 km"}, {u"TOLL GATE", u"↓"}};

    tools::TypeFace face(tools::kBoldFace);
    Image atlas(kWidth * kBoardColumns, kHeight * kBoardRows);
    // There is a text for each board before the chevrons, so that board must stay the last; a
    // higher number would read beyond kTexts.
    for (int board = 0; board < kBoardCount; ++board) {
        Image image = Paint(kWidth, kHeight, [=](int x, int y, float, float) {
            if (board == kChevronBoard) {  // It points to the right.
                // Bands of 43 texels in turn. In the middle row yellow ends at x = 43, but 20 rows
                // above or below it already ends at 23, which makes the tip on the right.
                return (x + std::abs(y - kHeight / 2)) % 86 < 43 ? Rgb{1.0f, 0.8f, 0.1f} : Grey(0.06f);
            }
            const int rim = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
            const Rgb ground = board == kTollBoard ? Rgb{0.35f, 0.15f, 0.6f} : Rgb{0.02f, 0.45f, 0.26f};
            return rim >= 4 && rim < 7 ? kPaint : ground;
        });
        if (board != kChevronBoard) {
            Print(image, face, kTexts[board][0], 40, kWidth / 2, 54);
            Print(image, face, kTexts[board][1], 44, kWidth / 2, 106);
        }
        // Boards fill the atlas row by row, from the top left.
        atlas.Paste(board % kBoardColumns * kWidth, board / kBoardColumns * kHeight, image);
    }
    return atlas;
}

Rgb PaintHalo(int, int, float u, float v) {
    // 1 in the middle and 0 from the inscribed circle outwards, where the corners would go
    // negative. The cube narrows the glow: halfway out it is 0.125. The halo is added to the
    // picture, so black leaves no square edge.
    const float nearness = std::max(0.0f, 1.0f - 2.0f * std::hypot(u - 0.5f, v - 0.5f));
    return Grey(std::pow(nearness, 3.0f));
}

// ---- The sky --------------------------------------------------------------------------------------------------------

constexpr int kSkyWidth = 1024;
constexpr int kSkyHeight = 512;

/// A smooth line that meets itself after one width of the sky, from -1 to 1.
float Undulate(float u, int seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    // Whole numbers of waves, so u = 0 and u = 1 give the same value and the sky has no seam. The
    // weights add up to about 1.
    for (const int waves : {2, 3, 7, 13, 29}) {
        sum += weight * std::sin(2.0f * std::numbers::pi_v<float> * (u * waves + Noise(waves, seed)));
        weight *= 0.52f;
    }
    return sum;
}

Rgb PaintAir(const Look& look, int x, int y, float u, float elevation) {
    const Rgb above = look.night ? Rgb{0.012f, 0.016f, 0.055f} : Rgb{0.27f, 0.5f, 0.88f};
    // Pure haze at the horizon, and about 63 percent of the way to the upper colour at an
    // elevation of 8.
    const Rgb air = Mix(look.GetHaze(), above, 1.0f - std::exp(-elevation / 8.0f));
    if (look.night) {
        // About one texel in 1400. The topmost band has none, because the texture is clamped there
        // and a star on its edge would be drawn out.
        const bool star = elevation > 9.0f && elevation < kSkyTop - 1 && Noise(x, y, 7) > 0.9993f;
        return star ? Grey(0.25f + 0.5f * Noise(y, x)) : air;
    }
    // The cloud band lies around 15, wanders by up to 4, and fades out 5 above and below its
    // middle.
    const float band = 1.0f - std::abs(elevation - 15.0f - 4.0f * Undulate(u, 5)) / 5.0f;
    return Mix(air, Grey(1.0f), std::max(band, 0.0f) * (0.25f + 0.8f * Undulate(u + elevation * 0.004f, 6)));
}

/// Three rows of towers, or of ridges, the farthest first.
Rgb PaintSky(const Look& look, int x, int y, float u, float v) {
    const auto elevation = static_cast<float>(std::lerp(kSkyTop, kSkyBottom, v));
    // Below the horizon the elevation counts as 0, so the air there is plain haze.
    Rgb color = PaintAir(look, x, y, u, std::max(elevation, 0.0f));
    const bool city = look.landscape == Landscape::City;
    const Rgb dark = look.night ? Rgb{0.02f, 0.024f, 0.05f} : city ? Rgb{0.42f, 0.5f, 0.62f} : Rgb{0.16f, 0.32f, 0.3f};
    for (int row = 0; row < 3; ++row) {
        const int towerWidth = row == 1 ? 32 : 16;
        // Both tower widths divide 1024, and the remainder wraps the shifted rows, so no tower is
        // cut at the seam. The cube in the height keeps most towers low: a noise of 0.5 counts as
        // 0.125.
        const int tower = (x + 5 * row) % kSkyWidth / towerWidth;
        const float height = city ? 0.8f + std::pow(Noise(tower, row), 3.0f) * (6.5f - 1.8f * row)
                                  : 7.0f - 2.2f * row + 3.0f * Undulate(u, row);
        if (elevation > height) {
            continue;
        }
        // Rows are painted over each other, nearest last, with shares of 0.3, 0.52 and 0.74 of the
        // dark colour. At the horizon only half of that applies, so the feet fade into the haze.
        color = Mix(look.GetHaze(), dark, (0.3f + 0.22f * row) * std::min(1.0f, 0.5f + std::abs(elevation) / 4.0f));
        // Windows sit on a grid of every second column and third row. Below the horizon the limit
        // rises, from 0.72 to 0.92 at -5, so they thin out and end near -7.
        if (city && look.night && x % 2 == 0 && y % 3 == 0 &&
            Noise(x, y, row) > 0.72f - 0.04f * std::min(elevation, 0.0f)) {
            color = Mix(color, WindowLight(Noise(tower, row, 1)), 0.25f + 0.5f * Noise(y, x));
        }
    }
    return color;
}

Image PaintTexture(Texture texture, const Look& look) {
    switch (texture) {
    case kLanes:
        return Paint(128, 256, PaintLane);
    case kAsphalt:
        return Paint(64, 256, PaintAsphalt);
    case kBarrier:
        return Paint(32, 256, PaintBarrier);
    case kTunnelWall:
        return Paint(64, 256, PaintTunnelWall);
    case kFacade:
        return PaintFacade(look.night);
    case kSigns:
        return PaintSigns();
    case kHalo:
        return Paint(64, 64, PaintHalo);
    case kSky:
        return Paint(kSkyWidth, kSkyHeight, [&](int x, int y, float u, float v) { return PaintSky(look, x, y, u, v); });
    default:
        // kWhite: small, as all its texels are equal.
        return Image(4, 4, ToColor(Grey(1.0f)));
    }
}

}  // namespace

float Noise(int a, int b, int c) {
    // Unsigned arithmetic, so overflow wraps and negative arguments are allowed. The added 1 keeps
    // (0, 0, 0) from starting at zero, which the rounds below would leave at zero.
    std::uint32_t bits = static_cast<std::uint32_t>(a) * 0x9E3779B1u + static_cast<std::uint32_t>(b) * 0x85EBCA77u +
                         static_cast<std::uint32_t>(c) * 0xC2B2AE3Du + 1;
    bits = (bits ^ bits >> 16) * 0x7FEB352Du;
    bits = (bits ^ bits >> 15) * 0x846CA68Bu;
    // The upper 24 bits fit a float exactly, so the result reaches 0 but never 1.
    return static_cast<float>((bits ^ bits >> 16) >> 8) / (1 << 24);
}

// The fog script uses this colour too, so distant models fade into the same tone that the sky has
// at the horizon.
Rgb Look::GetHaze() const {
    if (!night) {
        return {0.76f, 0.84f, 0.92f};
    }
    return landscape == Landscape::City ? Rgb{0.15f, 0.12f, 0.22f} : Rgb{0.07f, 0.1f, 0.18f};
}

tools::Material GetMaterial(Surface surface, const Look& look) {
    using namespace Sys::Shader;
    using QO::Model::Wrap;

    const auto make = [](Texture texture, std::uint32_t program, Wrap across = Wrap::Repeat,
                         Wrap along = Wrap::Repeat) {
        QO::Model::BindingRecord binding = tools::BindTexture(kFirstTexture + texture);
        binding.wrapS = across;
        binding.wrapT = along;
        // Blending between levels doubles a software renderer's work. A texture of one colour reads the same through
        // any filter, and the nearest texel of one level costs least.
        binding.minify = texture == kWhite ? QO::Model::Filter::Nearest
                         : texture == kSky ? QO::Model::Filter::Linear
                                           : QO::Model::Filter::LinearMipNearest;
        binding.magnify = texture == kWhite ? QO::Model::Filter::Nearest : QO::Model::Filter::Default;
        // One mipmap level finer than usual, which keeps the painted lines clearer in the
        // distance.
        binding.lodBias = texture == kLanes || texture == kAsphalt ? -1.0f : 0.0f;
        return tools::Material{.shader = program, .textures = {binding}};
    };
    const std::uint32_t plain = MakeIndex(kMapPlain, kMapVtxColor);
    // By day this is the plain program, so the road's materials need no case for the time of day.
    const std::uint32_t headLit = look.night ? MakeIndex(kMapPlain, kMapVtxColorHLT) : plain;

    switch (surface) {
    case Surface::Lanes:
        return make(kLanes, headLit);
    case Surface::Asphalt:
        return make(kAsphalt, headLit, Wrap::ClampToEdge);
    case Surface::Barrier:
        return make(kBarrier, headLit, Wrap::ClampToEdge);
    case Surface::TunnelWall:
        return make(kTunnelWall, plain, Wrap::ClampToEdge);
    case Surface::Facade:
        return make(kFacade, plain);
    case Surface::Signs:
        return make(kSigns, plain);
    case Surface::Light:
        return make(kWhite, MakeIndex(kMapBright, kMapVtxColor));
    case Surface::Halo: {
        tools::Material halo = make(kHalo, MakeIndex(kMapPlain, kMapLamp));
        // Adding colours gives the same sum in any order, so halos need no sorting, and without
        // depth writes they do not hide one another.
        halo.flags = QO::Model::kLayerTranslucent | QO::Model::kLayerUnsorted | QO::Model::kLayerNoDepthWrite;
        halo.blendCode = qoBlendAdd;
        return halo;
    }
    case Surface::Sky:
        // The sky lies far beyond the fog's end, and this program is never sent a fog.
        return make(kSky, MakeIndex(kMapMirror, kMapVtxColorSC), Wrap::Repeat, Wrap::ClampToEdge);
    case Surface::SmallSky:
        return make(kSky, plain, Wrap::Repeat, Wrap::ClampToEdge);
    default:
        return make(kWhite, plain);
    }
}

common::Bytes PaintTextures(const Look& look) {
    tools::TextureWriter writer;
    for (int texture = 0; texture < kTextureCount; ++texture) {
        // The sky has no smaller levels, which fits the filter that GetMaterial gives it; a filter
        // that reads levels would need them here.
        writer.Add(PaintTexture(static_cast<Texture>(texture), look),
                   {.index = kFirstTexture + texture, .mipmaps = texture != kSky});
    }
    return writer.Write();
}

}  // namespace scenery
