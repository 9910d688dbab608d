/*
 * Runs the I/O test menu and two of the screens below it, the switch test and the lamp test. On
 * each frame the menu's Update lets ChooseSubScreen name the screen to show, passes that to
 * m_subScreens, and then updates either the menu itself or the chosen screen. m_settings is the
 * working copy handed to the sub-screens; OnEnter fills it and StoreSetting gives it back. Drive
 * and terminal use different item lists, so most code finds a row by its text number, while the
 * switch test draws its values at fixed row offsets that must follow the lists.
 */
#include "APP/Mode/TestMode/Devices/IoTest.h"

#include <algorithm>
#include <array>

#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Devices/CameraTest.h"
#include "APP/Mode/TestMode/Devices/IfInit.h"
#include "APP/Mode/TestMode/Devices/TouchTest.h"
#include "APP/Setting/GameSetting.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;
using Sys::Device::JvioControl;
using Sys::Device::LampIO;
using Colour = TestModeColour;

constexpr int kListX = 152;
constexpr int kListY = 180;

// The menu.
constexpr int kTextDriveTitle = 6;
constexpr int kTextTerminalTitle = 7;
constexpr int kTextCalibration = 99;
constexpr int kTextSwitchTest = 100;
constexpr int kTextLampTest = 101;
constexpr int kTextTouchTest = 102;
constexpr int kTextCameraTest = 103;
constexpr int kTextCameraUnlocked = 104;
constexpr int kTextGoToSwitchTest = 105;
// An index into MakeMenu's array, which must keep a blank there: SetItemText turns that row into
// the camera test and back.
constexpr int kHiddenRow = 3;  ///< Where the camera test appears.
constexpr int kNoticeBlinkBit = 0x20;

/// The drive calibrates its controls where the terminal tests its touch panel; row 3 is the camera test's, once shown.
constexpr std::array<TestModeItem, 6> MakeMenu(int first) {
    return {TestModeItem::Line(first),
            TestModeItem::Line(kTextSwitchTest),
            TestModeItem::Line(kTextLampTest),
            TestModeItem::Blank(),
            TestModeItem::Blank(),
            TestModeItem::Line(kTextExit)};
}
constexpr auto kDriveMenu = MakeMenu(kTextCalibration);
constexpr auto kTerminalMenu = MakeMenu(kTextTouchTest);

// The switch test.
constexpr int kTextSwitchHeader = 44;
constexpr int kTextSwitchHeaderRed = 45;
constexpr int kTextSwitchFooter = 54;
constexpr int kTextCoin = 110;
constexpr int kTextCoinLock = 111;
constexpr int kTextCoinOpen = 112;
constexpr int kTextCoinLocked = 113;
constexpr int kTextCoinLockHint = 114;
constexpr int kTextService = 115;
constexpr int kTextTestSwitch = 116;
constexpr int kTextUpDown = 117;
constexpr int kTextEnter = 118;
constexpr int kTextSteering = 119;
constexpr int kTextAccelerator = 120;
constexpr int kTextBrake = 121;
constexpr int kTextShift = 122;
constexpr int kTextView = 123;
constexpr int kTextVs = 124;
constexpr int kTextLeft = 125;
constexpr int kTextRight = 126;

// The order is tied to TestModeSwitchTest::Draw, which prints each value at 24 per row: the
// service switch is row 4, so its state is drawn at y + 96. Moving a caption means moving its
// value too.
constexpr TestModeItem kTerminalSwitches[] = {
    TestModeItem::Caption(kTextCoin),
    TestModeItem::Caption(kTextCoinLock),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Caption(kTextService),
    TestModeItem::Caption(kTextTestSwitch),
    TestModeItem::Caption(kTextUpDown),
    TestModeItem::Caption(kTextEnter),
};
constexpr int kCoinLockRow = 1;
// Follows the eight terminal rows, so the blank is row 8 and steering is row 9, which Draw places
// at y + 216.
constexpr TestModeItem kDriveControls[] = {
    TestModeItem::Blank(),
    TestModeItem::Caption(kTextSteering),
    TestModeItem::Caption(kTextAccelerator),
    TestModeItem::Caption(kTextBrake),
    TestModeItem::Caption(kTextShift),
    TestModeItem::Caption(kTextView),
    TestModeItem::Caption(kTextVs),
};
/// The terminal's rows without the coin lock, which a drive lacks, and then the controls.
constexpr auto kDriveSwitches = [] {
    std::array<TestModeItem, std::size(kTerminalSwitches) + std::size(kDriveControls)> rows;
    std::ranges::copy(kTerminalSwitches, rows.begin());
    // Blanked after the copy, which would otherwise put the caption back. The row stays in place
    // so that those below keep their offsets.
    rows[kCoinLockRow] = TestModeItem::Blank();
    std::ranges::copy(kDriveControls, rows.begin() + std::size(kTerminalSwitches));
    return rows;
}();

