/*
 * Checks that two mode ids of the developer factory create the same device test mode, and that its
 * life cycle writes its log lines in order, from creation to deletion. Each id goes through a full
 * round of create, init, wait, term and delete.
 */
#include <gmock/gmock.h>

#include "APP/Mode/Debug/Devices/DebugPellY2.h"
#include "APP/Mode/Debug/Modes/DeveloperModes.h"
#include "APP/Mode/Debug/Tasks/MenusManager.h"
#include "APP/Mode/Debug/Tasks/TaskManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;

TEST(DeveloperModes, BothDeviceTestEntriesOpenTheDeviceTestsWithTheirLifeCycleLines) {
    const ModeFactory modes = MakeDeveloperModes();
    for (const ModeId id : {kModeDebugPellY2, kModeDebugDevice}) {
        ASSERT_TRUE(modes.Has(id)) << id;
        std::shared_ptr<Base> mode;
        std::string log = test::CaptureEveryLevel([&] {
            mode = modes.Create(id);
            mode->init();
            EXPECT_TRUE(mode->wait());
        });
        ASSERT_TRUE(std::dynamic_pointer_cast<DebugPellY2>(mode)) << id;
        EXPECT_THAT(log, testing::HasSubstr("1 MODE CREATE :: [ DebugPellY2 ]\n1 MODE INIT   :: [ DebugPellY2 ]\n"));
        EXPECT_THAT(log, testing::HasSubstr("1 MODE INIT   :: [ DebugPellY2 ] OK\n1 MODE WAIT   :: [ DebugPellY2 ]\n"));
        EXPECT_FALSE(MenusManager::IsEmpty()) << "the first page is open";
        log = test::CaptureEveryLevel([&] {
            mode->term();
            // The test holds the last reference, so the DELETE line is written here, inside the
            // capture.
            mode.reset();
        });
        EXPECT_EQ(log, "1 MODE TERM   :: [ DebugPellY2 ]\n1 MODE DELETE :: [ DebugPellY2 ]\n");
        // init opened a page, and without this it would still be there when the second id's round
        // begins.
        TaskManager::ManagerControl::Finalize();
    }
}

}  // namespace
