// The text of a developer tool's page, over a cleared screen: a title and a row a line, the cursor's row marked.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Mode {

/// Collects a page's lines.
class ToolPage {
public:
    /// Text cells from the left edge: the page's own column, and one in the right half, beside a movie on the left.
    static constexpr int kLeftColumn = 6;
    static constexpr int kRightColumn = 70;
    static constexpr int kTopRow = 4;  ///< Text cells from the top.

    explicit ToolPage(std::string_view title);

    /// "> label  value" on the cursor's row, "  label  value" elsewhere.
    void AddRow(std::string_view label, std::string_view value, bool cursor);
    void AddLine(std::string_view line);

    const std::string& GetText() const { return m_text; }

    /// Opens the frame's draw list, clears it, shows the text in the top left quarter and closes the list.
    void Draw() const { DrawText(m_text); }
    static void DrawText(const std::string& text);
    /// The text over whatever else the screen scene draws in this frame, without clearing; false without the scene.
    static bool QueuePanel(const std::string& text, int column = kLeftColumn);
    /// The text alone, inside a draw list that the caller has opened.
    static void DrawPanel(const std::string& text, int column = kLeftColumn, int row = kTopRow);

private:
    std::string m_text;
};

}  // namespace Mode