constexpr int kShownCoinLimit = 1000;  ///< The count shown has three digits.
constexpr int kBoardCoinLimit = 999;   ///< Above it, the board's count is taken down by 1000.
constexpr int kAxisScale = 64;         ///< Raw steps of one step shown.
// In shown steps, either way from rest. The test is strict, so OK first appears at 412, which is
// 26368 raw steps.
constexpr int kSteeringOkBeyond = 411;
// In shown steps and strict as well: 320, or 20480 raw steps above rest, is the first value that
// gets the OK.
constexpr int kPedalOkAbove = 319;
// The order in which the switch test draws the four sensor digits.
constexpr uint32_t kShiftSensors[] = {GameInput::kLeverUp, GameInput::kLeverDown, GameInput::kLeverLeft,
                                      GameInput::kLeverRight};

// The lamp test.
constexpr int kTextLampHeader = 46;
constexpr int kTextLampHeaderOff = 47;
constexpr int kTextLampHeaderOn = 48;
constexpr int kTextViewLamp = 127;
constexpr int kTextVsLamp = 128;
constexpr int kTextColourLamp = 129;
constexpr int kTextSeatLamp = 130;
constexpr int kTextTerminalColourLamp = 131;
// Indexed by the lamp's value, in the order of TestModeLampTest::Shade, as is kLampColours.
constexpr int kColourTexts[] = {kTextOff, 132, 133, 134, 135};
// The choice texts are empty because TestModeLampTest::Draw prints the values itself, in its own
// colours. The lengths, two here and five below, match the values that the lamp code handles.
constexpr int kOnOff[] = {kTextEmpty, kTextEmpty};
constexpr int kColours[] = {kTextEmpty, kTextEmpty, kTextEmpty, kTextEmpty, kTextEmpty};
constexpr int kFullLevel = 15;

struct LampColour {
    int red;
    int green;
    int blue;
};
constexpr LampColour kLampColours[] = {{0, 0, 0}, {15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {15, 15, 15}};

constexpr TestModeItem kDriveLamps[] = {
    TestModeItem::Choice(kTextViewLamp, kOnOff, kTextEmpty),
    TestModeItem::Choice(kTextVsLamp, kOnOff, kTextEmpty),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextColourLamp, kColours, kTextEmpty),
    TestModeItem::Choice(kTextSeatLamp, kOnOff, kTextEmpty),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};
constexpr TestModeItem kTerminalLamps[] = {
    TestModeItem::Choice(kTextTerminalColourLamp, kColours, kTextEmpty),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};

// Both cabinets go through all four outputs, whichever lamps their list shows.
void AllLampsOff() {
    LampIO::VsLampOff();
    LampIO::ViewLampOff();
    LampIO::ColorOff();
    LampIO::LampOff();
}

// The colour indexes kLampColours and must be 0 to 4. Zero switches the output off rather than
// setting a black; 2, for example, switches it on and sets 0, 15, 0.
void SetColourLamp(int colour) {
    if (colour == TestModeLampTest::kOff) {
        LampIO::ColorOff();
        return;
    }
    const LampColour& lamp = kLampColours[colour];
    LampIO::ColorOn();
    LampIO::SetColor(lamp.red, lamp.green, lamp.blue);
}

/// The on text in red, or the off text in white.
void DrawState(int x, int y, bool on) {
    TestModeStdMenu::SetTextColour(on ? Colour::Red : Colour::White);
    TestModeStdMenu::Print(x, y, on ? kTextOn : kTextOff);
}

}  // namespace

