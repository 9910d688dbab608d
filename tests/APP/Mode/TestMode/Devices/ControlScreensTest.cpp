/*
 * Checks the calibration, switch test and lamp test screens against the rig's wheel and I/O board.
 * Input moves from the rig through the drivers to JvioControl, so the tests wait for a value to
 * arrive there before they press a switch or draw. LineAt turns a drawn line into one string to
 * compare. Lamps go the other way: a row is edited on the screen, and the test waits until the
 * board shows the result.
 */
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Mode/TestMode/Devices/IfInit.h"
#include "APP/Mode/TestMode/Devices/IoTest.h"
#include "APP/Mode/TestMode/Resources/TestModeText.h"
#include "tests/APP/Mode/TestMode/Devices/DeviceScreenFixture.h"

namespace test {
namespace {

using Mode::TestModeIfInit;
using Mode::TestModeLampTest;
using Mode::TestModeSwitchTest;

/// Time that the test moves: its monotonic clock by hand, its wall clock backwards.
class SteppedClock final : public common::Clock {
public:
    // Time stands still until SleepFor adds to elapsed, so a limit of seconds passes without real
    // waiting.
    TimePoint Now() const override { return m_start + elapsed; }
    // The wall clock falls back a thousand times as fast as the monotonic one advances: after 4990
    // ms it is 4990 s behind. A limit measured on it would not run out.
    UtcTime Utc() const override { return System().Utc() - elapsed * 1000; }
    void SleepFor(Duration duration) override { elapsed += duration; }

    Duration elapsed{};

private:
    TimePoint m_start = System().Now();
};

class ControlScreens : public DeviceScreenTest<Role::Drive> {
protected:
    ControlScreens() { StartBoard(); }

