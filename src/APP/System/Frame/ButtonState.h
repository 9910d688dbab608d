// Edges and auto-repeat for a word of 32 buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Sys::Utility {

/// A button that is held when the tracker is made is ignored until it has been released once.
class ButtonState {
public:
    static constexpr std::uint32_t kAllButtons = 0xFFFFFFFF;

    struct Edges {
        std::uint32_t trigger;
        std::uint32_t release;
    };

    /// The buttons of `repeatMask` pulse when pressed, `delay` frames later, and then every `interval` frames.
    ButtonState(int delay, int interval, std::uint32_t repeatMask);
    static std::unique_ptr<ButtonState> Create(int delay, int interval, std::uint32_t repeatMask);

    /// Once a frame.
    Edges Update(std::uint32_t rawButtons);

    std::uint32_t GetCurrent() const { return m_uiCurrent; }
    std::uint32_t GetTrigger() const { return m_uiTrigger; }
    std::uint32_t GetRelease() const { return m_uiRelease; }
    std::uint32_t GetRepeat() const { return m_uiRepeat; }

private:
    struct Repeater {
        std::uint32_t button;
        bool repeating = false;
        int counter = -1;  ///< Frames since the last pulse; -1 while the button is up.
    };

    bool Advance(Repeater& repeater, bool held) const;

    std::uint32_t m_uiCurrent = 0;
    std::uint32_t m_uiTrigger = 0;
    std::uint32_t m_uiRelease = 0;
    std::uint32_t m_uiRepeat = 0;
    std::uint32_t m_uiSuppressed = kAllButtons;
    int m_niDelay;
    int m_niInterval;
    std::vector<Repeater> m_repeaters;
};

}  // namespace Sys::Utility
