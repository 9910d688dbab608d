// The development pad's bits as the event-scene tools read them, and one predicate per way of reading a bit.
#pragma once

#include <cstdint>

#include "APP/Mode/Debug/Input/DeveloperInput.h"

namespace EditorKeys {

enum Bit : std::uint32_t {
    kMenu = 0x0001,      ///< Opens a browsing step's menu.
    kDecide = 0x0002,    ///< Enter.
    kBack = 0x0004,      ///< Space.
    kKeyMenu = 0x0008,   ///< The camera key menu, or the depth-of-field test.
    kStepBack = 0x0010,  ///< Held: the time line back a frame every frame.
    kStepOn = 0x0020,    ///< Held: the time line on a frame every frame.
    kPrevKey = 0x0040,
    kNextKey = 0x0080,
    kDump = 0x0100,       ///< With kInfo held: the exit chord.
    kInfo = 0x0200,       ///< Toggles an information panel.
    kCopyStart = 0x0400,  ///< Held: the end of a key takes its start.
    kUp = 0x1000,
    kRight = 0x2000,
    kDown = 0x4000,
    kLeft = 0x8000,
};

inline bool Pressed(const Mode::PadWords& pad, std::uint32_t bits) {
    return (pad.pressed & bits) != 0;
}
inline bool Repeated(const Mode::PadWords& pad, std::uint32_t bits) {
    return (pad.repeat & bits) != 0;
}
inline bool Held(const Mode::PadWords& pad, std::uint32_t bits) {
    return (pad.held & bits) != 0;
}
/// Both bits held at once: how the editor host and the scene tools are left.
inline bool HeldExitChord(const Mode::PadWords& pad) {
    return (pad.held & (kDump | kInfo)) == (kDump | kInfo);
}

}  // namespace EditorKeys
