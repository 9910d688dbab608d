/*
 * Steps the calibration through m_eStep, one case per Update. Waiting shows how far the controls
 * stand from their saved rest values until enter takes the present readings; the force-feedback
 * board is then powered, sent to its centre, read and powered off again. Success, a time-out and
 * unusable force feedback all end in Finish, which brings the cursor back on the row that leads to
 * the switch test. OnEnter loads working copies of the four calibration values, and StoreSetting
 * is what writes them back to the settings.
 */
#include "APP/Mode/TestMode/Devices/IfInit.h"

#include <algorithm>
#include <chrono>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Device/Wheel/ForceFeedBack.h"
#include "APP/Mode/TestMode/Devices/SubScreens.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;
using Colour = TestModeColour;

constexpr int kTextTitle = 99;
constexpr int kTextFooter = 53;
constexpr int kTextGoToSwitchTest = 105;
constexpr int kTextCentreTheControls = 106;
constexpr int kTextPressEnter = 107;
constexpr int kTextMotorFollows = 108;
constexpr int kTextComplete = 109;
// Wheel, accelerator, brake: ReadSensors, the rests in Update and m_deviations all share this
// order.
constexpr int kAxisTexts[] = {119, 120, 121};
constexpr int kAxisScale = 64;
constexpr int kSensorLimit = 65535;
// Bit 4 of the frame count, so the text is hidden for 16 frames and then shown for 16.
constexpr int kBlinkBit = 0x10;
constexpr auto kStepLimit = std::chrono::seconds(5);

constexpr auto kRows = [] {
    std::array<TestModeItem, 12> rows;
    rows.fill(TestModeItem::Blank());
    rows.back() = TestModeItem::Line(kTextGoToSwitchTest);
    return rows;
}();

std::array<int, 3> ReadSensors() {
    const auto& inputs = Sys::Device::JvioControl::GetNodeInput(Sys::Device::kIoBoardNode).analogInputs;
    return {inputs[Sys::Device::kAnalogWheel], inputs[Sys::Device::kAnalogAccel], inputs[Sys::Device::kAnalogBrake]};
}

}  // namespace

// The clock is held by reference and must outlive this screen.
TestModeIfInit::TestModeIfInit(const common::Clock& clock) : m_clock(clock), m_stepStart(clock.Now()) {
    SetItems(kRows);
    m_niListX = 152;
    m_niListY = 180;
    m_niTitle = kTextTitle;
    m_niFooter = kTextFooter;
    m_bNoCursor = true;
}

// Starting from the saved values means that leaving before enter stores the same ones again,
// clamped. m_stepStart needs no reset here, because PowerOn restarts it before IsOutOfTime is
// first asked.
void TestModeIfInit::OnEnter(Sys::Setting::SettingData& settings) {
    m_niHandleRest = settings.mCalibHandleCenter;
    m_niAccelRest = settings.mCalibAccelCenter;
    m_niBrakeRest = settings.mCalibBrakeCenter;
    m_niMotorCentre = settings.mCalibMotorCenter;
    m_eStep = Step::Waiting;
    m_bDone = false;
    m_niFrame = 0;
    m_deviations.fill(0);
    m_bNoCursor = true;
}

void TestModeIfInit::StoreSetting(Sys::Setting::SettingData& settings) {
    settings.mCalibHandleCenter = std::clamp(m_niHandleRest, 0, kSensorLimit);
    settings.mCalibAccelCenter = std::clamp(m_niAccelRest, 0, kSensorLimit);
    settings.mCalibBrakeCenter = std::clamp(m_niBrakeRest, 0, kSensorLimit);
    settings.mCalibMotorCenter = std::clamp(m_niMotorCentre, 0, kMotorLimit);
}

bool TestModeIfInit::IsOutOfTime() const {
    return m_clock.Now() - m_stepStart >= kStepLimit;
}

