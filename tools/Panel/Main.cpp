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

int ReadNumber(const SourceLine& line, size_t word) try {
    return std::stoi(line.Word(word));
} catch (const std::logic_error&) {
    line.Fail("a number is missing");
}

struct Box {
    Box(const SourceLine& line, size_t firstWord)
        : left(ReadNumber(line, firstWord)),
          top(ReadNumber(line, firstWord + 1)),
          width(ReadNumber(line, firstWord + 2) - left),
          height(ReadNumber(line, firstWord + 3) - top) {}

    int left;
    int top;
    int width;
    int height;
};

/// Takes screen positions.
class Panel {
public:
    explicit Panel(const Box& box) : m_box(box), m_image(box.width, box.height) { DrawBox(box, kPanel); }

    const Image& GetImage() const { return m_image; }

    void DrawBox(const Box& box, Color fill) {
        const int x = box.left - m_box.left;
        const int y = box.top - m_box.top;
        m_image.Fill(x, y, box.width, box.height, kInk);
        m_image.Fill(x + kFrameWidth, y + kFrameWidth, box.width - 2 * kFrameWidth, box.height - 2 * kFrameWidth, fill);
    }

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

std::vector<GlyphImage> RenderWords(TypeFace& face, const SourceLine& line) {
    constexpr size_t kSizeWord = 3;
    std::string text = line.Word(kSizeWord + 1);
    for (size_t word = kSizeWord + 2; word < line.words.size(); ++word) {
        text += " " + line.words[word];
    }
    return face.Render(std::filesystem::path(text).u16string(), ReadNumber(line, kSizeWord));
}

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    TypeFace face(kBoldFace);
    std::map<int, Panel> panels;
    Panel* panel = nullptr;
    for (const SourceLine& line : ReadSourceLines(sources / "pictures.txt")) {
        if (line.Word(0) == "picture") {
            panel = &panels.try_emplace(ReadNumber(line, 1), Box(line, 2)).first->second;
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
