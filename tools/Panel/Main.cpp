// Paints the panels of the operator's screens. content/testmode/pictures.txt describes the source form.
#include <cmath>

#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "tools/Font/TypeFace.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace {

using namespace tools;

constexpr Color kPanel = {12, 16, 32};
constexpr Color kButton = {28, 60, 120};
constexpr Color kInk = {235, 240, 250};
constexpr int kFrameWidth = 3;

// std::stoi reports text that is no number and a number too big for int as two kinds of
// std::logic_error, so this one handler gives both the same message.
int ReadNumber(const SourceLine& line, size_t word) try {
    return std::stoi(line.Word(word));
} catch (const std::logic_error&) {
    line.Fail("a number is missing");
}

struct Box {
    Box(int boxLeft, int boxTop, int boxWidth, int boxHeight)
        : left(boxLeft), top(boxTop), width(boxWidth), height(boxHeight) {}
    // The source gives two corners, not a size: "10 20 110 70" becomes a box of 100 by 50 at (10,
    // 20).
    Box(const SourceLine& line, size_t firstWord)
        : left(ReadNumber(line, firstWord)),
          top(ReadNumber(line, firstWord + 1)),
          width(ReadNumber(line, firstWord + 2) - left),
          height(ReadNumber(line, firstWord + 3) - top) {}

    // Members are initialised in the order they are declared here. The sizes are computed from
    // left and top, so these two must stay first.
    int left;
    int top;
    int width;
    int height;
};

/// Takes screen positions.
class Panel {
public:
    // Drawing the panel's own box puts it at (0, 0) of the image, which gives the panel its frame.
    // The other constructor leaves a plain fill without one.
    explicit Panel(const Box& box) : m_box(box), m_image(box.width, box.height) { DrawBox(box, kPanel); }
    Panel(const Box& box, Color fill) : m_box(box), m_image(box.width, box.height, fill) {}

    const Image& GetImage() const { return m_image; }

    // Paints the whole box in ink and then a smaller box over it, so the ink that stays visible is
    // the frame. A box of 100 by 50 keeps an inside of 94 by 44.
    void DrawBox(const Box& box, Color fill) {
        const int x = box.left - m_box.left;
        const int y = box.top - m_box.top;
        m_image.Fill(x, y, box.width, box.height, kInk);
        m_image.Fill(x + kFrameWidth, y + kFrameWidth, box.width - 2 * kFrameWidth, box.height - 2 * kFrameWidth, fill);
    }

    void Fill(const Box& box, Color color) {
        m_image.Fill(box.left - m_box.left, box.top - m_box.top, box.width, box.height, color);
    }

    /// Lines `width` wide every `step` pixels across the box, the last one against its far edge.
    void DrawGrid(const Box& box, int stepX, int stepY, int width, Color color) {
        const int right = box.left + box.width;
        const int bottom = box.top + box.height;
        // The step must be above 0 or the loop would not end; Compile checks that. The min pulls a
        // line that would cross the far edge back inside: from 0 to 100 with step 33 and width 2,
        // the line at 99 moves to 98.
        for (int x = box.left; x < right; x += stepX) {
            Fill({std::min(x, right - width), box.top, width, box.height}, color);
        }
        // The steps seldom end at the far edge, so its line is drawn on its own. With step 30 the
        // loop stops at 90 and this adds the line at 98.
        Fill({right - width, box.top, width, box.height}, color);
        for (int y = box.top; y < bottom; y += stepY) {
            Fill({box.left, std::min(y, bottom - width), box.width, width}, color);
        }
        Fill({box.left, bottom - width, box.width, width}, color);
    }

    // Centres the text by moving the pen back half of each advance before drawing. Advances of 10,
    // 20 and 10 around 100 start the pen at 80, and the glyphs follow at 80, 90 and 110. The pen
    // stays a float and is rounded only for each glyph, so rounding errors do not add up along the
    // line.
    void DrawText(int centerX, int baseLine, const std::vector<GlyphImage>& glyphs) {
        float pen = static_cast<float>(centerX - m_box.left);
        for (const GlyphImage& glyph : glyphs) {
            pen -= glyph.advance / 2;
        }
        for (const GlyphImage& glyph : glyphs) {
            DrawGlyph(std::lround(pen + glyph.bearingX), baseLine - m_box.top - std::lround(glyph.bearingY), glyph);
            pen += glyph.advance;
        }
    }

private:
    // Mixes the ink into what is already there by the glyph's coverage. Over kPanel, whose red is
    // 12, a coverage of 128 gives a red of 123. Alpha is not touched and stays as the fill left
    // it.
    void DrawGlyph(int left, int top, const GlyphImage& glyph) {
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const float coverage = glyph.coverage[y * glyph.width + x] / 255.0f;
                Color& pixel = m_image.At(left + x, top + y);
                for (const auto channel : {&Color::r, &Color::g, &Color::b}) {
                    pixel.*channel = static_cast<uint8_t>(std::lerp(pixel.*channel, kInk.*channel, coverage));
                }
            }
        }
    }

    Box m_box;
    Image m_image;
};