    /// The values that the screen draws on the line at `y`, from left to right, joined.
    std::string LineAt(Mode::TestModeStdMenu& screen, int y) {
        constexpr int kValueX = 472;
        // Earlier frames' texts are dropped, so the line holds just what this Draw produced.
        canvas.Clear();
        screen.Draw();
        std::vector<RecordingCanvas::Text> line;
        for (const RecordingCanvas::Text& text : canvas.texts) {
            if (text.y == y && text.x >= kValueX) {
                line.push_back(text);
            }
        }
        // Sorted by x because texts are recorded in the order they were drawn, which need not be
        // from left to right.
        std::ranges::sort(line, {}, &RecordingCanvas::Text::x);
        std::string joined;
        for (const RecordingCanvas::Text& text : line) {
            joined += text.text;
        }
        return joined;
    }
};

TEST_F(ControlScreens, ASilentMotorBoardEndsTheCalibrationAfterFiveSecondsUnpowered) {
    hardware.Wheel()->SetLineFault(LineFault::Unplugged);
    SteppedClock clock;
    TestModeIfInit calibration(clock);
    // A recognisable value, so the last check can tell that the failed calibration did not
    // overwrite it.
    settings.mCalibMotorCenter = 600;
    calibration.OnEnter(settings);
    Press(calibration, Sys::Device::kSwitchEnter);
    Step(calibration);
    ASSERT_EQ(calibration.GetStep(), TestModeIfInit::Step::AwaitPower);
    EXPECT_TRUE(FFBIo::GetInstance()->IsPowerOnRequested());

    // 4990 ms is just under the five-second limit; the 10 ms added below bring it to exactly 5000.
    clock.SleepFor(std::chrono::milliseconds(4990));
    Step(calibration);
    EXPECT_FALSE(calibration.IsDone()) << "the wall clock went back; the limit is on the monotonic one";
    clock.SleepFor(std::chrono::milliseconds(10));
    Step(calibration);
    Step(calibration);
    EXPECT_TRUE(calibration.IsDone());
    EXPECT_TRUE(calibration.IsCursorOn(105));
    EXPECT_FALSE(FFBIo::GetInstance()->IsPowerOnRequested()) << "the request is withdrawn";
    EXPECT_EQ(settings.mCalibMotorCenter, 600) << "the motor's centre stays";
}

TEST_F(ControlScreens, TheSwitchTestReadsTheCalibratedCentreAsZeroAndAFarDeviationWithItsSide) {
    // With this flag set the calibration does not wait for a motor, so a single press of enter
    // finishes it.
    Mode::TestModeNetwork::GetInstance()->GetFlags().forceFeedbackUnusable = true;
    hardware.Io()->Move(Sys::Device::kAnalogWheel, -0.4);
    // The wheel has to be well away from 0x8000 before it is calibrated. Otherwise a screen that
    // ignored the stored centre would show zero as well.
    ASSERT_TRUE(RunUntil([] { return JvioControl::GetNodeInput(kIoBoardNode).analogInputs[kAnalogWheel] < 0x6000; }));
    TestModeIfInit calibration;
    calibration.OnEnter(settings);
    Press(calibration, Sys::Device::kSwitchEnter);
    ASSERT_TRUE(calibration.IsDone()) << "without a motor to centre";

    TestModeSwitchTest switches;
    switches.OnEnter(settings);
    const std::string zero = std::string("０００") + "：";
    EXPECT_EQ(LineAt(switches, 396), zero) << "no side, no OK";

    // With the centre at 0 the whole reading counts as deviation: 0xF000 is 61440, and 61440 / 64
    // gives the 960 expected below. The screen is entered again after the change.
    settings.mCalibHandleCenter = 0;
    switches.OnEnter(settings);
    hardware.Io()->Move(Sys::Device::kAnalogWheel, 1.0);
    ASSERT_TRUE(RunUntil([] { return JvioControl::GetNodeInput(kIoBoardNode).analogInputs[kAnalogWheel] == 0xF000; }));
    EXPECT_EQ(LineAt(switches, 396),
              std::string("＋９６０：") + Mode::GetTestModeText(126) + Mode::GetTestModeText(Mode::kTextOk));
}

TEST_F(ControlScreens, TheWheelAtEitherLockShowsTheSwitchTestsOkMark) {
    TestModeSwitchTest switches;
    switches.OnEnter(settings);
    for (const double lock : {-1.0, 1.0}) {
        hardware.Io()->Move(Sys::Device::kAnalogWheel, lock);
        ASSERT_TRUE(RunUntil([&] {
            const int travel = JvioControl::GetNodeInput(kIoBoardNode).analogInputs[kAnalogWheel] - 0x8000;
            // Multiplying by the lock lets one test serve both sides: at 1.0 a reading of 0xF000
            // gives 0x7000, which passes. The left position remaining from the first pass gives a
            // negative product, so the second pass really waits for the move.
            return travel * lock > 0x4000;
        }));
        const std::string line = LineAt(switches, 396);
        EXPECT_TRUE(line.ends_with(std::string(Mode::GetTestModeText(lock < 0 ? 125 : 126)) +
                                   Mode::GetTestModeText(Mode::kTextOk)))
            << lock << ": " << line;
    }
}

TEST_F(ControlScreens, EachLampFollowsItsRowWhileItIsEditedAndAllGoOutOnTheExit) {
    using Lamps = rig::IoBoard::Lamps;
    LedManager::Initialize();
    LedManager::AllOff();  // As the test mode does when it begins.
    TestModeLampTest test;
    test.OnEnter(settings);
    // Waits until all four lamp fields match on the board, and gives false if they do not in time.
    const auto lampsAre = [&](const Lamps& expected) {
        return RunUntil([&] {
            const Lamps lamps = hardware.Io()->GetLamps();
            return lamps.view == expected.view && lamps.vs == expected.vs && lamps.dimmable == expected.dimmable &&
                   lamps.color == expected.color;
        });
    };
    // Each row is stepped up once more than the last, and its lamp shows the value while it is edited.
    const std::pair<int, Lamps> steps[] = {
        {127, {.view = true}},
        {128, {.view = true, .vs = true}},
        {129, {.view = true, .vs = true, .color = {15, 0, 0}}},
        {129, {.view = true, .vs = true, .color = {0, 15, 0}}},
        {129, {.view = true, .vs = true, .color = {0, 0, 15}}},
        {129, {.view = true, .vs = true, .color = {15, 15, 15}}},
        {130, {.view = true, .vs = true, .dimmable = 15, .color = {15, 15, 15}}},
    };
    // Row 129 keeps its value between visits, so its four single steps go through {15, 0, 0}, {0,
    // 15, 0} and {0, 0, 15} to {15, 15, 15}. Lamps set by earlier rows stay lit.
    for (const auto& [row, expected] : steps) {
        Choose(test, row);
        Press(test, Sys::Device::kSwitchUp);
        EXPECT_TRUE(lampsAre(expected)) << row << " at " << test.GetValue(row);
        Press(test, Sys::Device::kSwitchEnter);
    }
    Choose(test, 129);
    Press(test, Sys::Device::kSwitchUp);
    EXPECT_TRUE(lampsAre({.view = true, .vs = true, .dimmable = 15})) << "past the last colour, off";
    Press(test, Sys::Device::kSwitchEnter);

    Choose(test, Mode::kTextExit);
    // Checked before LedManager ends, so it is the screen's exit that put the lamps out.
    EXPECT_TRUE(lampsAre({}));
    LedManager::Finalize();
}

}  // namespace
}  // namespace test