// m_bDone says that the sequence is over, whichever way it ended. If no position arrived in time,
// m_niMotorCentre still holds the loaded value.
void TestModeIfInit::Finish() {
    m_bDone = true;
    m_bNoCursor = false;
    MoveCursorTo(kTextGoToSwitchTest);
    m_eStep = Step::Finished;
}

void TestModeIfInit::Update() {
    ++m_niFrame;
    TestModeStdMenu::Update();
    const std::array<int, 3> sensors = ReadSensors();
    // Null outside the board's own steps. The test relies on the order of the enum: TimedOut
    // stands after Finished, so its case fetches the board itself.
    FFBIo* const board = m_eStep > Step::Waiting && m_eStep < Step::Finished ? FFBIo::GetInstance() : nullptr;
    switch (m_eStep) {
    case Step::Waiting: {
        const int rests[] = {m_niHandleRest, m_niAccelRest, m_niBrakeRest};
        for (std::size_t axis = 0; axis < sensors.size(); ++axis) {
            // The division drops anything under 64 raw steps: 640 above rest gives 10, 63 to
            // either side gives 0.
            m_deviations[axis] = (sensors[axis] - rests[axis]) / kAxisScale;
        }
        if (!IsPanelPressed(GameInput::kPanelEnter)) {
            break;
        }
        m_niHandleRest = sensors[0];
        m_niAccelRest = sensors[1];
        m_niBrakeRest = sensors[2];
        // Later steps do not compute the deviations again, so the zeros stay on the screen.
        m_deviations.fill(0);
        // The three rest values are already taken at this point; only the motor's centre stays as
        // loaded.
        if (TestModeNetwork::GetInstance()->GetFlags().forceFeedbackUnusable) {
            Finish();
        } else {
            m_eStep = Step::PowerOn;
        }
        break;
    }
    case Step::PowerOn:
        board->RequestPowerOn();
        Restart();
        m_eStep = Step::AwaitPower;
        break;
    case Step::AwaitPower:
        // Each waiting step tests the answer before the time, so an answer seen on the very frame
        // the limit passes still counts.
        if (board->IsPowerOn()) {
            board->SetCommand(kMotorCentre, 0, 0, 0);
            Restart();
            m_eStep = Step::AwaitPosition;
        } else if (IsOutOfTime()) {
            m_eStep = Step::TimedOut;
        }
        break;
    case Step::AwaitPosition:
        if (board->IsPositionReceived()) {
            m_niMotorCentre = board->GetHandlePosition();
            Sys::Printf(Sys::kLogInfoT, "MotorCenter = %x(%d)\n", m_niMotorCentre, m_niMotorCentre);
            board->RequestPowerOff();
            // The offset is signed: a position of 520 gives 9, one of 500 gives -11.
            Sys::Device::ForceFeedBack::SetHandleOffset(m_niMotorCentre - kMotorCentre);
            m_eStep = Step::AwaitStandby;
        } else if (IsOutOfTime()) {
            m_eStep = Step::TimedOut;
        }
        break;
    case Step::AwaitStandby:
        if (board->IsStandby()) {
            Finish();
        } else if (IsOutOfTime()) {
            m_eStep = Step::TimedOut;
        }
        break;
    case Step::Finished:
        break;
    case Step::TimedOut:
        // A board that stopped answering must not stay powered.
        FFBIo::GetInstance()->RequestPowerOff();
        Finish();
        break;
    }
}

void TestModeIfInit::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(Colour::White);
    for (int axis = 0; axis < 3; ++axis) {
        const int y = 132 + kRowHeight * axis;
        Print(580, y, kAxisTexts[axis]);
        DrawSignedNumber(700, y, m_deviations[axis], true);
    }
    const int x = m_niListX + 80;
    Print(x, m_niListY + 48, kTextCentreTheControls);
    Print(x, m_niListY + 96, kTextPressEnter);
    Print(x, m_niListY + 120, kTextMotorFollows);
    if (m_bDone && (m_niFrame & kBlinkBit) != 0) {
        Print(x, m_niListY + 192, kTextComplete);
    }
}

}  // namespace Mode