// ---- The menu -------------------------------------------------------------------------------------------------------

TestModeIoTest::TestModeIoTest() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    // The screens are addressed by SubScreen values, so they must be added in the order of that
    // enum. Both cabinets add all five, and the menu's rows decide which can be opened.
    m_subScreens.Add(std::make_shared<TestModeIfInit>());
    m_subScreens.Add(std::make_shared<TestModeTouchTest>());
    m_subScreens.Add(std::make_shared<TestModeSwitchTest>());
    m_subScreens.Add(std::make_shared<TestModeLampTest>());
    m_subScreens.Add(std::make_shared<TestModeCameraTest>());
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalMenu) : kDriveMenu);
    SetPage(IsTerminal() ? kTextTerminalTitle : kTextDriveTitle);
}

void TestModeIoTest::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    // Every entry locks the camera test again: the code starts afresh and the row that an earlier
    // unlock filled in is emptied.
    m_cameraCode.Reset();
    m_eUnlock = Unlock::Locked;
    m_niNoticeFrame = 0;
    SetItemText(kHiddenRow, kTextEmpty);
}

void TestModeIoTest::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

// Returns the screen to show on this frame, which is the present one when nothing changes. It also
// acts on the way, on the face recognition, the coin lock and the unlock state, so it is to be
// called once per frame.
int TestModeIoTest::ChooseSubScreen() {
    const GameInput& keys = PanelKeys();
    switch (m_subScreens.GetShown()) {
    case TestModeSubScreens::kMenu: {
        // Calibration and touch test are both asked for on either cabinet, although each menu has
        // just one of them; this relies on IsDecided being false for a text that is not in the
        // list.
        constexpr std::pair<int, int> kOpeners[] = {{kTextCalibration, kCalibration},
                                                    {kTextTouchTest, kTouchTest},
                                                    {kTextSwitchTest, kSwitchTest},
                                                    {kTextLampTest, kLampTest}};
        for (const auto& [item, screen] : kOpeners) {
            if (IsDecided(item)) {
                return screen;
            }
        }
        if (IsDecided(kTextCameraTest)) {
            Sys::Device::OkaoSample::ResetRecognize();
            return kCameraTest;
        }
        // The order of the tests matters: the code's Update runs just on a drive's menu, while
        // still locked and with no row decided. Once it succeeds, it is not run again until the
        // next OnEnter.
        if (!IsTerminal() && m_eUnlock == Unlock::Locked && m_cameraCode.Update()) {
            m_eUnlock = Unlock::JustUnlocked;
            SetItemText(kHiddenRow, kTextCameraTest);
        }
        return TestModeSubScreens::kMenu;
    }
    case kCalibration:
        // A finished calibration leads straight to the switch test instead of back to the menu.
        return m_subScreens.At(kCalibration).IsDecided(kTextGoToSwitchTest) ? kSwitchTest : kCalibration;
    case kSwitchTest: {
        const uint32_t held = keys.GetPanelOn();
        const uint32_t pressed = keys.GetPanelTrigger();
        // Either button may come first: one has to be down while the other is newly pressed on
        // this frame. Holding both for longer does not trigger it again, and a single press of
        // enter or up remains an ordinary switch to be tested.
        const bool leaves = ((held & GameInput::kPanelEnter) != 0 && (pressed & GameInput::kPanelUp) != 0) ||
                            ((held & GameInput::kPanelUp) != 0 && (pressed & GameInput::kPanelEnter) != 0);
        if (!leaves) {
            return kSwitchTest;
        }
        // Enter flips the coin lock during the switch test, so leaving puts it on, whichever way
        // it was left.
        if (IsTerminal()) {
            GameInfo::GetInstance().SetCoinLock(true);
        }
        return TestModeSubScreens::kMenu;
    }
    default:
        // The touch, lamp and camera tests share this way out. StopRecognize is therefore called
        // after each of them, not just after the camera test.
        if (!m_subScreens.IsLeaving()) {
            return m_subScreens.GetShown();
        }
        Sys::Device::OkaoSample::StopRecognize();
        return TestModeSubScreens::kMenu;
    }
}

