#include "engine/Input/Devices.h"

#include <algorithm>
#include <span>

#include "engine/Input/Keys.h"

namespace QO::Input {

namespace {

/// An axis or the hat counts as a direction beyond this deflection.
constexpr int kDirectionThreshold = 20640;

struct AxisLayout {
    AnalogSlot raw;
    AnalogSlot positive;
    AnalogSlot negative;
    PadDirection positiveBit;
    PadDirection negativeBit;
};

constexpr AxisLayout kAxisLayouts[] = {
    {kAxis0, kAxis0Positive, kAxis0Negative, kPadAxis0Positive, kPadAxis0Negative},
    {kAxis1, kAxis1Positive, kAxis1Negative, kPadAxis1Positive, kPadAxis1Negative},
    {kAxis2, kAxis2Positive, kAxis2Negative, kPadAxis2Positive, kPadAxis2Negative},
    {kAxis3, kAxis3Positive, kAxis3Negative, kPadAxis3Positive, kPadAxis3Negative},
};

std::uint32_t DirectionOf(std::int16_t value, PadDirection positive, PadDirection negative) {
    if (value > kDirectionThreshold) {
        return positive;
    }
    return value < -kDirectionThreshold ? negative : 0u;
}

std::uint32_t ButtonBits(std::span<const std::int32_t> buttons) {
    std::uint32_t bits = 0;
    for (std::size_t button = 0; button < buttons.size(); ++button) {
        bits |= std::uint32_t{buttons[button] != 0} << button;
    }
    return bits;
}

void SetHeld(qoInputButtons& buttons, std::uint32_t held) {
    buttons = {.pressed = held & ~buttons.held, .released = buttons.held & ~held, .held = held, .notHeld = ~held};
}

void Open(qoInputDeviceState& state, int number, Kind kind) {
    state = {number, kNotPolled, kind};
}

}  // namespace

Pad::Pad(int number) {
    Open(m_state, number, kPad);
}

void Pad::Poll(const qinp::PadSample* sample, Time now) {
    SetHeld(m_state, sample != nullptr ? ReadSample(*sample) : m_state.held);
    m_state.repeat = m_delay != Time::zero() && m_interval != Time::zero() ? Repeat(now) : 0;
    m_state.status = kReady;
}

void Pad::SetRepeat(Time delay, Time interval) {
    m_repeaters = {};
    m_delay = delay;
    m_interval = interval;
}

void Pad::SetRepeatMode(RepeatMode mode) {
    m_repeaters = {};
    m_mode = mode;
}

/// Fills the analog values and returns the held bits.
std::uint32_t Pad::ReadSample(const qinp::PadSample& sample) {
    auto& analog = m_state.analog;
    analog[kHatVertical] = static_cast<std::int16_t>(sample.hatVertical);
    analog[kHatHorizontal] = static_cast<std::int16_t>(sample.hatHorizontal);
    std::uint32_t held = ButtonBits(sample.buttons) | DirectionOf(analog[kHatVertical], kPadDown, kPadUp) |
                         DirectionOf(analog[kHatHorizontal], kPadRight, kPadLeft);

    for (std::size_t axis = 0; axis < std::size(kAxisLayouts); ++axis) {
        const AxisLayout& layout = kAxisLayouts[axis];
        const auto value = static_cast<std::int16_t>(sample.axes[axis]);
        analog[layout.raw] = value;
        analog[layout.positive] = std::max<std::int16_t>(value, 0);
        analog[layout.negative] = static_cast<std::int16_t>(std::max(-value - 1, 0));
        held |= DirectionOf(value, layout.positiveBit, layout.negativeBit);
    }
    return held;
}

std::uint32_t Pad::Repeat(Time now) {
    if (m_mode == RepeatMode::WholeSet) {
        Repeater& repeater = m_repeaters.back();
        if ((m_state.pressed | m_state.released) != 0) {
            repeater = {};
        }
        return Fires(repeater, m_state.held != 0, now) ? m_state.held : 0;
    }
    std::uint32_t fired = 0;
    for (std::size_t button = 0; button < m_repeaters.size(); ++button) {
        const std::uint32_t bit = 1u << button;
        fired |= Fires(m_repeaters[button], (m_state.held & bit) != 0, now) ? bit : 0;
    }
    return fired;
}

bool Pad::Fires(Repeater& repeater, bool isHeld, Time now) const {
    using enum Repeater::Phase;
    if (!isHeld) {
        repeater = {};
        return false;
    }
    if (repeater.phase != Idle && now - repeater.since < (repeater.phase == Delaying ? m_delay : m_interval)) {
        return false;
    }
    repeater = {repeater.phase == Idle ? Delaying : Repeating, now};
    return true;
}

Keyboard::Keyboard(int number) {
    Open(m_state, number, kKeyboard);
}

void Keyboard::Poll(const qinp::KeyboardSample& sample) {
    // What was typed before the keyboard was opened is dropped.
    if (m_state.status == kNotPolled) {
        m_state.status = kReady;
        return;
    }
    m_state.usages = {};
    m_state.values = {};
    std::size_t entry = 0;
    for (int event = 0; event < std::min(sample.count, qinp::KeyboardSample::kMaxEvents); ++event) {
        const std::int32_t code = sample.codes[event];
        const qinp::KeyEvent value = sample.events[event];
        const bool isDown = value == qinp::kKeyPressed || value == qinp::kKeyRepeated;
        const Key key = FindKey(code);
        m_state.modifiers = isDown ? m_state.modifiers | key.modifier : m_state.modifiers & ~key.modifier;

        if (m_mode == KeyboardMode::Events) {
            m_state.usages[entry] = key.usage;
            m_state.values[entry++] = static_cast<std::uint16_t>(value);
        } else if (isDown && key.modifier == 0 && code > 0 && code < kKeyCodeCount) {
            m_state.usages[entry] = key.usage;
            m_state.values[entry++] = key.character;
        }
    }
}

Mouse::Mouse(int number) {
    Open(m_state, number, kMouse);
}

void Mouse::Poll(const qinp::MouseSample* sample, Time now) {
    SetHeld(m_state, sample != nullptr ? ButtonBits(sample->buttons) : m_state.held);
    m_state.x = sample != nullptr ? sample->x : 0;
    m_state.y = sample != nullptr ? sample->y : 0;
    m_state.doubleClicked = DoubleClicks(now);
    m_state.status = kReady;
}

std::uint32_t Mouse::DoubleClicks(Time now) {
    const bool isInTime = now - m_lastReleaseTime <= m_doubleClickTime;
    if (m_state.released == 0) {
        m_uiLastReleased = isInTime ? m_uiLastReleased : 0;
    } else if (m_state.released != m_uiLastReleased) {
        m_uiLastReleased = m_state.released;
        m_lastReleaseTime = now;
    } else if (isInTime && m_doubleClickTime != Time::zero()) {
        m_uiLastReleased = 0;
        return m_state.released;
    }
    return 0;
}

}  // namespace QO::Input
