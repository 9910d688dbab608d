/*
 * Runs the touch panel's test menu and, in its place, a two-target calibration. The test keeps its
 * own copy of the settings: the calibration writes its raw coordinates into that copy, and
 * StoreSetting hands the whole copy on. Switching the panel off acts at once, while switching it
 * on just brings up a restart notice. Both screens read the touch input through one helper and
 * have to cope with there being none.
 */
#include "APP/Mode/TestMode/Devices/TouchTest.h"

#include <algorithm>

#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

using Sys::Device::TouchInput;
using Colour = TestModeColour;

constexpr int kTextTitle = 102;
constexpr int kTextCalibration = 137;
constexpr int kTextTouchPanel = 138;
constexpr int kTextPosition = 139;
constexpr int kTextTouching = 140;
constexpr int kTextRestartNotice = 79;
constexpr int kTextStart = 141;
constexpr int kTextChooseStart = 142;
constexpr int kTextTouchTarget = 143;
constexpr int kTextComplete = 144;
constexpr int kBlinkBit = 0x10;
constexpr int kNumberLimit = 9999;

constexpr int kOffOn[] = {kTextOff, kTextOn};

// Rows 0 to 11 stay blank because the position readout is drawn over that area. The restart notice
// is placed beside row 13 by number, so the touch panel choice has to keep that row.
constexpr auto kTestRows = [] {
    std::array<TestModeItem, 15> rows;
    rows.fill(TestModeItem::Blank());
    rows[12] = TestModeItem::Line(kTextCalibration);
    rows[13] = TestModeItem::Choice(kTextTouchPanel, kOffOn, kTextOn);
    rows[14] = TestModeItem::Line(kTextExit);
    return rows;
}();
constexpr auto kCalibrationRows = [] {
    std::array<TestModeItem, 15> rows;
    rows.fill(TestModeItem::Blank());
    rows[12] = TestModeItem::Line(kTextStart);
    rows[14] = TestModeItem::Line(kTextExit);
    return rows;
}();

struct Target {
    int x;
    int y;
};
// The targets lie diagonally apart, 1020 pixels across and 576 down, so two accurate touches
// differ in both coordinates. The first gives left and top, the second right and bottom.
constexpr Target kFirstTarget = {170, 96};
constexpr Target kSecondTarget = {1190, 672};

// Null when the play state has no touch input, so callers test it before use.
const TouchInput* Touch() {
    return GameInfo::GetInstance().GetTouchInput().get();
}

// Fills the places from the right and keeps leading zeros: 85 puts 5 in place 3, 8 in place 2 and
// 0 in the other two, which reads 0085. Negative values show as 0000 and larger ones stop at 9999.
void DrawFourDigits(int x, int y, int value) {
    value = std::clamp(value, 0, kNumberLimit);
    for (int place = 3; place >= 0; --place, value /= 10) {
        TestModeStdMenu::Print(x + TestModeStdMenu::kGlyphWidth * place, y, TestModeStdMenu::OneDigit(value % 10));
    }
}

}  // namespace

// ---- The calibration ------------------------------------------------------------------------------------------------

TestModeTouchInit::TestModeTouchInit() {
    SetItems(kCalibrationRows);
    SetPage(kTextCalibration);
}

// Starting from Waiting matters as much as the values: until a run reaches Done, StoreSetting
// leaves the settings alone.
void TestModeTouchInit::OnEnter(Sys::Setting::SettingData& settings) {
    m_niLeft = settings.mCalibTouchLeft;
    m_niRight = settings.mCalibTouchRight;
    m_niTop = settings.mCalibTouchTop;
    m_niBottom = settings.mCalibTouchBottom;
    m_eStep = Step::Waiting;
    m_niFrame = 0;
}

// Called after each update while the calibration is shown, so a half-finished run, with a new left
// and top but the old right and bottom, must not be written. Raw values are limited to the
// screen's size.
void TestModeTouchInit::StoreSetting(Sys::Setting::SettingData& settings) {
    if (m_eStep != Step::Done) {
        return;
    }
    settings.mCalibTouchLeft = std::clamp(m_niLeft, 0, TouchInput::kScreenWidth);
    settings.mCalibTouchRight = std::clamp(m_niRight, 0, TouchInput::kScreenWidth);
    settings.mCalibTouchTop = std::clamp(m_niTop, 0, TouchInput::kScreenHeight);
    settings.mCalibTouchBottom = std::clamp(m_niBottom, 0, TouchInput::kScreenHeight);
}

void TestModeTouchInit::Update() {
    ++m_niFrame;
    const TouchInput* touch = Touch();
    const bool touched = touch != nullptr && touch->IsTouchTrigger();
    switch (m_eStep) {
    case Step::Waiting:
    // Done accepts the start row too, so the calibration can be repeated without leaving the
    // screen.
    case Step::Done:
        if (IsDecided(kTextStart)) {
            m_eStep = Step::FirstTarget;
        }
        break;
    case Step::FirstTarget:
        if (touched) {
            m_niLeft = touch->GetTouchRawX();
            m_niTop = touch->GetTouchRawY();
            m_eStep = Step::SecondTarget;
        }
        break;
    case Step::SecondTarget:
        // A touch that repeats either coordinate would make the calibration divide by nothing.
        if (touched && touch->GetTouchRawX() != m_niLeft && touch->GetTouchRawY() != m_niTop) {
            m_niRight = touch->GetTouchRawX();
            m_niBottom = touch->GetTouchRawY();
            // Puts the cursor on the exit row, as leaving is the usual next step.
            MoveCursorTo(kTextExit);
            m_eStep = Step::Done;
        }
        break;
    }
    // The menu stands still while a target is waiting, so the exit row cannot be decided between
    // the two touches. The step is tested after the switch: the frame that starts a run already
    // skips the menu, and the frame of the second touch already runs it.
    if (m_eStep == Step::Waiting || m_eStep == Step::Done) {
        TestModeStdMenu::Update();
    }
}

