// The developers' menu kit with scripted pad words in place of the controls.
#pragma once

#include "APP/Mode/Debug/Tasks/InputManager.h"
#include "APP/Mode/Debug/Tasks/MenusManager.h"
#include "APP/Mode/Debug/Tasks/TaskManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

class KitFixture : public SystemFixture {
protected:
    static constexpr std::uint32_t kDecide = Mode::DeveloperInput::kPadDecide;
    static constexpr std::uint32_t kCancel = Mode::DeveloperInput::kPadCancel;
    static constexpr std::uint32_t kUp = Mode::DeveloperInput::kPadUp;
    static constexpr std::uint32_t kDown = Mode::DeveloperInput::kPadDown;
    static constexpr std::uint32_t kLeft = Mode::DeveloperInput::kPadLeft;
    static constexpr std::uint32_t kRight = Mode::DeveloperInput::kPadRight;

    KitFixture() {
        Mode::InputManager::SetPadSource([this](int) { return m_words; });
    }
    ~KitFixture() override {
        TaskManager::ManagerControl::Finalize();
        while (!TaskManager::TerminateControl::IsEmpty()) {
            TaskManager::TerminateControl::Update();
        }
        Mode::InputManager::SetPadSource(nullptr);
    }

    static Mode::PadWords Pressed(std::uint32_t bits) { return {.held = bits, .pressed = bits, .repeat = bits}; }

    /// One frame: the update manager's pass, then the kit as a host mode runs it.
    void Frame(const Mode::PadWords& words) {
        m_words = words;
        Sys::Utility::UpdateManager::Update();
        TaskManager::ManagerControl::Update();
        TaskManager::TerminateControl::Update();
    }

    /// Pressed in one frame and released in the next.
    void Press(std::uint32_t bits) {
        Frame(Pressed(bits));
        Frame({});
    }

private:
    Mode::PadWords m_words;
};

}  // namespace test
