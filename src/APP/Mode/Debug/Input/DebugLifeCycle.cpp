#include "APP/Mode/Debug/Input/DebugLifeCycle.h"

#include "APP/System/Log/Log.h"
#include "engine/Draw/Draw.h"

namespace Mode {

void LogLifeCycle(LifeStep step, const char* name) {
    static constexpr const char* kWords[] = {"CREATE", "INIT  ", "WAIT  ", "TERM  ", "DELETE"};
    Sys::Printf(Sys::kLogInfo, "MODE %s :: [ %s ]\n", kWords[static_cast<int>(step)], name);
}

void DrawCleared() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

}  // namespace Mode
