// The controller's modules for a test that drives pages itself.
#pragma once

#include <memory>

#include "APP/Terminal/Framework/StateControl.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"

namespace tlayout {

/// A top menu whose start ends the UI at once: the controller then shows no page of its own and only hosts the pages
/// that a test drives, ticking the countdown, updating the common layouts and releasing page banks each frame.
class EndingModule final : public CStateControl<CompiledEvent> {
public:
    EndingModule() : CStateControl(*FindModule(kStateC051), PageSet(), kRows) {}

private:
    static constexpr TransRow<CompiledEvent> kRows[] = {{kFreshState, kCompiledStart, kStateEnd}};
};

inline ModuleSet HostModules() {
    ModuleSet modules;
    modules.push_back(std::make_unique<EndingModule>());
    return modules;
}

}  // namespace tlayout
