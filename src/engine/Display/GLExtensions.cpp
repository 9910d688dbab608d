/*
 * Fills the single shared record of environment switches and driver facts, which qoGLWait and
 * qoGLWaitAndPause consult to choose how they wait.
 */
#include "engine/Display/GLExtensions.h"

#include <cstdlib>

namespace QO::System {

bool ReadEnvironmentSwitch(const char* variable, bool whenAbsent) {
    const char* value = std::getenv(variable);
    // Only the first character counts: "01" reads as off, "false" as on.
    return value == nullptr ? whenAbsent : value[0] != '0';
}

GLExtensions& GLExtensions::Get() {
    static GLExtensions instance;
    return instance;
}

void GLExtensions::Load() {
    flushAtFrameBegin = ReadEnvironmentSwitch("__QO_ENABLE_FLUSH0");
    // Stays on when the variable is absent, so turning it off takes a value such as 0.
    flushAtFrameEnd = ReadEnvironmentSwitch("__QO_ENABLE_FLUSH1", true);
    completionWaitsWithGlx = ReadEnvironmentSwitch("__QO_ENABLE_WAIT_GLX0");
    pacingWaitsWithGlx = ReadEnvironmentSwitch("__QO_ENABLE_WAIT_GLX1");
    lesserSparseModelLoad = ReadEnvironmentSwitch("__QO_ENABLE_LESSER_SPARSE_LOAD_MODEL");
    lesserSparseTextureLoad = ReadEnvironmentSwitch("__QO_ENABLE_LESSER_SPARSE_LOAD_TEXTURE");
    driver.Probe();
}

}  // namespace QO::System
