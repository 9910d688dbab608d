// The game input's test page: while it is open it keeps a game input and a touch input of its own, and its items
// switch the development keyboard's mode and the touch input's screen mode. Cancel is off: it closes with EXIT only.
// Main thread only.
#pragma once

#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Sys::Device {
class GameInput;
class TouchInput;
}  // namespace Sys::Device

namespace Mode {

class DebugPellY2GameInput1 final : public MenuPage<DebugPellY2GameInput1> {
public:
    static std::shared_ptr<DebugPellY2GameInput1> CreateInstance();

    DebugPellY2GameInput1();
    ~DebugPellY2GameInput1() override;

    void Init() override;
    void Update() override { m_state.Run(*this); }
    bool Draw() override { return false; }

    const std::shared_ptr<Sys::Device::TouchInput>& GetTouchInput() const { return m_spTouch; }

private:
    enum KeyboardMode { kTyping = 0, kController = 1 };

    bool State_Entry();
    bool State_Idle() { return false; }
    void KeyboardTyping(std::uint32_t) { SetKeyboardMode(kTyping); }
    void KeyboardController(std::uint32_t) { SetKeyboardMode(kController); }
    void MouseNormal(std::uint32_t);
    void MouseFlash(std::uint32_t);
    void Exit(std::uint32_t) { PopTopMenu(); }

    static void SetKeyboardMode(KeyboardMode mode);
    void ReplaceTouchInput(int screenMode);

    static const MenuItem<DebugPellY2GameInput1> kItems[];

    PageState<DebugPellY2GameInput1> m_state{&DebugPellY2GameInput1::State_Entry};
    std::shared_ptr<Sys::Device::GameInput> m_spGameInput;
    std::shared_ptr<Sys::Device::TouchInput> m_spTouch;
};

}  // namespace Mode
