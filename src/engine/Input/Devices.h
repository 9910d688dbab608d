// Turn the input module's raw samples into state records: edges, repeats, half-axes, key lists and double clicks.
#pragma once

#include <chrono>

#include "engine/Input/Input.h"
#include "platform/Input/InputModule.h"

namespace QO::Input {

/// A span of time, or a moment on the monotonic clock.
using Time = std::chrono::microseconds;

class Pad {
public:
    explicit Pad(int number = 0);

    /// A null sample keeps the buttons as they were.
    void Poll(const qinp::PadSample* sample, Time now);
    void SetRepeat(Time delay, Time interval);
    void SetRepeatMode(RepeatMode mode);
    const qoInputPadState& State() const { return m_state; }

private:
    struct Repeater {
        enum class Phase { Idle, Delaying, Repeating };

        Phase phase = Phase::Idle;
        Time since{};
    };

    std::uint32_t ReadSample(const qinp::PadSample& sample);
    std::uint32_t Repeat(Time now);
    bool Fires(Repeater& repeater, bool isHeld, Time now) const;

    qoInputPadState m_state;
    Time m_delay{};
    Time m_interval{};
    RepeatMode m_mode = RepeatMode::WholeSet;
    std::array<Repeater, 32> m_repeaters;  ///< One for each button; the whole set uses the last.
};

class Keyboard {
public:
    explicit Keyboard(int number = 0);

    void Poll(const qinp::KeyboardSample& sample);
    void SetMode(KeyboardMode mode) { m_mode = mode; }
    const qoInputKeyboardState& State() const { return m_state; }

private:
    qoInputKeyboardState m_state;
    KeyboardMode m_mode = KeyboardMode::KeyList;
};

class Mouse {
public:
    explicit Mouse(int number = 0);

    /// A null sample keeps the buttons as they were, and reports no motion.
    void Poll(const qinp::MouseSample* sample, Time now);
    void SetDoubleClickTime(Time time) { m_doubleClickTime = time; }
    const qoInputMouseState& State() const { return m_state; }

private:
    std::uint32_t DoubleClicks(Time now);

    qoInputMouseState m_state;
    Time m_doubleClickTime{};
    std::uint32_t m_uiLastReleased = 0;
    Time m_lastReleaseTime{};
};

}  // namespace QO::Input
