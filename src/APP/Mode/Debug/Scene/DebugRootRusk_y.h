// The root of the event-scene work modes: a list of fifteen slots, five of which make a tool, shown with its cursor.
// The root runs the chosen tool as the framework runs a mode and comes back to its list when the tool ends. Main thread
// only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugRootRusk_y final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(23);
    static constexpr int kSlotCount = 15;
    enum Slot : int { kEditorSlot = 0, kPreviewSlot = 7, kPlayerSlot = 8, kCarCopySlot = 9, kMiniGameSlot = 10 };
    /// The phases of a tool's run.
    enum Phase : int { kEnding = 0, kDestroyed = 5, kWaiting = 6, kRunning = 7 };

    DebugRootRusk_y();
    ~DebugRootRusk_y() override;

    void term() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetCursor() const { return m_niCursor; }
    int GetPhase() const { return m_niPhase; }
    const Base* GetChild() const { return m_pChild.get(); }
    /// What slot the cursor would make, or null for a slot without a tool.
    static std::unique_ptr<Base> MakeTool(int slot);

private:
    void EndChild();

    std::unique_ptr<Base> m_pChild;
    int m_niPhase = kRunning;
    int m_niCursor = 0;
};

}  // namespace Mode
