#include "APP/Mode/Debug/Course/ToolPage.h"

#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

constexpr int kLabelWidth = 24;  ///< Bytes.
constexpr int kLineWidth = 60;
constexpr int kColumn = 6;  ///< Text cells from the left edge.
constexpr int kRow = 4;     ///< From the top.

}  // namespace

ToolPage::ToolPage(std::string_view title) {
    AppendDebugLine(m_text, title, kLineWidth, 0);
    AppendDebugLine(m_text, "", kLineWidth, 0);
}

void ToolPage::AddRow(std::string_view label, std::string_view value, bool cursor) {
    std::string padded;
    PadDebugLine(padded, label, kLabelWidth, 0);
    padded.pop_back();  // The padding's line end.
    std::string line = cursor ? "> " : "  ";
    line += padded;
    line += value;
    AppendDebugLine(m_text, line, kLineWidth, 0);
}

void ToolPage::AddLine(std::string_view line) {
    AppendDebugLine(m_text, line, kLineWidth, 0);
}

void ToolPage::DrawText(const std::string& text) {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    DrawPanel(text);
    qoDrawEnd();
}

void ToolPage::DrawPanel(const std::string& text) {
    DrawDebugPanel(text, kColumn, kRow);
}

}  // namespace Mode
