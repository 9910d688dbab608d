#include "APP/Mode/Debug/Panels/ToolPage.h"

#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

constexpr int kLabelWidth = 24;  ///< Bytes.
constexpr int kLineWidth = 60;

/// The page that the screen scene draws at the end of the frame: one a frame, on the main thread.
std::string g_queuedText;
int g_queuedColumn = ToolPage::kLeftColumn;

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
    // The screen scene draws the text with the renderer's own 2D state, whichever mode ran before; without the
    // scene it is drawn at once.
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    if (!QueuePanel(text)) {
        qoDrawBegin();
        DrawPanel(text);
        qoDrawEnd();
    }
}

bool ToolPage::QueuePanel(const std::string& text, int column) {
    g_queuedText = text;
    g_queuedColumn = column;
    return Sys::Render::PushDrawCallback(Game::kSceneScreen, [] { DrawPanel(g_queuedText, g_queuedColumn); });
}

void ToolPage::DrawPanel(const std::string& text, int column, int row) {
    // The text alone: in a program that has run no race yet, the panel's backing box draws white over its text.
    DebugTextPanel panel;
    panel.SetText(text);
    panel.SetPosition(column, row);
    panel.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    panel.Draw();
}

}  // namespace Mode
