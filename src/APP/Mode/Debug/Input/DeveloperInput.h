// What the developer modes read of the controls: the game input's pad word together with the development pad's.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Input/Input.h"

namespace Sys::Device {
class GameInput;
}

namespace Mode {

/// One frame's pad words. The cabinet's controls set only the cursor and a few button bits; the development pad
/// (engine pad slot 0) sets every button, so the chords and the switches come from it.
struct PadWords {
    std::uint32_t held = 0;
    std::uint32_t pressed = 0;  ///< Went down in this frame.
    std::uint32_t repeat = 0;   ///< On the press, after a delay, and then at every interval.
};

class DeveloperInput {
public:
    /// The development pad's buttons 0 to 11 are bits 0x1 to 0x800; the hat and the arrows are the cursor bits.
    enum Pad : std::uint32_t {
        kPadDecide = 0x0002,      ///< Enter.
        kPadCancel = 0x0004,      ///< Space.
        kPadChordPress = 0x0100,  ///< Q, pressed while kPadChordHold is held.
        kPadChordHold = 0x0200,   ///< E.
        kPadUp = 0x1000,
        kPadRight = 0x2000,
        kPadDown = 0x4000,
        kPadLeft = 0x8000,
    };

    /// Takes the play state's game input, which exists once the start-up has checked the devices.
    DeveloperInput();
    /// Reads a game input of the caller's.
    explicit DeveloperInput(std::shared_ptr<Sys::Device::GameInput> gameInput);
    ~DeveloperInput();

    /// The game input's words OR the development pad's, as polled for this frame.
    PadWords Read() const;

    /// The development pad's whole record, its analog values too, with the button words of Read.
    qoInputPadState ReadPad() const;

    /// E held and Q newly pressed: leaves a developer mode, and the debug menu ends the program with it.
    static bool IsExitChord(const PadWords& words) {
        return (words.held & kPadChordHold) != 0 && (words.pressed & kPadChordPress) != 0;
    }

private:
    std::shared_ptr<Sys::Device::GameInput> m_pGameInput;
};

}  // namespace Mode
