#include "APP/Mode/Debug/Input/DeveloperInput.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "engine/Input/Input.h"

namespace Mode {

DeveloperInput::DeveloperInput() : m_pGameInput(GameInfo::GetInstance().GetGameInput()) {}

DeveloperInput::~DeveloperInput() = default;

PadWords DeveloperInput::Read() const {
    PadWords words;
    if (m_pGameInput) {
        words = {.held = m_pGameInput->GetPadOn(),
                 .pressed = m_pGameInput->GetPadTrigger(),
                 .repeat = m_pGameInput->GetPadRepeat()};
    }
    qoInputPadState pad;
    if (qoInputGetState(QO::Input::kFirstPadSlot, &pad)) {
        words.held |= pad.held;
        words.pressed |= pad.pressed;
        words.repeat |= pad.repeat;
    }
    return words;
}

}  // namespace Mode
