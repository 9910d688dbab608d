// The device tests' mode: it opens the top page of the device-test menus and runs the menu kit until the pages are
// all closed or the exit chord is pressed, then goes back to the debug menu. Main thread only.
#pragma once

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

/// The debug menu has two entries for the device tests.
inline constexpr ModeId kModeDebugPellY2 = static_cast<ModeId>(28);
inline constexpr ModeId kModeDebugDevice = static_cast<ModeId>(45);

class DebugPellY2 final : public DeveloperMode {
public:
    DebugPellY2();

    void init() override;
    bool wait() override;
    void draw() override;
    void term() override;

    ModeId Step(const PadWords& words) override;

private:
    bool m_bLeaving = false;  ///< Set in one frame; the kit is released and the mode left in the next.
};

}  // namespace Mode