void TestModeIoTest::Update() {
    ++m_niNoticeFrame;
    const int target = ChooseSubScreen();
    // Opening any screen ends the blinking notice. The camera row stays, since it depends on the
    // item's text and not on this state.
    if (target != m_subScreens.GetShown() && target != TestModeSubScreens::kMenu && m_eUnlock == Unlock::JustUnlocked) {
        m_eUnlock = Unlock::Acknowledged;
    }
    // Show comes before the updates so that they go to the screen chosen on this frame.
    // ChooseSubScreen, in turn, has worked from the decisions that the previous frame's update
    // left behind.
    m_subScreens.Show(target, m_settings);
    if (m_subScreens.IsMenuShown()) {
        TestModeStdMenu::Update();
    } else {
        m_subScreens.Update(m_settings);
    }
}

void TestModeIoTest::Draw() {
    if (!m_subScreens.IsMenuShown()) {
        return m_subScreens.Draw();
    }
    TestModeStdMenu::Draw();
    DrawIoBoardStatus();
    // Bit 5 of the frame count: 32 frames shown, then 32 hidden.
    if (m_eUnlock == Unlock::JustUnlocked && (m_niNoticeFrame & kNoticeBlinkBit) == 0) {
        SetTextColour(Colour::Red);
        PrintCentred(m_niListY + 432, kTextCameraUnlocked);
    }
}

// ---- The switch test ------------------------------------------------------------------------------------------------

TestModeSwitchTest::TestModeSwitchTest() {
    // The explicit span gives both branches one type, as the lists are a plain array of 8 and a
    // std::array of 15.
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalSwitches) : kDriveSwitches);
    m_niListX = kListX;
    m_niListY = kListY;
    m_niTitle = kTextSwitchTest;
    m_niFooter = kTextSwitchFooter;
    m_bNoCursor = true;
}

void TestModeSwitchTest::OnEnter(Sys::Setting::SettingData& settings) {
    m_niHandleRest = settings.mCalibHandleCenter;
    m_niAccelRest = settings.mCalibAccelCenter;
    m_niBrakeRest = settings.mCalibBrakeCenter;
    // The board's present count becomes the base, so the screen counts from zero whatever was
    // inserted before.
    m_niLastCoins = JvioControl::GetNodeInput(Sys::Device::kIoBoardNode).coins[Sys::Device::kCoinSlot].count;
    m_niShownCoins = 0;
}

void TestModeSwitchTest::Update() {
    TestModeStdMenu::Update();
    const Sys::Device::JvioCoinSlot slot =
        JvioControl::GetNodeInput(Sys::Device::kIoBoardNode).coins[Sys::Device::kCoinSlot];
    // A count from a slot in any other condition is ignored and the base is left alone, so coins
    // counted meanwhile are added once the slot is normal again.
    if (slot.condition == Sys::Device::CoinCondition::Normal && slot.count != m_niLastCoins) {
        // Adds the difference, so several coins between two frames all count: from 5 to 7 adds 2.
        // Past 999 the display wraps, 998 and 3 more giving 1.
        m_niShownCoins += slot.count - m_niLastCoins;
        if (m_niShownCoins > kBoardCoinLimit) {
            m_niShownCoins -= kShownCoinLimit;
        }
        if (slot.count > kBoardCoinLimit) {
            JvioControl::AddCoin(Sys::Device::kIoBoardNode, Sys::Device::kCoinSlot, kShownCoinLimit);
            // The base drops by the same 1000 that was passed to AddCoin: a count of 1003 leaves 3
            // as the number to compare with next.
            m_niLastCoins = slot.count - kShownCoinLimit;
        } else {
            m_niLastCoins = slot.count;
        }
    }
    if (IsTerminal() && IsPanelPressed(GameInput::kPanelEnter)) {
        GameInfo& game = GameInfo::GetInstance();
        game.SetCoinLock(!game.GetEventSetting().coinLock);
    }
}

/// An axis as its distance from rest, with the OK text beyond `okAbove`.
void TestModeSwitchTest::DrawAxis(int y, int value, int okAbove) const {
    const int x = m_niListX + 320;
    SetTextColour(Colour::White);
    DrawSignedNumber(x, y, value, true);
    Print(x + 100, y, "：");
    // Just travel above rest can pass; a pedal that reads below its rest value shows a negative
    // number and no OK.
    if (value > okAbove) {
        SetTextColour(Colour::Red);
        Print(x + 140, y, kTextOk);
    }
}

