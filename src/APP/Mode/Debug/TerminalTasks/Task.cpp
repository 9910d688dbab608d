#include "APP/Mode/Debug/TerminalTasks/Task.h"

#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "engine/Draw/Draw.h"

namespace tlayout::debug {
namespace {

/// Text cells from the screen's corner.
constexpr int kPanelColumn = 4;
constexpr int kPanelRow = 4;

}  // namespace

void drawTaskStatus(const std::string& text) {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    DrawDebugPanel(text, kPanelColumn, kPanelRow);
    qoDrawEnd();
}

void Base::draw() {
    drawTaskStatus(describe());
}

}  // namespace tlayout::debug
