#include "APP/Mode/Debug/Devices/DebugPellY2GameInput1.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Input/TouchInput.h"
#include "APP/System/Log/Log.h"
#include "engine/Input/Input.h"

namespace Mode {
namespace {

constexpr int kKeyboardNumber = 0;
constexpr int kMouseNumber = 0;

}  // namespace

const MenuItem<DebugPellY2GameInput1> DebugPellY2GameInput1::kItems[] = {
    {"Keyboard TYPING Mode", &DebugPellY2GameInput1::KeyboardTyping},
    {"Keyboard CONTROLLER Mode", &DebugPellY2GameInput1::KeyboardController},
    {"mouse screen normal", &DebugPellY2GameInput1::MouseNormal},
    {"mouse screen flash", &DebugPellY2GameInput1::MouseFlash},
    {kMenuSeparator, nullptr},
    {"EXIT", &DebugPellY2GameInput1::Exit},
};

std::shared_ptr<DebugPellY2GameInput1> DebugPellY2GameInput1::CreateInstance() {
    auto [page, menu] = CreatePage("DebugPellY2GameInput1", kItems, "DebugPellY2GameInput1");
    menu->SetCancelMask(0);
    return page;
}

DebugPellY2GameInput1::DebugPellY2GameInput1() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2GameInput1::DebugPellY2GameInput1()\n");
}

DebugPellY2GameInput1::~DebugPellY2GameInput1() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2GameInput1::~DebugPellY2GameInput1()\n");
}

void DebugPellY2GameInput1::Init() {
    m_spGameInput = Sys::Device::GameInput::Create();
    ReplaceTouchInput(Sys::Device::TouchInput::kFromBottom);
}

bool DebugPellY2GameInput1::State_Entry() {
    m_state.Set(&DebugPellY2GameInput1::State_Idle);
    return false;
}

void DebugPellY2GameInput1::MouseNormal(std::uint32_t) {
    ReplaceTouchInput(Sys::Device::TouchInput::kFromBottom);
}

void DebugPellY2GameInput1::MouseFlash(std::uint32_t) {
    ReplaceTouchInput(Sys::Device::TouchInput::kFromTop);
}

void DebugPellY2GameInput1::ReplaceTouchInput(int screenMode) {
    m_spTouch =
        Sys::Device::TouchInput::Create(static_cast<Sys::Device::TouchInput::ScreenMode>(screenMode), kMouseNumber);
    m_spTouch->SetActive(true);
}

void DebugPellY2GameInput1::SetKeyboardMode(KeyboardMode mode) {
    const int slot = qoInputGetDeviceIndex(QO::Input::kKeyboard, kKeyboardNumber);
    if (slot < 0) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "keyboard device(index %d)\n", slot);
    qoInputSetKeyboardMode(kKeyboardNumber, static_cast<QO::Input::KeyboardMode>(mode));
}

}  // namespace Mode
