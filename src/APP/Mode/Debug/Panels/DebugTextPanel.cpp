/*
 * Turns text into rows of fixed cells and draws it as a panel, a rectangle first and the letters
 * over it. Callers build the rows with the padding functions, and the finished text goes either to
 * the sink or to the screen. The rectangle and the letters are both worked out from the same cut
 * into parts, so the one fits the other. The parts are views into the panel's text, which must
 * stay unchanged while they are in use. Drawing sets the font's state and does not put it back.
 */
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"

#include <algorithm>

#include "APP/System/Font/Font.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"

namespace {

constexpr int kPanelFont = Sys::Font::k16x16;
constexpr std::uint32_t kWhiteTexture = 0x7f000000;
/// Over whatever the frame holds: neither reads nor writes depth. The backs share the letters' list and depth, and
/// are queued before them.
constexpr std::uint32_t kBackFlags =
    qoBlendAlpha | qoSpriteUseColor | qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
constexpr float kBackDepth = 100.0f;
constexpr std::uint32_t kLetterFlags = qoBlendAlpha | qoSpriteNoDepthWrite | qoSpriteNoDepthTest;
constexpr float kBackMargin = 4.0f;  ///< Pixels round the text.
constexpr int kBaseLineRise = 4;     ///< Pixels from a row's bottom up to its base line.

float PixelX(int column) {
    return static_cast<float>(column * DebugTextPanel::kCellWidth);
}

float PixelY(int row) {
    return static_cast<float>(row * DebugTextPanel::kCellHeight);
}

DebugPanelSink s_pSink = nullptr;

// A closing newline does not open another line: "a\nb" and "a\nb\n" both count 2, and an empty
// text counts 1.
int LineCount(const std::string& text) {
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    return std::max(lines, 1);
}

}  // namespace

void PadDebugLine(std::string& out, std::string_view text, int width, int align) {
    // Signed, so that a text longer than the width gives a negative n and leaves below, before n
    // is cast to an unsigned size.
    const int n = width - static_cast<int>(text.size());
    out.assign(text);
    if (n <= 0) {
        out += '\n';
        return;
    }
    if (align == 0) {
        out.append(static_cast<std::size_t>(n), ' ');
    } else if (align == 1) {
        // An odd remainder goes to the right: "abc" in width 10 leaves 7, so 3 blanks go before it
        // and 4 after.
        const std::size_t half = static_cast<std::size_t>(n / 2);
        out.insert(0, half, ' ');
        out.append(half + static_cast<std::size_t>(n % 2), ' ');
    }
    out += '\n';
}

void AppendDebugLine(std::string& panel, std::string_view text, int width, int align) {
    // PadDebugLine overwrites its output, so the row is built apart and then appended.
    std::string line;
    PadDebugLine(line, text, width, align);
    panel += line;
}

std::vector<DebugTextPart> LayOutDebugText(std::string_view text) {
    std::vector<DebugTextPart> parts;
    int row = 0;
    for (std::size_t lineStart = 0; lineStart < text.size(); ++row) {
        // The last line may have no newline; min then turns npos into the text's end, and the next
        // lineStart lies past it and ends the loop.
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.starts_with('>') && !line.starts_with(' ')) {
            // A title or a line of help, which reads as one text.
            parts.push_back({row, 0, line});
            continue;
        }
        std::size_t start = 0;
        if (line.starts_with('>')) {
            // The mark is a part of its own so that the text after it keeps its cell: "> A  B"
            // gives parts at cells 0, 2 and 5, and "  A  B" gives 2 and 5.
            parts.push_back({row, 0, line.substr(0, 1)});
            start = 1;
        }
        while ((start = line.find_first_not_of(' ', start)) != std::string_view::npos) {
            // A single blank stays inside a piece, so words of one column are printed together.
            const std::size_t end = std::min(line.find("  ", start), line.size());
            parts.push_back({row, static_cast<int>(start), line.substr(start, end - start)});
            start = end;
        }
    }
    return parts;
}

void DebugTextPanel::DrawBack() const {
    Sys::Font::SetFont(kPanelFont);
    if (Sys::Font::GetCellSize() == 0) {
        return;
    }
    float right = 0.0f;
    for (const DebugTextPart& part : LayOutDebugText(m_text)) {
        // The width comes from measured parts, so blanks that pad a row on the right do not widen
        // the rectangle.
        right = std::max(right, PixelX(part.cell) + Sys::Font::GetTextRect(part.text).right);
    }
    qoSprite sprite;
    sprite.position = {PixelX(m_niColumn) - kBackMargin, PixelY(m_niRow) - kBackMargin, kBackDepth};
    sprite.width = 1.0f;
    sprite.height = 1.0f;
    sprite.scaleX = right + 2.0f * kBackMargin;
    // The margin counts twice because the position was already moved up and left by one: three
    // lines give 3 * 18 + 8 = 62 pixels.
    sprite.scaleY = static_cast<float>(LineCount(m_text) * DebugTextPanel::kCellHeight) + 2.0f * kBackMargin;
    sprite.color = m_background;
    sprite.flags = kBackFlags;
    sprite.texture = kWhiteTexture;
    qoDrawSprite(&sprite);
}

void DebugTextPanel::Draw() const {
    Sys::Font::SetFont(kPanelFont);
    Sys::Font::SetDrawMode(kLetterFlags);
    Sys::Font::SetCharCode(Sys::Font::kUtf8);
    Sys::Font::SetColor(m_foreground);
    Sys::Font::SetSecondColor(qoColor{0.0f, 0.0f, 0.0f, 0.0f});
    Sys::Font::SetMatrix(qoMatrix::Identity());
    // One part at a time, so that a row is always a text cell high whatever the font's own line step.
    for (const DebugTextPart& part : LayOutDebugText(m_text)) {
        // The + 1 takes the row's bottom edge, from which the base line is raised: panel row 10
        // and part row 0 give 11 * 18 - 4 = 194.
        Sys::Font::SetPos(static_cast<int>(PixelX(m_niColumn + part.cell)),
                          static_cast<int>(PixelY(m_niRow + part.row + 1)) - kBaseLineRise);
        Sys::Font::Print(part.text);
    }
}

void SetPanelBackdrop() {
    qoDrawSetClearColor(0.05f, 0.05f, 0.1f, 1.0f);
}

void DrawDebugPanel(const std::string& text, int column, int row) {
    DebugTextPanel panel;
    panel.SetPosition(column, row);
    panel.SetText(text);
    ShowDebugPanel(panel);
}

void ShowDebugPanel(const DebugTextPanel& panel) {
    // A sink replaces the drawing altogether. DrawDebugPanel's panel dies when the call returns,
    // so a sink that needs the text later must copy it.
    if (s_pSink != nullptr) {
        s_pSink(panel);
        return;
    }
    panel.DrawBack();
    panel.Draw();
}

void SetDebugPanelSink(DebugPanelSink sink) {
    s_pSink = sink;
}
