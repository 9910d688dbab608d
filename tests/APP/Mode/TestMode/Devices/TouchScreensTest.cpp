/*
 * Puts simulated touches on a terminal's panel and checks what the calibration and touch test
 * screens make of them. Touches go in at the simulated hardware, come out through the shared touch
 * input, and reach a screen only while its frames run, so each touch is waited for. The
 * calibration needs two targets before it writes to the settings, and switching the panel off has
 * an effect that outlasts switching it on again.
 */
#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Mode/TestMode/Devices/TouchTest.h"
#include "tests/APP/Mode/TestMode/Devices/DeviceScreenFixture.h"

namespace test {
namespace {

using Mode::TestModeTouchInit;
using Mode::TestModeTouchTest;

constexpr int kTextCalibration = 137;
constexpr int kTextTouchPanel = 138;
constexpr int kTextStart = 141;

class TouchScreens : public DeviceScreenTest<Role::Terminal> {
protected:
    TouchScreens() {
        // The input is handed to the play state first, then enabled, and the tests begin only once
        // the diagnostic has finished.
        Mode::GameInfo::GetInstance().SetTouchInput(m_pTouch);
        TouchInput::SetEnable(true);
        EXPECT_TRUE(RunUntil(TouchIo::IsDiagnosticFinished));
    }

    /// A touch at that place of the screen, held until the screen's frames have seen it, and released.
    void Touch(Mode::TestModeStdMenu& screen, int x, int y) {
        hardware.Panel()->Touch(x, y);
        EXPECT_TRUE(RunScreenUntil(screen, [this] { return m_pTouch->IsTouchTrigger(); }));
        hardware.Panel()->Release();
        // Waiting for the release as well lets the next call start from an untouched panel and
        // give a trigger of its own.
        EXPECT_TRUE(RunScreenUntil(screen, [this] { return !m_pTouch->IsTouching(); }));
    }

    std::shared_ptr<TouchInput> m_pTouch = TouchInput::Create(TouchInput::kFromTop, 0);
};

TEST_F(TouchScreens, TheCalibrationIgnoresASecondTouchThatRepeatsACoordinateAndStoresTheRawPlaces) {
    TestModeTouchInit calibration;
    calibration.OnEnter(settings);
    Choose(calibration, kTextStart);
    ASSERT_EQ(calibration.GetStep(), TestModeTouchInit::Step::FirstTarget);
    Touch(calibration, 200, 130);
    // The raw place can still be read after the release, but the next touch replaces it, so the
    // first corner is copied here.
    const int left = m_pTouch->GetTouchRawX();
    const int top = m_pTouch->GetTouchRawY();
    ASSERT_EQ(calibration.GetStep(), TestModeTouchInit::Step::SecondTarget);

    // Only x repeats, 200 again, while y moves from 130 to 600; one shared coordinate is enough
    // for the touch to be ignored.
    Touch(calibration, 200, 600);
    EXPECT_EQ(calibration.GetStep(), TestModeTouchInit::Step::SecondTarget) << "the same x";
    // A copy taken between the targets shows that the first one alone had stored nothing.
    const Sys::Setting::SettingData before = settings;
    Touch(calibration, 1100, 700);
    EXPECT_EQ(calibration.GetStep(), TestModeTouchInit::Step::Done);
    EXPECT_TRUE(calibration.IsCursorOn(Mode::kTextExit));
    EXPECT_EQ(before.mCalibTouchLeft, Sys::Setting::SettingData().mCalibTouchLeft) << "nothing before the end";
    EXPECT_EQ(settings.mCalibTouchLeft, left);
    EXPECT_EQ(settings.mCalibTouchTop, top);
    EXPECT_EQ(settings.mCalibTouchRight, m_pTouch->GetTouchRawX());
    EXPECT_EQ(settings.mCalibTouchBottom, m_pTouch->GetTouchRawY());
}

TEST_F(TouchScreens, SwitchingThePanelOffGreysTheCalibrationForTheRestOfTheVisit) {
    TestModeTouchTest test;
    test.OnEnter(settings);
    const auto isCalibrationEnabled = [&] { return test.GetItems()[test.FindItem(kTextCalibration)].enabled; };
    ASSERT_TRUE(isCalibrationEnabled());
    // The second pass sets the panel back to 1, yet the calibration stays grey.
    for (const auto& [key, panel] : {std::pair{Sys::Device::kSwitchDown, 0}, std::pair{Sys::Device::kSwitchUp, 1}}) {
        Choose(test, kTextTouchPanel);
        Press(test, key);
        Press(test, Sys::Device::kSwitchEnter);
        EXPECT_EQ(settings.mTouchPanel, panel);
        EXPECT_FALSE(isCalibrationEnabled()) << panel;
    }
    EXPECT_TRUE(Mode::TestModeNetwork::GetInstance()->GetFlags().touchPanelOff);
    EXPECT_FALSE(TouchInput::SetEnable(false)) << "switched off at once, and not on again before a restart";
}

}  // namespace
}  // namespace test
