#include <gtest/gtest.h>

#include "platform/Gl/BlankTimer.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

// The rig's players wait for frames at the speed that the row asks, and a cabinet would run them no faster than it
// may: every hold and wait would then be too short.
TEST(ScenarioTable, NoShortFormAsksForFramesFasterThanACabinetRunsThem) {
    for (const Scenario& scenario : GetScenarios()) {
        EXPECT_GE(scenario.shortBlankSpeed, 1) << scenario.name;
        EXPECT_LE(scenario.shortBlankSpeed, platform::Gl::BlankTimer::kFastestSiteSpeed) << scenario.name;
    }
}

}  // namespace
}  // namespace rig
