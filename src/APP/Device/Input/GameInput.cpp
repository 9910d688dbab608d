#include "APP/Device/Input/GameInput.h"

#include <algorithm>
#include <utility>

#include "APP/Device/Input/InputControl.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Setting/GameSetting.h"

namespace Sys::Device {
namespace {

constexpr float kSteeringThreshold = 0.7f;
constexpr float kPedalThreshold = 0.5f;
constexpr int kDeadBandDivisor = 20;  ///< A twentieth of the travel at either end does nothing.

struct SwitchRow {
    SwitchBit closed;
    std::uint32_t pad;
    std::uint32_t cursor;
    std::uint32_t lever;
};

constexpr SwitchRow kSwitchRows[] = {
    {kSwitchLeverUp, GameInput::kPadUp, 0, GameInput::kLeverUp},
    {kSwitchLeverDown, GameInput::kPadDown, 0, GameInput::kLeverDown},
    {kSwitchLeverLeft, GameInput::kPadLeft, 0, GameInput::kLeverLeft},
    {kSwitchLeverRight, GameInput::kPadRight, 0, GameInput::kLeverRight},
    {kSwitchView, GameInput::kPadView, GameInput::kCursorView, GameInput::kCursorView},
    {kSwitchVs, GameInput::kPadVs, GameInput::kCursorVs, GameInput::kCursorVs},
};

/// From 0 to 1.
double Normalize(int value, int low, int high) {
    const int range = high - low;
    const int deadBand = range / kDeadBandDivisor;
    return static_cast<double>(std::clamp(value, low + deadBand, high - deadBand) - low - deadBand) /
           (range - 2 * deadBand);
}

int FindGear(std::uint16_t switches) {
    const auto gear = std::ranges::find(kGearSwitches, switches & kLeverSwitches);
    return gear != kGearSwitches.end() ? gear - kGearSwitches.begin() : kNeutralGear;
}

}  // namespace

std::shared_ptr<GameInput> GameInput::Create() {
    const auto input = std::make_shared<GameInput>();
    // As if the switches had been closed before: the debounce would otherwise hide a held button from the first
    // sample, and pass it as newly pressed in the second.
    input->m_uiLastSwitches = JvioControl::GetNodeInput(kIoBoardNode).switches[0];
    input->Update();
    InputControl::GetInstance()->Add(input);
    return input;
}

void GameInput::Update() {
    if (JvioControl::IsReady()) {
        Update(JvioControl::GetNodeInput(kIoBoardNode));
        return;
    }
    m_fHandle = 0;
    m_fAccel = 0;
    m_fBrake = 0;
    UpdateWords(0);
}

void GameInput::Update(const JvioNodeImage& image) {
    const std::uint16_t switches = image.switches[0];
    const Setting::SettingData setting = Setting::GameSetting::GetInstance().Get();
    const auto travel = [&](AnalogInput channel, int rest) {
        return (switches & kSwitchTerminal) != 0 ? 0 : image.analogInputs[channel] - rest;
    };
    m_fHandle = 2 * Normalize(travel(kAnalogWheel, setting.mCalibHandleCenter), -kWheelTravel, kWheelTravel) - 1;
    m_fAccel = Normalize(travel(kAnalogAccel, setting.mCalibAccelCenter), 0, kPedalTravel);
    m_fBrake = Normalize(travel(kAnalogBrake, setting.mCalibBrakeCenter), 0, kPedalTravel);
    m_niShiftPosition = FindGear(switches);
    m_bTestSwitch = (image.testSwitches & kTestSwitchBit) != 0;

    // A switch counts only when it is closed in two samples in a row.
    UpdateWords(switches & std::exchange(m_uiLastSwitches, switches));
}

void GameInput::UpdateWords(std::uint16_t switches) {
    std::uint32_t pad = 0;
    std::uint32_t cursor = 0;
    std::uint32_t lever = 0;
    for (const SwitchRow& row : kSwitchRows) {
        if ((switches & row.closed) != 0) {
            pad |= row.pad;
            cursor |= row.cursor;
            lever |= row.lever;
        }
    }

    const auto addAnalog = [&](bool active, Pad padBit, Cursor cursorBit) {
        if (active) {
            pad |= m_bPadAnalog ? std::uint32_t{padBit} : 0;
            cursor |= cursorBit;
        }
    };
    addAnalog(m_fHandle <= -kSteeringThreshold, kPadLeft, kCursorLeft);
    addAnalog(m_fHandle >= kSteeringThreshold, kPadRight, kCursorRight);
    addAnalog(m_fAccel >= kPedalThreshold, kPadAccel, kCursorAccel);
    addAnalog(m_fBrake >= kPedalThreshold, kPadBrake, kCursorBrake);

    m_pad.Update(pad);
    m_panel.Update(switches & (kPanelEnter | kPanelDown | kPanelUp | kPanelService));
    m_cursor.Update(cursor);
    m_lever.Update(lever | (cursor & (kCursorAccel | kCursorBrake)));
}

bool GameInput::IsMenuKey(std::uint32_t key) const {
    const std::uint32_t active =
        (GetCursorTrigger() & (kCursorBrake | kCursorAccel)) | (GetCursorRepeat() & (kCursorLeft | kCursorRight));
    for (const Cursor candidate : {kCursorBrake, kCursorAccel, kCursorLeft, kCursorRight}) {
        if ((active & candidate) != 0) {
            return candidate == key;
        }
    }
    return false;
}

}  // namespace Sys::Device
