// The layout and competition-resource test: over a grey screen with the race scenes of a target race, the advantage
// display with five test sticker texts, and a bench for the ghost competition's pictures: the pad loads and unloads
// name plates and conventions and shows two of their textures. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Mode/Debug/SelkT/LayoutTemplate.h"
#include "APP/Mode/Debug/SelkT/ResourceBench.h"

class ConfirmCarInfo;

namespace Mode {

class DebugSelkT final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(59);
    static constexpr const char* kMovie = "RACE/B021_05_3_GHOST_RACE_00_01";

    enum Phase : int { kPhaseContents = 1, kPhaseTest = 8 };

    DebugSelkT();
    ~DebugSelkT() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetPhase() const { return m_phase.m_usPhaseID; }
    /// Null until the contents have loaded.
    const ResourceBench* GetBench() const { return m_pBench.get(); }
    /// The bench's values and keys, shown over the movie once the bench runs.
    std::string DescribePage() const;

private:
    bool LoadContents(const PadWords&);
    bool TestResource(const PadWords& words);
    void DrawResourceTextures();
    void QueueTemplateDraw();

    RacePhase m_phase;
    bool (DebugSelkT::*m_pStep)(const PadWords&) = nullptr;
    void (DebugSelkT::*m_pDraw)() = nullptr;
    std::unique_ptr<ILayoutTemplate> m_pTemplate;
    std::unique_ptr<ConfirmCarInfo> m_pConfirm;
    std::unique_ptr<ResourceBench> m_pBench;
    bool m_bOwnResource = false;  ///< Made here, with no competition manager holding it.
    bool m_bRaceStarted = false;
    bool m_bMatrixPushed = false;
};

}  // namespace Mode
