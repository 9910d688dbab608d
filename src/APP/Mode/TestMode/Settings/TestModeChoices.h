// The lists of choices and the texts that the settings screens share.
#pragma once

#include <array>
#include <span>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

/// The two-character texts of 0 to 99.
inline constexpr std::array<int, 100> kNumberChoices = [] {
    std::array<int, 100> texts{};
    for (int n = 0; n < 100; ++n) {
        texts[n] = TestModeStdMenu::TwoDigits(n);
    }
    return texts;
}();

/// 0 to `last`.
constexpr std::span<const int> ZeroTo(int last) {
    return std::span<const int>(kNumberChoices).first(last + 1);
}

/// 1 to `last`.
constexpr std::span<const int> OneTo(int last) {
    return std::span<const int>(kNumberChoices).subspan(1, last);
}

inline constexpr int kOffOn[] = {kTextOff, kTextOn};

/// A drive cabinet's note on the settings that the terminal hands it.
inline constexpr int kTextSetAtTerminal = 38;

}  // namespace Mode