/// Three numbers from 0 to 255, or none for a transparent colour.
Color ReadColor(const SourceLine& line, size_t firstWord) {
    // The colour is the last thing on its line, so a line that ends before it means transparent.
    if (line.words.size() <= firstWord) {
        return kTransparent;
    }
    Color color;
    for (const auto channel : {&Color::r, &Color::g, &Color::b}) {
        const int value = ReadNumber(line, firstWord++);
        if (value < 0 || value > 255) {
            line.Fail("a colour is out of range");
        }
        color.*channel = static_cast<uint8_t>(value);
    }
    return color;
}

std::vector<GlyphImage> RenderWords(TypeFace& face, const SourceLine& line) {
    // A text line holds its kind, the centre, the base line and the size, and then the words,
    // which are joined again with single spaces.
    constexpr size_t kSizeWord = 3;
    std::string text = line.Word(kSizeWord + 1);
    for (size_t word = kSizeWord + 2; word < line.words.size(); ++word) {
        text += " " + line.words[word];
    }
    // The path serves only to convert the string to UTF-16.
    return face.Render(std::filesystem::path(text).u16string(), ReadNumber(line, kSizeWord));
}

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    TypeFace face(kBoldFace);
    std::map<int, Panel> panels;
    // The part lines draw on the picture named last. The pointer stays valid while panels are
    // added, because a std::map does not move its elements. While it is null, a part line falls
    // through to the failure at the end.
    Panel* panel = nullptr;
    for (const SourceLine& line : ReadSourceLines(sources / "pictures.txt")) {
        if (line.Word(0) == "picture") {
            // A number that was used before selects the panel it already has; the new box is then
            // ignored and further parts go on the old picture.
            panel = &panels.try_emplace(ReadNumber(line, 1), Box(line, 2)).first->second;
        } else if (line.Word(0) == "plain") {
            panel = &panels.try_emplace(ReadNumber(line, 1), Box(line, 2), ReadColor(line, 6)).first->second;
        } else if (line.Word(0) == "fill" && panel != nullptr) {
            panel->Fill(Box(line, 1), ReadColor(line, 5));
        } else if (line.Word(0) == "grid" && panel != nullptr) {
            if (ReadNumber(line, 5) <= 0 || ReadNumber(line, 6) <= 0 || ReadNumber(line, 7) <= 0) {
                line.Fail("a grid needs steps and a width above 0");
            }
            panel->DrawGrid(Box(line, 1), ReadNumber(line, 5), ReadNumber(line, 6), ReadNumber(line, 7),
                            ReadColor(line, 8));
        } else if (line.Word(0) == "button" && panel != nullptr) {
            panel->DrawBox(Box(line, 1), kButton);
        } else if (line.Word(0) == "text" && panel != nullptr) {
            panel->DrawText(ReadNumber(line, 1), ReadNumber(line, 2), RenderWords(face, line));
        } else {
            line.Fail("neither a picture nor a part of one");
        }
    }

    TextureWriter writer;
    uint32_t index = Mode::kFirstTestModePicture;
    for (const auto& [number, finished] : panels) {
        // The map runs in ascending order of number, and gaps get empty textures so that each
        // index stays the first index plus the number. With pictures 0 and 2, an empty one takes
        // the place of 1.
        while (index < Mode::kFirstTestModePicture + number) {
            writer.AddEmpty({.index = index++});
        }
        writer.Add(finished.GetImage(), {.index = index++});
    }
    WriteOutput(tree / "data/Common/Texture/TestMode.qot", writer.Write());
}

}  // namespace

int main(int argc, char** argv) {
    return RunCompiler(argc, argv, Compile);
}