void TestModeSwitchTest::Draw() {
    TestModeStdMenu::Draw();
    const GameInput& keys = PanelKeys();
    // v is the column of the values and y the first row; each offset below is 24 times the row's
    // index in the item list.
    const int v = m_niListX + 320;
    const int y = m_niListY;
    SetTextColour(Colour::White);
    // Centres the white part alone; the red part continues from where it ends.
    const int headerX = kScreenCentre - TextWidthOf(kTextSwitchHeader) / 2;
    Print(headerX, 108, kTextSwitchHeader);
    SetTextColour(Colour::Red);
    Print(headerX + TextWidthOf(kTextSwitchHeader), 108, kTextSwitchHeaderRed);

    SetTextColour(m_niShownCoins != 0 ? Colour::Red : Colour::White);
    DrawSignedNumber(v, y, m_niShownCoins, false);
    if (IsTerminal()) {
        const bool locked = GameInfo::GetInstance().GetEventSetting().coinLock;
        SetTextColour(locked ? Colour::Red : Colour::White);
        Print(v, y + 24, locked ? kTextCoinLocked : kTextCoinOpen);
        SetTextColour(Colour::White);
        PrintCentred(y + 48, kTextCoinLockHint);
    }
    const uint32_t panel = keys.GetPanelOn();
    DrawState(v, y + 96, (panel & GameInput::kPanelService) != 0);
    // The test switch is asked for through its own call, not through a bit of the panel's mask
    // like its neighbours.
    DrawState(v, y + 120, keys.IsTestSwitch());
    DrawState(v, y + 144, (panel & GameInput::kPanelUp) != 0);
    SetTextColour(Colour::White);
    Print(v + 60, y + 144, "／");
    DrawState(v + 80, y + 144, (panel & GameInput::kPanelDown) != 0);
    DrawState(v, y + 168, (panel & GameInput::kPanelEnter) != 0);
    // The remaining rows exist in the drive's list only.
    if (IsTerminal()) {
        return;
    }

    // One copy of the node's input, so that all three axes come from the same reading.
    const Sys::Device::JvioNodeImage image = JvioControl::GetNodeInput(Sys::Device::kIoBoardNode);
    const int steering = (image.analogInputs[Sys::Device::kAnalogWheel] - m_niHandleRest) / kAxisScale;
    const int accel = (image.analogInputs[Sys::Device::kAnalogAccel] - m_niAccelRest) / kAxisScale;
    const int brake = (image.analogInputs[Sys::Device::kAnalogBrake] - m_niBrakeRest) / kAxisScale;
    SetTextColour(Colour::White);
    DrawSignedNumber(v, y + 216, steering, true);
    Print(v + 100, y + 216, "：");
    // The side is named from the first full step of 64 raw units. The wheel turns both ways, so
    // unlike a pedal it can reach its OK at either end.
    if (steering != 0) {
        const int side = steering < 0 ? kTextLeft : kTextRight;
        SetTextColour(Colour::Red);
        Print(v + 140, y + 216, side);
        if (steering < -kSteeringOkBeyond || steering > kSteeringOkBeyond) {
            Print(v + 160 + TextWidthOf(side), y + 216, kTextOk);
        }
    }
    DrawAxis(y + 240, accel, kPedalOkAbove);
    DrawAxis(y + 264, brake, kPedalOkAbove);

    const int gear = keys.GetShiftPosition();
    SetTextColour(gear < 0 ? Colour::White : Colour::Red);
    // A negative position is neutral; the others count from 0 and are shown from 1, so position 2
    // reads as 3.
    Print(v + 40, y + 288, gear < 0 ? "Ｎ" : GetTestModeText(OneDigit(gear + 1)));
    SetTextColour(Colour::White);
    // Prints just the separators. The loop below puts the four digits between them, at v + 120,
    // 160, 200 and 240.
    Print(v + 80, y + 288, "：　　，　，　，");
    // The raw sensors are drawn beside the gear worked out from them, so a single dead sensor can
    // be told apart.
    const uint32_t lever = keys.GetLeverOn();
    for (int sensor = 0; sensor < std::ssize(kShiftSensors); ++sensor) {
        const bool on = (lever & kShiftSensors[sensor]) != 0;
        SetTextColour(on ? Colour::Red : Colour::White);
        Print(v + 120 + 40 * sensor, y + 288, on ? "１" : "０");
    }
    const uint32_t cursor = keys.GetCursorOn();
    DrawState(v, y + 312, (cursor & GameInput::kCursorView) != 0);
    DrawState(v, y + 336, (cursor & GameInput::kCursorVs) != 0);
}

