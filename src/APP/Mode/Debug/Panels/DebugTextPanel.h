// The developer tools' text panels: a block of lines placed by text cells, drawn over the picture with the system font.
// Callers build one for each panel they show, every frame, inside an open draw list. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Types.h"

/// Pads a line to a width in bytes (a Japanese character counts three) and ends it with "\n". `align` 0 pads on the
/// right, 1 on both sides; any other value or a text of the width or longer is only ended.
void PadDebugLine(std::string& out, std::string_view text, int width, int align);
/// The same, appended to a panel's text.
void AppendDebugLine(std::string& panel, std::string_view text, int width, int align);

/// A piece of a panel's text and the text cell where it starts.
struct DebugTextPart {
    int row = 0;
    int cell = 0;  ///< Counted in bytes from the line's start, as the padding counts.
    std::string_view text;
};

/// Cuts the text into the pieces that are drawn apart. The font is proportional, so in a row of a list, a line that
/// begins with the cursor's mark ">" or with blanks, the text after the mark and every piece that follows two or more
/// blanks start at the cell of their first byte: padded columns and the marked row line up with the rows above and
/// below them. Any other line is one piece.
std::vector<DebugTextPart> LayOutDebugText(std::string_view text);

class DebugTextPanel {
public:
    static constexpr int kCellWidth = 12;   ///< Pixels of a text column.
    static constexpr int kCellHeight = 18;  ///< Pixels of a text row; the key timeline bar counts rows the same way.

    void SetText(std::string_view text) { m_text = text; }
    void SetPosition(int column, int row) {
        m_niColumn = column;
        m_niRow = row;
    }
    /// Kept for the callers' sake: the system font has one size, so every panel prints at scale 1.
    void SetScale(float scale) { m_fScale = scale; }
    void SetColor(float r, float g, float b, float a) { m_foreground = {r, g, b, a}; }
    void SetBackColor(float r, float g, float b, float a) { m_background = {r, g, b, a}; }

    /// A rectangle in the background colour behind the text.
    void DrawBack() const;
    /// The text in the foreground colour.
    void Draw() const;

    const std::string& GetText() const { return m_text; }
    int GetColumn() const { return m_niColumn; }
    int GetRow() const { return m_niRow; }
    float GetScale() const { return m_fScale; }

private:
    std::string m_text = " NONE ";
    int m_niColumn = 10;
    int m_niRow = 10;
    float m_fScale = 1.0f;
    qoColor m_foreground = {0.8f, 0.8f, 0.8f, 0.8f};
    qoColor m_background = {0.2f, 0.2f, 0.2f, 0.8f};
};

/// The colour that the tools clear their own draw lists to: dark, so that the panels' grey reads on it.
void SetPanelBackdrop();

/// Builds, places and draws a panel with the default colours, its background first so that it reads on any picture.
void DrawDebugPanel(const std::string& text, int column, int row);
/// Draws a panel whose colours the caller set: through the sink when one is set, else DrawBack and Draw.
void ShowDebugPanel(const DebugTextPanel& panel);

/// Tests and tools can see the panels instead of the screen; null puts the screen back.
using DebugPanelSink = void (*)(const DebugTextPanel& panel);
void SetDebugPanelSink(DebugPanelSink sink);
