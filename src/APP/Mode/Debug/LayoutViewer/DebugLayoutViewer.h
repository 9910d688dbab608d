// The layout viewer: plays layout movies in three stacked layer sets under the control of the layout scripts of its
// folder. Up and Down choose a script, Enter starts it; Q pauses the movies; 0x10, 0x40 and 0x80 play every layer
// out or in; the exit chord releases everything and leaves. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Mode/Debug/LayoutViewer/LayoutViewerScript.h"
#include "APP/Mode/Debug/LayoutViewer/ViewerLayers.h"

namespace Mode {

class DebugLayoutViewer final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(57);

    enum Phase : int { kPhaseStart = 0, kPhaseReady = 1, kPhaseRunning = 2, kPhaseReleasing = 15, kPhaseLeaving = 16 };

    static constexpr std::uint32_t kKeyPause = DeveloperInput::kPadChordPress;
    static constexpr std::uint32_t kKeyStart = DeveloperInput::kPadDecide;
    static constexpr std::uint32_t kKeyReadList = 0x0001;
    static constexpr std::uint32_t kKeyHideAndOut = 0x0010;
    static constexpr std::uint32_t kKeyOut = 0x0040;
    static constexpr std::uint32_t kKeyShowAndIn = 0x0080;

    DebugLayoutViewer();
    ~DebugLayoutViewer() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    /// The script names of the folder, without their extension, sorted by byte value.
    void ReadScriptList();
    const std::vector<std::string>& GetScriptList() const { return m_scripts; }
    int GetCursor() const { return m_niCursor; }
    int GetPhase() const { return m_ePhase; }
    bool IsPaused() const { return m_bPaused; }
    const LayoutViewerScript& GetScript() const { return m_script; }
    const ViewerLayers& GetLayers() const { return m_layers; }
    std::string DescribePage() const;

private:
    void HandleKeys(const PadWords& words);

    ViewerLayers m_layers;
    LayoutViewerScript m_script{m_layers};
    std::vector<std::string> m_scripts;
    int m_niCursor = 0;
    Phase m_ePhase = kPhaseStart;
    bool m_bScene = false;  ///< The menu scene is up.
    bool m_bPaused = false;
    ModeId m_niNext = kModeNone;
};

}  // namespace Mode