void TestModeTouchInit::Draw() {
    TestModeStdMenu::Draw();
    const int y = m_niListY + 72;
    SetTextColour(Colour::White);
    switch (m_eStep) {
    case Step::Waiting:
        PrintCentred(y, kTextChooseStart);
        break;
    case Step::FirstTarget:
    case Step::SecondTarget: {
        const Target& target = m_eStep == Step::FirstTarget ? kFirstTarget : kSecondTarget;
        TestModeCanvas::Get().DrawPicture(kPictureTouchTarget, target.x, target.y, true);
        PrintCentred(y, kTextTouchTarget);
        break;
    }
    case Step::Done:
        // Shown for 16 frames and hidden for 16: frames 0 to 15 have the bit clear, 16 to 31 have
        // it set.
        if ((m_niFrame & kBlinkBit) != 0) {
            PrintCentred(y, kTextComplete);
        }
        break;
    }
}

// ---- The test -------------------------------------------------------------------------------------------------------

TestModeTouchTest::TestModeTouchTest() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    // The only sub-screen, hence index 0 in Update's call of Show.
    m_subScreens.Add(std::make_shared<TestModeTouchInit>());
    SetItems(kTestRows);
    SetPage(kTextTitle);
    m_bNotice = true;
    if (m_settings.mTouchPanel == 0 || TouchIo::IsError()) {
        SetItemState(kTextCalibration, false, false);
    }
    m_bApplied = m_settings.mTouchPanel != 0;
}

void TestModeTouchTest::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    SetValue(kTextTouchPanel, m_settings.mTouchPanel != 0 ? 1 : 0);
    // The flag is kept outside this screen, so a panel switched off earlier still has its
    // calibration disabled when the test is entered again, even if the setting has since gone back
    // to on.
    if (TestModeNetwork::GetInstance()->GetFlags().touchPanelOff) {
        SetItemState(kTextCalibration, false, false);
    }
}

// Replaces the caller's settings as a whole, which is how the calibration's values reach them.
// Fields this screen never touches go back as they were on entry.
void TestModeTouchTest::StoreSetting(Sys::Setting::SettingData& settings) {
    m_settings.mTouchPanel = GetValue(kTextTouchPanel) != 0 ? 1 : 0;
    settings = m_settings;
}

void TestModeTouchTest::Update() {
    if (!m_subScreens.IsMenuShown()) {
        if (!m_subScreens.IsLeaving()) {
            m_subScreens.Update(m_settings);
            return;
        }
        // Leaving falls through to UpdateOwn, so the menu runs again in the same frame. Opening
        // the calibration instead updates the sub-screen at once and returns, so that just one of
        // the two menus handles a frame.
        m_subScreens.Show(TestModeSubScreens::kMenu, m_settings);
    } else if (IsDecided(kTextCalibration)) {
        m_subScreens.Show(0, m_settings);
        m_subScreens.Update(m_settings);
        return;
    }
    UpdateOwn();
}

void TestModeTouchTest::UpdateOwn() {
    TestModeStdMenu::Update();
    if (const TouchInput* touch = Touch()) {
        m_niTouchX = touch->GetX();
        m_niTouchY = touch->GetY();
    }
    const bool wanted = GetValue(kTextTouchPanel) != 0;
    if (IsDecided(-1) || wanted == m_bApplied) {
        return;
    }
    // Switching off disables the calibration and sets the shared flag. Switching back on undoes
    // neither; it asks for a restart.
    if (m_bApplied) {
        TestModeNetwork::GetInstance()->GetFlags().touchPanelOff = true;
        SetItemState(kTextCalibration, false, false);
    } else {
        m_bRestartNotice = true;
    }
    m_bApplied = wanted;
    Sys::Printf(Sys::kLogInfo, "mTouchPanel %d \n", wanted ? 1 : 0);
    if (!wanted) {
        TouchInput::SetEnable(false);
    }
}

void TestModeTouchTest::Draw() {
    if (!m_subScreens.IsMenuShown()) {
        return m_subScreens.Draw();
    }
    TestModeStdMenu::Draw();
    SetTextColour(Colour::White);
    Print(172, 348, kTextPosition);
    Print(212, 372, "Ｘ　＝");
    DrawFourDigits(292, 372, m_niTouchX);
    Print(212, 396, "Ｙ　＝");
    DrawFourDigits(292, 396, m_niTouchY);
    const int w = TextWidthOf(kTextTouching);
    Print(212, 420, kTextTouching);
    Print(232 + w, 420, "：");
    const TouchInput* touch = Touch();
    const bool touching = touch != nullptr && touch->IsTouching();
    SetTextColour(touching ? Colour::Red : Colour::Green);
    Print(272 + w, 420, touching ? kTextOn : kTextOff);
    // The marker stays at the last known position when there is no touch input to read.
    TestModeCanvas::Get().DrawPicture(kPictureTouchMarker, m_niTouchX, m_niTouchY, true);
    if (m_bRestartNotice) {
        SetTextColour(Colour::Red);
        Print(m_niListX + m_niValueColumn + 80, GetRowY(13), kTextRestartNotice);
    }
}

}  // namespace Mode
