/*
 * Simulated panel taps go in, and the coordinates, errors and codes the game sees come out. Tap
 * results depend on the calibration stored last in GameSetting, so the order of the Set calls
 * matters.
 */
#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Setting/GameSetting.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

class TouchTest : public TerminalTest {
protected:
    /// Shorter than a frame. Answers where the game sees it.
    std::pair<int, int> Tap(int x, int y) {
        hardware.Panel()->Touch(x, y);
        hardware.Panel()->Release();
        // Touch and release both happen before a frame runs, yet the game must see the trigger
        // first and the release after it. The position is read after the release, so it has to
        // outlast the touch.
        EXPECT_TRUE(RunUntil([this] { return input->IsTouchTrigger(); }));
        EXPECT_TRUE(RunUntil([this] { return input->IsTouchRelease(); }));
        return {input->GetX(), input->GetY()};
    }

    std::shared_ptr<TouchInput> input = TouchInput::Create(TouchInput::kFromTop, 0);
};

TEST_F(TouchTest, TouchesFollowTheCalibration) {
    TouchInput::SetEnable(true);
    ASSERT_TRUE(RunUntil(TouchIo::IsDiagnosticFinished));
    EXPECT_EQ(Tap(431, 77), std::pair(431, 77));

    Sys::Setting::SettingData setting;
    Tap(200, 130);
    setting.mCalibTouchLeft = input->GetTouchRawX();
    setting.mCalibTouchTop = input->GetTouchRawY();
    Tap(1100, 700);
    setting.mCalibTouchRight = input->GetTouchRawX();
    setting.mCalibTouchBottom = input->GetTouchRawY();
    Sys::Setting::GameSetting::GetInstance().Set(setting);
    // The two recorded raw corners now map to (170, 96) and (1190, 672): 900 points across stretch
    // to 1020, and 570 down to 576.
    EXPECT_EQ(Tap(200, 130), std::pair(170, 96));
    EXPECT_EQ(Tap(1100, 700), std::pair(1190, 672));

    // Equal left and right edges leave no width to scale by. Both axes then go back to the
    // uncalibrated position, though top and bottom still differ.
    setting.mCalibTouchRight = setting.mCalibTouchLeft;
    Sys::Setting::GameSetting::GetInstance().Set(setting);
    EXPECT_EQ(Tap(200, 130), std::pair(200, 130));
}

TEST_F(TouchTest, AFailedOrUnansweredSelfTestGives2405) {
    hardware.Panel()->SetDiagnosticResult(4);
    TouchInput::SetEnable(true);
    ASSERT_TRUE(RunUntil(TouchIo::IsError));
    EXPECT_EQ(TouchIo::GetDiagnosticResult(), 4);

    hardware.Panel()->SetLineFault(LineFault::Unplugged);
    TouchIo::Restart();
    // IsError was true from the first failure, so Restart has to clear it or this wait would end
    // on the old error.
    RushUntil(TouchIo::IsError);
    EXPECT_FALSE(TouchIo::IsDiagnosticFinished());
    EXPECT_EQ(TouchIo::GetErrorCode().value(), 2405);
}

}  // namespace
}  // namespace test
