// The developers' tool shelf: a list of launchers, chosen with the pad; the chosen tool runs inside the shelf until
// it ends, and back or the exit chord in the list leave for the debug menu. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Mode/Debug/Dalvers/DalvLauncher.h"
#include "APP/Mode/Debug/Dalvers/Selector_Dalvers.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugRootDalvers final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(67);
    static constexpr int kLauncherSlots = 4;

    /// The shelf: the braking game sample in the first slot, the others empty.
    static const std::array<const DalvLauncherInterface*, kLauncherSlots>& GetLaunchers();

    void init() override;
    void term() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    const Base* GetTool() const { return m_pTool.get(); }
    const Selector_Dalvers& GetSelector() const { return m_selector; }

private:
    Selector_Dalvers m_selector;
    std::unique_ptr<Base> m_pTool;
};

}  // namespace Mode
