/*
 * Finds out which scene tool a mode is by trying one dynamic_cast after another, and builds its
 * name from the state that tool exposes. The root menu is the one case that calls the function
 * again, for the tool it hosts.
 */
#include "APP/Mode/Debug/Scene/SceneToolScreens.h"

#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Scene/DebugMenuCarCopy.h"
#include "APP/Mode/Debug/Scene/DebugMenuMiniGame.h"
#include "APP/Mode/Debug/Scene/DebugRootRusk_y.h"
#include "APP/Mode/Debug/Scene/DebugRusk_y.h"
#include "APP/Mode/Debug/Scene/MovieViewers.h"

namespace Mode {

std::string DescribeSceneTool(const Base& mode) {
    if (const auto* host = dynamic_cast<const DebugRusk_y*>(&mode)) {
        const EventScene2Editor* editor = host->GetEditor();
        return editor != nullptr ? editor->DescribeScreen() : "EventEditor";
    }
    if (const auto* root = dynamic_cast<const DebugRootRusk_y*>(&mode)) {
        if (root->GetChild() != nullptr) {
            // A tool that is not running yet is still being prepared.
            const bool running = root->GetPhase() == DebugRootRusk_y::kRunning;
            // A movie player whose list is open is "MoviePlayer/1", and "MoviePlayer/1/waiting"
            // until the root has it running.
            return DescribeSceneTool(*root->GetChild()) + (running ? "" : "/waiting");
        }
        // Without a child the root itself is on screen, so its cursor tells the screens apart.
        return "SceneTools/" + std::to_string(root->GetCursor());
    }
    if (const auto* copy = dynamic_cast<const DebugMenuCarCopy*>(&mode)) {
        const std::string step = "CarCopy/" + std::to_string(copy->GetStep());
        return copy->GetStep() == DebugMenuCarCopy::kFolderList
                   ? step + "/" + std::to_string(copy->GetList().GetCursor().GetCursor())
                   : step;
    }
    if (const auto* game = dynamic_cast<const DebugMenuMiniGame*>(&mode)) {
        return "MiniGame/" + std::to_string(game->GetState());
    }
    if (const auto* player = dynamic_cast<const TestRusk_y*>(&mode)) {
        return "MoviePlayer/" + std::to_string(player->GetState());
    }
    if (const auto* preview = dynamic_cast<const TestRusk_y2*>(&mode)) {
        return "MoviePreview/" + std::to_string(preview->GetState());
    }
    return {};
}

}  // namespace Mode
