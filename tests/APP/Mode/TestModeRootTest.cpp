#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "APP/Mode/TestMode/TestMode.h"
#include "tests/APP/Mode/CabinetFixture.h"

namespace test {
namespace {

using namespace Sys::Device;

/// A drive whose start-up waits for a terminal; the test mode then runs in its place, a frame of the services each.
class TestModeRoot : public DriveFixture {
protected:
    void StartTestMode() {
        UseNoDevices();
        PowerOn();
        ASSERT_TRUE(RunTo(State::DriveSyncEventMode));
        isStartUpPaused = true;
        info().SetTestModeRequestLock(false);
        hardware.Io()->SetTestSwitch(true);
        ASSERT_TRUE(RunUntil([] { return info().IsTestModeRequested(); }));
        testMode.emplace();
        testMode->init();
        ASSERT_TRUE(RunUntil([&] { return testMode->wait(); }));
        ASSERT_TRUE(Step([&] { return testMode->GetShownScreen() != nullptr; }));
    }

    /// Frames with the test mode's ctrl until the condition holds.
    [[nodiscard]] bool Step(const std::function<bool()>& condition) {
        return RunUntil([&] {
            if (next == Mode::kModeNone) {
                next = testMode->ctrl();
            }
            return condition();
        });
    }

    std::optional<Mode::TestMode> testMode;
    Mode::ModeId next = Mode::kModeNone;
};

TEST_F(TestModeRoot, ReleasingTheSwitchLeavesForTheStartUpWithTheVisitsCoinsAndCreditsTakenBack) {
    StartTestMode();
    EXPECT_STREQ(testMode->GetShownScreen()->GetName(), "TestModeMain");
    EXPECT_FALSE(info().GetEventSetting().countCoins) << "coins wait on the board";
    for (int coin = 0; coin < 2; ++coin) {
        ASSERT_TRUE(hardware.Io()->InsertCoin());
    }
    ASSERT_TRUE(Step([] { return JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot) == 2; }));

    hardware.Io()->SetTestSwitch(false);
    ASSERT_TRUE(Step([&] { return next != Mode::kModeNone; }));
    EXPECT_EQ(next, Mode::kModeStartUp);
    testMode->term();
    EXPECT_EQ(JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot), 0);
    EXPECT_EQ(info().GetCredit(), 0);
    EXPECT_TRUE(info().GetEventSetting().countCoins);
    EXPECT_EQ(info().GetPlaceInfo().mBatchSettingState, Mode::GID_BATCH_GAME) << "a drive publishes 3 until it starts";
}

}  // namespace
}  // namespace test
