/*
 * Holds a single pattern value as its whole state: Update changes it from menu decisions or a
 * button press, and Draw paints either the menu or the chosen picture. Switching between the two
 * also switches the forced display of error messages.
 */
#include "APP/Mode/TestMode/Devices/MonitorTest.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/TestMode/Devices/SubScreens.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"

namespace Mode {
namespace {

constexpr int kTextTitle = 8;
constexpr int kTextColourBars = 145;
constexpr int kTextCrossHatch = 146;
constexpr int kTextWhite = 147;

constexpr TestModeItem kRows[] = {
    TestModeItem::Line(kTextColourBars), TestModeItem::Line(kTextCrossHatch),
    TestModeItem::Line(kTextWhite),      TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};

}  // namespace

TestModeMonitorTest::TestModeMonitorTest() {
    SetItems(kRows);
    SetPage(kTextTitle);
}

void TestModeMonitorTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_ePattern = Pattern::Menu;
}

void TestModeMonitorTest::Update() {
    // Kept for the comparison below, so that the error message setting is touched in the frame of
    // a change and not in each frame.
    const Pattern before = m_ePattern;
    if (m_ePattern != Pattern::Menu) {
        if (IsPanelPressed(Sys::Device::GameInput::kPanelEnter)) {
            m_ePattern = Pattern::Menu;
        }
    } else if (IsDecided(kTextColourBars)) {
        m_ePattern = Pattern::ColourBars;
    } else if (IsDecided(kTextCrossHatch)) {
        m_ePattern = Pattern::CrossHatch;
    } else if (IsDecided(kTextWhite)) {
        m_ePattern = Pattern::White;
    }
    if (m_ePattern != before) {
        m_ePattern == Pattern::Menu ? SetErrorMessageForceDisp() : ResetErrorMessageForceDisp();
    }
    // While a picture is up the menu does not run, so the cursor stays on the row that opened it.
    if (m_ePattern == Pattern::Menu) {
        TestModeStdMenu::Update();
    }
}

void TestModeMonitorTest::Draw() {
    TestModeCanvas& canvas = TestModeCanvas::Get();
    switch (m_ePattern) {
    case Pattern::Menu:
        TestModeStdMenu::Draw();
        break;
    case Pattern::ColourBars:
        canvas.DrawPicture(kPictureColourBars, 0, 0, false);
        break;
    case Pattern::CrossHatch:
        canvas.DrawPicture(kPictureCrossHatch, 0, 0, false);
        break;
    case Pattern::White:
        // The white picture is a plain fill of 1360 by 768 from the top left corner.
        canvas.FillWhite(0, 0, 1360, 768);
        break;
    }
}

}  // namespace Mode
