/*
 * Checks how settings reported by a terminal are merged into a cabinet's own, and how the batch
 * mode steps from waiting to its next mode. The merge tests fill a report with values in and out
 * of range and compare whole SettingData objects, so a field changed by mistake fails too. The
 * state test scripts the terminal's answers and counts frames, on a fixture that has run its
 * start-up far enough to take coins.
 */
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Mode/Batch/BatchSettingStates.h"
#include "APP/Mode/Batch/ShopSettings.h"
#include "tests/APP/Mode/CabinetFixture.h"

namespace test {
namespace {

using namespace Sys::Device;
using Sys::Setting::SettingData;

TEST(ShopSettings, TakeWhatIsPresentAndBringItIntoRange) {
    k529::protobuf::BatchSetting report;
    SettingData expected;
    EXPECT_EQ(Mode::MergeShopSettings({}, report), expected);

    // Costs and the chute are cut to a byte before the range applies: 256 becomes 0 and is raised
    // to 1, and 300 becomes 300 - 256 = 44.
    report.set_coin_chute(256);
    expected.mCoinChute = 1;
    report.set_game_cost(300);
    expected.mGameCost = 44;
    report.set_continue_cost(120);
    expected.mContinueCost = 99;
    report.set_buycard_cost(0);
    expected.mBuyCardCost = 0;
    // Free play is a yes or no, so 256 counts as set although its low byte is 0.
    report.set_freeplay(256);
    expected.mFreePlay = 1;
    report.set_event_mode(7);
    expected.mEventMode = 2;
    // No expected value is set for Sunday: 260 has to give the default slot, not the 4 that is its
    // low byte and that `before` holds.
    report.set_close_sun(260);
    report.set_close_wed(88);
    expected.mCloseWed = 88;
    report.set_time_zone_type(50);
    expected.mTimeZoneType = 47;
    report.set_clock_offset(-5);
    expected.mClockOffset = -5;
    SettingData before;
    before.mCoinChute = 3;
    before.mCloseSun = 4;
    EXPECT_EQ(Mode::MergeShopSettings(before, report), expected);
}

TEST(ShopSettings, ABatchSettingTakesPricesEventsAndClosingTimesButNotTheClock) {
    k529::protobuf::BatchSetting report;
    report.set_coin_chute(0);
    report.set_game_cost(4);
    report.set_close_sun(200);
    report.set_event_mode(7);
    report.set_event_mode_count(9);
    report.set_time_zone_type(5);
    report.set_time_day_light(1);
    report.set_clock_offset(100);
    SettingData expected;
    expected.mCoinChute = 1;
    expected.mGameCost = 4;
    expected.mCloseSun = Sys::Setting::kNoClosingSlot;
    expected.mEventMode = 2;
    expected.mEventModeCount = 4;
    const SettingData merged = Mode::MergeBatchSetting({}, report);
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(merged.mTimeZoneType, SettingData().mTimeZoneType);
    EXPECT_EQ(merged.mClockOffset, 0);
}

class ScriptedBatch final : public Mode::BatchSettingStates {
public:
    // Counts the frame that ends the mode too, so an end on the first ctrl() gives 1. A batch that
    // never ends stops at 100 after 99 calls, with `next` still kModeNone.
    int CountFramesToEnd(Mode::ModeId expected) {
        int frames = 1;
        Mode::ModeId next = Mode::kModeNone;
        while (frames < 100 && (next = ctrl()) == Mode::kModeNone) {
            ++frames;
        }
        EXPECT_EQ(next, expected);
        return frames;
    }

    int terminalState = Mode::GID_BATCH_SETTING;
    bool hasSettings = true;

private:
    void UpdateScreen() override {}
    int GetTerminalState() const override { return terminalState; }
    bool ApplyBatchSetting() override { return hasSettings; }
};

using BatchStates = DriveFixture;

TEST_F(BatchStates, LockTheCoinsWhileTheTerminalIsBusyAndThenClearEveryCredit) {
    UseNoDevices();
    PowerOn();
    ASSERT_TRUE(RunTo(State::DriveSyncEventMode));
    ASSERT_TRUE(hardware.Io()->InsertCoin());
    ASSERT_TRUE(RunUntil([] { return JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot) == 1; }));
    info().AddCredit();

    ScriptedBatch batch;
    // The terminal stays busy through all these frames, which lock the coins but must leave the
    // credit alone.
    batch.CountFramesToEnd(Mode::kModeNone);
    EXPECT_TRUE(info().GetEventSetting().coinLock);
    EXPECT_EQ(info().GetCredit(), 1);

    // Any state other than the batch setting lets the mode go on. The lock was set in the busy
    // frames, so it costs no frame here.
    batch.terminalState = -1;
    EXPECT_EQ(batch.CountFramesToEnd(Mode::kModeStartUp), 4);
    EXPECT_EQ(info().GetCredit(), 0);
    EXPECT_EQ(JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot), 0);

    // The switch has to be seen by the input before the batch ends, because the request turns the
    // next mode from start-up to test.
    hardware.Io()->SetTestSwitch(true);
    ASSERT_TRUE(RunUntil([] { return info().IsTestModeRequested(); }));
    ScriptedBatch empty;
    empty.terminalState = Mode::GID_BATCH_ATTRACT;
    empty.hasSettings = false;
    EXPECT_EQ(empty.CountFramesToEnd(Mode::kModeTest), 4) << "one more for the lock, one less without settings";
}

}  // namespace
}  // namespace test
