/*
 * Paints the bubble into a new image in a fixed order: rounded body and tail, then the speaker's
 * name, then the words in the largest of four sizes that fits. The order matters because text is
 * blended with the pixels already there. Each Lettering caches the glyphs of one face and size, so
 * the glyphs measured while breaking lines are reused when those lines are drawn. Failures leave
 * as exceptions, without a half-painted result.
 */
#include "tools/RacePictures/SpeechBubble.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

#include "tools/Support/SourceLine.h"

namespace tools {

namespace {

// Clamps before the cast, because converting a double that a byte cannot hold is undefined. The
// fraction is dropped: 133.6 becomes 133.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

/// Glyphs of one face and size, rendered once each.
class Lettering {
public:
    // Keeps a reference to the face, which must outlive this object.
    Lettering(TypeFace& face, int size) : m_face(face), m_size(size) {}

    int Size() const { return m_size; }

    // Renders a character on its first use only. The returned reference stays valid while further
    // glyphs are added, since std::map does not move its elements.
    const GlyphImage& Glyph(char character) {
        auto found = m_glyphs.find(character);
        if (found == m_glyphs.end()) {
            std::vector<GlyphImage> rendered = m_face.Render(std::u16string(1, character), m_size);
            if (rendered.empty()) {
                throw std::runtime_error(std::string("the type face lacks '") + character + "'");
            }
            found = m_glyphs.emplace(character, std::move(rendered.front())).first;
        }
        return found->second;
    }

    float Width(std::string_view text) {
        float width = 0.0f;
        for (const char character : text) {
            width += Glyph(character).advance;
        }
        return width;
    }

    /// Blends the text into the image in `ink`, its base line at `baseLine`.
    void Write(Image& image, std::string_view text, float left, int baseLine, Color ink) {
        float pen = left;
        for (const char character : text) {
            const GlyphImage& glyph = Glyph(character);
            // Only the drawing position is rounded. The pen keeps its fraction, so rounding errors
            // do not add up along the line.
            const int x0 = static_cast<int>(std::lround(pen + glyph.bearingX));
            const int y0 = baseLine - static_cast<int>(std::lround(glyph.bearingY));
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    // Glyphs may reach past the image's edge; those pixels are skipped, as no
                    // check follows before At.
                    if (x0 + x < 0 || x0 + x >= image.Width() || y0 + y < 0 || y0 + y >= image.Height()) {
                        continue;
                    }
                    Color& pixel = image.At(x0 + x, y0 + y);
                    const double share = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] / 255.0;
                    // The braces build the whole colour before it is assigned, so each channel is
                    // mixed from the old pixel. Alpha can only rise: on paper of alpha 235, full
                    // coverage gives 255 and half coverage leaves 235.
                    pixel = {Channel(pixel.r + (ink.r - pixel.r) * share), Channel(pixel.g + (ink.g - pixel.g) * share),
                             Channel(pixel.b + (ink.b - pixel.b) * share), std::max(pixel.a, Channel(255 * share))};
                }
            }
            pen += glyph.advance;
        }
    }

private:
    TypeFace& m_face;
    int m_size;
    std::map<char, GlyphImage> m_glyphs;
};

/// The words broken into lines no wider than `width`, at word boundaries.
std::vector<std::string> BreakLines(Lettering& lettering, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : Split(text, ' ')) {
        if (word.empty()) {
            continue;
        }
        const std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is taken without measuring, so an overlong word still makes
        // progress and no empty line is stored.
        if (!line.empty() && lettering.Width(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

Image PaintSpeechBubble(TypeFace& face, TypeFace& boldFace, const Words& words) {
    constexpr int kRadius = 36;
    constexpr int kBodyBottom = kBubbleHeight - 30;
    constexpr int kMargin = 52;
    constexpr Color kPaper = {246, 246, 250, 235};
    constexpr Color kInk = {22, 28, 48, 255};
    constexpr Color kNameInk = {200, 110, 20, 255};

    Image image(kBubbleWidth, kBubbleHeight, [](int x, int y) {
        // The nearest point of a rectangle inset by the radius: pixels closer to it than kRadius
        // form the body, which rounds the corners and leaves the sides straight.
        const int cx = std::clamp(x, 6 + kRadius, kBubbleWidth - 6 - kRadius);
        const int cy = std::clamp(y, 6 + kRadius, kBodyBottom - kRadius);
        const bool body = std::hypot(x - cx, y - cy) < kRadius;
        // Starts on the body's last row, 169, so no gap opens. The integer division slopes the
        // right edge: at x = 91 the tail reaches down to y = 198, at x = 149 only to 169.
        const bool tail = y >= kBodyBottom - 1 && x > 90 && x < 150 && (y - kBodyBottom) < (150 - x) / 2;
        return body || tail ? kPaper : kTransparent;
    });

    Lettering name(boldFace, 24);
    name.Write(image, words.speaker, kMargin, 50, kNameInk);

    const float width = static_cast<float>(kBubbleWidth - 2 * kMargin);
    for (const int size : {40, 36, 32, 28}) {
        Lettering lettering(face, size);
        const std::vector<std::string> lines = BreakLines(lettering, words.text, width);
        // The smallest size is accepted whatever its line count, so long words are still painted.
        if (lines.size() <= 2 || size == 28) {
            const int step = size * 5 / 4;
            // Centres the lines between y = 62 and the body's bottom, 170. Two lines at size 40
            // have a step of 50: 62 + (108 - 100) / 2 + 40 puts the base lines at 106 and 156.
            const int first = 62 + (kBodyBottom - 62 - step * static_cast<int>(lines.size())) / 2 + size;
            for (std::size_t line = 0; line < lines.size(); ++line) {
                lettering.Write(image, lines[line], kMargin, first + static_cast<int>(line) * step, kInk);
            }
            break;
        }
    }
    return image;
}

std::vector<std::string> BreakLines(TypeFace& face, int pixelSize, const std::string& text, float width) {
    Lettering lettering(face, pixelSize);
    return BreakLines(lettering, text, width);
}

}  // namespace tools
