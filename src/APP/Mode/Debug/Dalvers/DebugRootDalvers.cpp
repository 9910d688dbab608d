#include "APP/Mode/Debug/Dalvers/DebugRootDalvers.h"

#include "APP/Mode/Debug/Dalvers/MiniGameDalvers.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

const DalvLauncher<MiniGameDalvers> g_miniGame("MINI GAME SAMPLE", "MENU_D/B074/B074_04_03_RACE00");

}  // namespace

const std::array<const DalvLauncherInterface*, DebugRootDalvers::kLauncherSlots>& DebugRootDalvers::GetLaunchers() {
    static const std::array<const DalvLauncherInterface*, kLauncherSlots> launchers = {&g_miniGame};
    return launchers;
}

void DebugRootDalvers::init() {
    m_selector.SetItems({GetLaunchers()[0]->GetName()});
}

void DebugRootDalvers::term() {
    m_pTool.reset();
}

void DebugRootDalvers::draw() {
    if (m_pTool) {
        DrawCleared();
        m_pTool->draw();
        return;
    }
    ToolPage page("TOOLS");
    for (int row = 0; row < static_cast<int>(m_selector.GetItems().size()); ++row) {
        page.AddRow(m_selector.GetItems()[row], "", row == m_selector.GetCursor());
    }
    page.AddLine("");
    page.AddLine("SPACE start  X back");
    page.Draw();
}

ModeId DebugRootDalvers::Step(const PadWords& words) {
    if (m_pTool) {
        // The tool reads the pad itself: back and the exit chord are its own while it runs.
        if (m_pTool->ctrl() == kModeDebugMenu) {
            m_pTool.reset();
        }
        return kModeNone;
    }
    switch (m_selector.Update(words)) {
    case Selector_Dalvers::kCodeBack:
    case Selector_Dalvers::kCodeExit:
        return kModeDebugMenu;
    case Selector_Dalvers::kCodeDecide: {
        const int cursor = m_selector.GetCursor();
        const DalvLauncherInterface* launcher = GetLaunchers()[cursor];
        if (launcher == nullptr) {
            break;
        }
        m_pTool = launcher->Create();
        if (auto* game = dynamic_cast<MiniGameDalvers*>(m_pTool.get()); game != nullptr && cursor == 0) {
            game->SetMoviePath(launcher->GetParam());
        }
        break;
    }
    default:
        break;
    }
    return kModeNone;
}

}  // namespace Mode
