#include "APP/Device/Input/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "APP/Device/Input/InputControl.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Setting/GameSetting.h"
#include "engine/Input/Input.h"

namespace Sys::Device {
namespace {

/// The two calibration targets, from the top left of the screen.
constexpr int kTargetLeft = 170;
constexpr int kTargetTop = 96;
constexpr int kTargetRight = 1190;
constexpr int kTargetBottom = 672;

constexpr std::uint32_t kLeftButton = 1;

bool g_bPanelEnabled = false;

/// The line through (rawFirst, first) and (rawSecond, second).
int Interpolate(int raw, int rawFirst, int rawSecond, int first, int second) {
    return first + std::lround(static_cast<double>(raw - rawFirst) * (second - first) / (rawSecond - rawFirst));
}

Setting::SettingData GetCalibration() {
    const Setting::SettingData setting = Setting::GameSetting::GetInstance().Get();
    const bool usable =
        setting.mCalibTouchLeft != setting.mCalibTouchRight && setting.mCalibTouchTop != setting.mCalibTouchBottom;
    return usable ? setting : Setting::SettingData();
}

}  // namespace

std::shared_ptr<TouchInput> TouchInput::Create(ScreenMode mode, int mouseNumber) {
    const auto input = std::make_shared<TouchInput>(mode, mouseNumber);
    input->Update();
    input->m_bWasTouching = input->m_bTouching;
    InputControl::GetInstance()->Add(input);
    return input;
}

bool TouchInput::SetEnable(bool enable) {
    if (enable) {
        TouchIo::Create();
    }
    return std::exchange(g_bPanelEnabled, enable);
}

void TouchInput::Update() {
    Sample sample{.touching = false, .position = m_position, .raw = m_rawAtTouch};
    if (m_bActive) {
        sample = g_bPanelEnabled ? ReadPanel() : ReadMouse();
    }
    const Point position = {std::clamp(sample.position.x, 0, kScreenWidth - 1),
                            std::clamp(sample.position.y, 0, kScreenHeight - 1)};
    m_move = {position.x - m_position.x, position.y - m_position.y};
    m_position = position;
    m_bWasTouching = std::exchange(m_bTouching, sample.touching);
    if (IsTouchTrigger()) {
        m_rawAtTouch = sample.raw;
    }
}

TouchInput::Sample TouchInput::ReadPanel() const {
    const TouchWire::Report report = TouchIo::GetReport();
    const Point raw = {report.x * kScreenWidth / TouchWire::kRange, report.y * kScreenHeight / TouchWire::kRange};
    if (report.touching == 0) {
        return {false, m_position, raw};
    }
    const Setting::SettingData calibration = GetCalibration();
    const Point position = {
        Interpolate(raw.x, calibration.mCalibTouchLeft, calibration.mCalibTouchRight, kTargetLeft, kTargetRight),
        Interpolate(raw.y, calibration.mCalibTouchTop, calibration.mCalibTouchBottom, kTargetTop, kTargetBottom)};
    return {true, position, raw};
}

TouchInput::Sample TouchInput::ReadMouse() const {
    qoInputMouseState mouse;
    if (m_niMouseNumber != kNoMouse) {
        qoInputGetState(QO::Input::kMouseSlot + m_niMouseNumber, &mouse);
    }
    const Point position = {m_position.x + mouse.x, m_position.y + mouse.y};
    return {(mouse.held & kLeftButton) != 0, position, {position.x, kScreenHeight - position.y}};
}

}  // namespace Sys::Device
