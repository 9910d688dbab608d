// The terminal's sound effects, all of one bank.
#pragma once

namespace tlayout {

inline constexpr int kTerminalSeBank = 2;

enum TerminalTone : int {
    kToneBack = 7,      ///< Back and delete.
    kTonePaging = 15,   ///< Paging, tabs and choices.
    kToneRefused = 31,  ///< A press that is refused.
    kToneKey = 33,      ///< A character key.
    kToneDecide = 47,   ///< Decide, OK and finish.
    kToneTouch = 52,    ///< A touch that no button takes.
};

/// Nothing without a sound manager.
void playTerminalSe(int tone, int bank = kTerminalSeBank);

}  // namespace tlayout
