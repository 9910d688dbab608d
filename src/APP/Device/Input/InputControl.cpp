#include "APP/Device/Input/InputControl.h"

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Input/TouchInput.h"

namespace Sys::Device {
namespace {

template <class Input>
void UpdateAll(std::vector<std::weak_ptr<Input>>& inputs) {
    std::erase_if(inputs, [](const std::weak_ptr<Input>& input) { return input.expired(); });
    for (const std::weak_ptr<Input>& input : inputs) {
        input.lock()->Update();
    }
}

}  // namespace

std::shared_ptr<InputControl> InputControl::GetInstance() {
    return EnsureInstance<InputControl>();
}

void InputControl::Update() {
    const std::shared_ptr<InputControl> control = GetInstance();
    UpdateAll(control->m_gameInputs);
    UpdateAll(control->m_touchInputs);
}

void InputControl::Add(const std::shared_ptr<GameInput>& input) {
    if (input) {
        m_gameInputs.push_back(input);
    }
}

void InputControl::Add(const std::shared_ptr<TouchInput>& input) {
    if (input) {
        m_touchInputs.push_back(input);
    }
}

}  // namespace Sys::Device
