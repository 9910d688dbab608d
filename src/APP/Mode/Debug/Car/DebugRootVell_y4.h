// The root screen of the car effect tools: a cursor over its two entries, which it shows. Main thread only.
#pragma once

#include <array>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugRootVell_y4 final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(26);
    static constexpr std::array<const char*, 2> kEntries = {"EFF_CAR_SPOT_LIGHT", "EFF_PARTICLE"};

    DebugRootVell_y4() : DeveloperMode("DebugRootVell_y4") {}

    void init() override { m_cursor = 0; }
    void draw() override;

    /// Up and Down move the cursor round the entries; the exit chord goes back to the debug menu.
    ModeId Step(const PadWords& words) override;

    int GetCursor() const { return m_cursor; }

private:
    int m_cursor = 0;
};

}  // namespace Mode
