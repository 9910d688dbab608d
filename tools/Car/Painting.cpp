/*
 * Makes pictures from functions, plain colours and lines of text, and packs them into texture
 * data. Colours stay floats from 0 to 1 until ToColor turns them into bytes. WriteText measures a
 * line, shrinks it if it exceeds its room and blends each glyph in through Cover.
 */
#include "tools/Car/Painting.h"

#include <algorithm>
#include <cmath>

#include "tools/Font/TypeFace.h"

namespace tools::car {
namespace {

constexpr float kFull = 255.0f;

// Clamping before the cast stops a level above 1 from wrapping round to a dark byte.
std::uint8_t ToByte(float level) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * kFull));
}

std::vector<GlyphImage> RenderLine(const std::string& text, int size) {
    // One face serves all calls and is loaded at the first.
    static TypeFace face(kBoldFace);
    std::vector<GlyphImage> line;
    for (const char letter : text) {
        std::ranges::move(face.Render(std::u16string(1, letter), size), std::back_inserter(line));
    }
    return line;
}

float Measure(const std::vector<GlyphImage>& line) {
    float width = 0;
    for (const GlyphImage& glyph : line) {
        width += glyph.advance;
    }
    return width;
}

// Weights both colours by how much of each shows and divides by the new alpha, so ink on a clear
// pixel keeps its full colour. Coverage must be above 0, or a clear pixel would divide by zero;
// WriteText checks that.
void Cover(Color& pixel, const qoVector3& ink, float coverage) {
    const float under = pixel.a / kFull * (1 - coverage);
    const qoVector3 old = qoVector3{pixel.r / kFull, pixel.g / kFull, pixel.b / kFull};
    pixel = ToColor((ink * coverage + old * under) * (1 / (coverage + under)), coverage + under);
}

}  // namespace

Color ToColor(const qoVector3& rgb, float alpha) {
    return {ToByte(rgb.x), ToByte(rgb.y), ToByte(rgb.z), ToByte(alpha)};
}

float Ease(float from, float to, float value) {
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Image Paint(int width, int height, const std::function<Color(float u, float v)>& paint) {
    // Samples the pixels' centres, so u and v stay short of 0 and 1.
    return Image(width, height, [&](int x, int y) { return paint((x + 0.5f) / width, (y + 0.5f) / height); });
}

Image Plain(const qoVector3& rgb, float alpha) {
    // Large enough that the clear border, which the paint passes blend in, stays outside what the models sample.
    constexpr int kSize = 64;
    return Image(kSize, kSize, ToColor(rgb, alpha));
}

void WriteText(Image& image, const std::string& text, int x, int baseLine, int size, int room, const qoVector3& ink) {
    std::vector<GlyphImage> line = RenderLine(text, size);
    if (Measure(line) > room) {
        // With size 40, a width of 200 and room for 150, the line is rendered again at 30.
        line = RenderLine(text, static_cast<int>(size * room / Measure(line)));
    }
    // x is the middle of the text, not its start.
    float pen = x - Measure(line) / 2;
    for (const GlyphImage& glyph : line) {
        for (int index = 0; index < glyph.width * glyph.height; ++index) {
            const int column = static_cast<int>(pen + glyph.bearingX) + index % glyph.width;
            const int row = baseLine - static_cast<int>(glyph.bearingY) + index / glyph.width;
            if (glyph.coverage[index] > 0 && column >= 0 && column < image.Width() && row >= 0 &&
                row < image.Height()) {
                Cover(image.At(column, row), ink, glyph.coverage[index] / kFull);
            }
        }
        pen += glyph.advance;
    }
}

common::Bytes WritePictures(const std::vector<Image>& pictures, PixelCode format) {
    TextureWriter writer;
    for (const Image& picture : pictures) {
        writer.Add(picture, {.index = {}, .format = format});
    }
    return writer.Write();
}

}  // namespace tools::car