// ---- The lamp test --------------------------------------------------------------------------------------------------

TestModeLampTest::TestModeLampTest() {
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalLamps) : kDriveLamps);
    SetPage(kTextLampTest);
}

void TestModeLampTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    // Covers the lamps of both cabinets. The values go to zero together with the outputs, so the
    // screen and the lamps agree from the first frame.
    for (const int lamp : {kTextViewLamp, kTextVsLamp, kTextColourLamp, kTextSeatLamp, kTextTerminalColourLamp}) {
        SetValue(lamp, 0);
    }
    AllLampsOff();
}

void TestModeLampTest::Update() {
    TestModeStdMenu::Update();
    // A row stays decided for as long as it is edited, so the output is written on each of those
    // frames and follows the value at once. When the edit ends, nothing is written and the lamp
    // keeps its last state.
    if (IsDecided(kTextViewLamp)) {
        GetValue(kTextViewLamp) != 0 ? LampIO::ViewLampOn() : LampIO::ViewLampOff();
    }
    if (IsDecided(kTextVsLamp)) {
        GetValue(kTextVsLamp) != 0 ? LampIO::VsLampOn() : LampIO::VsLampOff();
    }
    for (const int lamp : {kTextColourLamp, kTextTerminalColourLamp}) {
        if (IsDecided(lamp)) {
            SetColourLamp(GetValue(lamp));
        }
    }
    if (IsDecided(kTextSeatLamp)) {
        if (GetValue(kTextSeatLamp) != 0) {
            LampIO::LampOn();
            // The seat lamp has a level besides its switch; 15 is also the highest value that the
            // colour table uses.
            LampIO::SetLevel(kFullLevel);
        } else {
            LampIO::LampOff();
        }
    }
    // This only darkens the lamps; the menu above sees through IsLeaving that the screen is to
    // close.
    if (IsDecided(kTextExit)) {
        AllLampsOff();
    }
}

void TestModeLampTest::Draw() {
    TestModeStdMenu::Draw();
    // The first part alone is centred, and the green and red parts run on to its right. Their
    // colours are the key to the values below: green for off, red for on.
    int x = kScreenCentre - TextWidthOf(kTextLampHeader) / 2;
    for (const auto& [text, colour] :
         {std::pair{kTextLampHeader, Colour::White}, std::pair{kTextLampHeaderOff, Colour::Green},
          std::pair{kTextLampHeaderOn, Colour::Red}}) {
        SetTextColour(colour);
        Print(x, 108, text);
        x += TextWidthOf(text);
    }
    const int valueX = m_niListX + m_niValueColumn;
    for (const int lamp : {kTextViewLamp, kTextVsLamp, kTextColourLamp, kTextSeatLamp, kTextTerminalColourLamp}) {
        const int row = FindItem(lamp);
        // The list holds the lamps of one cabinet, so those of the other are skipped.
        if (row < 0) {
            continue;
        }
        const int value = GetValueAt(row);
        const bool colourLamp = lamp == kTextColourLamp || lamp == kTextTerminalColourLamp;
        const int text = colourLamp ? kColourTexts[value] : (value != 0 ? kTextOn : kTextOff);
        // A row at rest has the steady colour of its state. While edited it blinks, a lit lamp
        // between red and yellow and a dark one between green and red.
        if (!IsDecided(lamp)) {
            SetTextColour(value != 0 ? Colour::Red : Colour::Green);
        } else if (value != 0) {
            SetTextColour(IsBlinkOn() ? Colour::Red : Colour::Yellow);
        } else {
            SetTextColour(IsBlinkOn() ? Colour::Green : Colour::Red);
        }
        Print(valueX, GetRowY(row), text);
    }
}

}  // namespace Mode
