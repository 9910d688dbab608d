/*
 * Writes the life-cycle log lines, reads the picture's size from the renderer and clears the
 * screen, in free functions that keep no state.
 */
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Draw.h"

namespace Mode {

void LogLifeCycle(LifeStep step, const char* name) {
    // Indexed by LifeStep, so the words must stay in the enum's order.
    static constexpr const char* kWords[] = {"CREATE", "INIT  ", "WAIT  ", "TERM  ", "DELETE"};
    Sys::Printf(Sys::kLogInfo, "MODE %s :: [ %s ]\n", kWords[static_cast<int>(step)], name);
}

ScreenSize GetScreenSize() {
    const Sys::Render* render = Sys::Render::GetInstance();
    if (render == nullptr) {
        return {};
    }
    return {.width = static_cast<float>(render->GetWidth()), .height = static_cast<float>(render->GetHeight())};
}

void DrawCleared() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

}  // namespace Mode
