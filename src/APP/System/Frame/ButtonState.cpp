/*
 * Turns the raw button word of each frame into held, pressed, released and repeating bits.
 * Update() first masks out buttons still down from the start, then advances the repeaters, and
 * takes the edges by comparing with the previous frame.
 */
#include "APP/System/Frame/ButtonState.h"

namespace Sys::Utility {

ButtonState::ButtonState(int delay, int interval, std::uint32_t repeatMask) : m_niDelay(delay), m_niInterval(interval) {
    for (std::uint32_t button = 1; button != 0; button <<= 1) {
        if (repeatMask & button) {
            m_repeaters.push_back({button});
        }
    }
}

std::unique_ptr<ButtonState> ButtonState::Create(int delay, int interval, std::uint32_t repeatMask) {
    return std::make_unique<ButtonState>(delay, interval, repeatMask);
}

ButtonState::Edges ButtonState::Update(std::uint32_t rawButtons) {
    // Bits can only be cleared here, so a button counts from the first frame in which it is seen
    // up.
    m_uiSuppressed &= rawButtons;
    const std::uint32_t held = rawButtons & ~m_uiSuppressed;

    m_uiRepeat = 0;
    for (Repeater& repeater : m_repeaters) {
        if (Advance(repeater, held & repeater.button)) {
            m_uiRepeat |= repeater.button;
        }
    }
    m_uiTrigger = held & ~m_uiCurrent;
    m_uiRelease = m_uiCurrent & ~held;
    m_uiCurrent = held;
    return {m_uiTrigger, m_uiRelease};
}

/// Answers whether the button pulses in this frame.
bool ButtonState::Advance(Repeater& repeater, bool held) const {
    if (!held) {
        repeater = {repeater.button};
        return false;
    }
    // The press takes the counter from -1 to 0, which is a pulse. With delay 20 and interval 5,
    // pulses come 0, 20, 25 and 30 frames after the press.
    ++repeater.counter;
    if (repeater.counter >= (repeater.repeating ? m_niInterval : m_niDelay)) {
        repeater.repeating = true;
        repeater.counter = 0;
    }
    return repeater.counter == 0;
}

}  // namespace Sys::Utility
