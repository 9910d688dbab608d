// A list and its cursor, which turns the pad into one input code a frame: the launcher root's list of tools and the
// braking game's settings. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperInput.h"

namespace Mode {

class Selector_Dalvers {
public:
    enum Code : int {
        kCodeNone = 0,
        kCodeBack = 1,  ///< Also the braking game's brake.
        kCodeDecide = 2,
        kCodeStill = 3,  ///< The cursor stays where it is in that frame.
        kCodeExit = 4,
        kCodeRaise = 5,  ///< While right is held.
        kCodeLower = 6,  ///< While left is held.
    };

    static constexpr std::uint32_t kKeyBack = 0x0008;
    static constexpr std::uint32_t kKeyDecide = 0x0004;
    static constexpr std::uint32_t kKeyStill = 0x0001;

    /// The first code whose keys are pressed or held; only with none does the cursor move, wrapping at both ends.
    Code Update(const PadWords& words);

    void SetItems(std::vector<std::string> items) { m_items = std::move(items); }
    const std::vector<std::string>& GetItems() const { return m_items; }
    int GetCursor() const { return m_niCursor; }
    void SetCursorEnabled(bool enabled) { m_bCursorEnabled = enabled; }
    bool IsCursorEnabled() const { return m_bCursorEnabled; }

private:
    std::vector<std::string> m_items;
    int m_niCursor = 0;
    bool m_bCursorEnabled = true;
};

}  // namespace Mode
