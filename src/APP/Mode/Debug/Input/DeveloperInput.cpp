/*
 * Merges the development pad's state with the game input's button words. Read is ReadPad cut down
 * to the three words, so both report the same buttons.
 */
#include "APP/Mode/Debug/Input/DeveloperInput.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "engine/Input/Input.h"

namespace Mode {

DeveloperInput::DeveloperInput() : m_pGameInput(GameInfo::GetInstance().GetGameInput()) {}

DeveloperInput::DeveloperInput(std::shared_ptr<Sys::Device::GameInput> gameInput)
    : m_pGameInput(std::move(gameInput)) {}

DeveloperInput::~DeveloperInput() = default;

PadWords DeveloperInput::Read() const {
    const qoInputPadState pad = ReadPad();
    return {.held = pad.held, .pressed = pad.pressed, .repeat = pad.repeat};
}

qoInputPadState DeveloperInput::ReadPad() const {
    qoInputPadState pad;
    if (!qoInputGetState(QO::Input::kFirstPadSlot, &pad)) {
        // After a failed read the record starts from zeros, so only the game input's bits can
        // show.
        pad = {};
    }
    if (m_pGameInput) {
        pad.held |= m_pGameInput->GetPadOn();
        pad.pressed |= m_pGameInput->GetPadTrigger();
        pad.repeat |= m_pGameInput->GetPadRepeat();
    }
    return pad;
}

}  // namespace Mode
