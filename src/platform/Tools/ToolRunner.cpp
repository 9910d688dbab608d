/*
 * Chooses, when the program is built, whether system tools are really started or only simulated by
 * the runner.
 */
#include "platform/Tools/ToolRunner.h"

#include "platform/Tools/ProcessRunner.h"
#include "platform/Tools/SimulatedRunner.h"

namespace platform {

std::shared_ptr<ToolRunner> MakeToolRunner() {
#ifdef CABINET_BUILD
    return std::make_shared<ProcessRunner>(ToolCommand{"/usr/bin/sudo"});
#else
    return std::make_shared<SimulatedRunner>();
#endif
}

}  // namespace platform
