// A test of the braking mini game's parameters without its movie: a marker runs along a gauge at full speed until
// the developer brakes, then slows down and stops. The parameters come from "sim:/data/TEST/MG_Param.xmlt".
// Main thread only.
#pragma once

#include <span>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/File/File.h"

namespace Mode {

class DebugMenuMiniGame final : public DeveloperMode {
public:
    static constexpr const char* kParamPath = "sim:/data/TEST/MG_Param.xmlt";
    enum State : int { kConstructed = 0, kLoad = 80, kLoading = 81, kRunning = 90 };

    /// The gauge is built as text every frame, and the last count, cells times counts, must stay an int.
    static constexpr int kMostCells = 1000;
    static constexpr int kMostCountsPerCell = 1 << 20;

    struct Params {
        int lastCell = 100;     ///< PARAM_1: the gauge's cells are 0 to this, at most kMostCells.
        int countsPerCell = 3;  ///< PARAM_2: never below 1 here, since it divides; at most kMostCountsPerCell.
        int fullSpeed = 40;     ///< PARAM_3.
    };

    DebugMenuMiniGame() : DeveloperMode("DebugMenuMiniGame") {}
    ~DebugMenuMiniGame() override;

    bool wait() override;
    ModeId Step(const PadWords& words) override;

    /// The defaults, replaced by the last seed of an "OPTION_PARAM" list; a count per cell below 1 is refused,
    /// and values beyond the gauge's bounds are cut to them.
    static Params ParseParams(std::span<const std::uint8_t> text);

    int GetState() const { return m_niState; }
    const Params& GetParams() const { return m_params; }
    int GetPosition() const { return m_niPosition; }
    int GetSpeed() const { return m_niSpeed; }
    const std::string& GetGaugeLine() const { return m_gauge; }
    const std::string& GetScaleLine() const { return m_scale; }
    /// For the tests: the parameters as a file would give them.
    void SetParams(const Params& params);

private:
    void StepGauge(const PadWords& words);

    int m_niState = kConstructed;
    Params m_params;
    int m_niPosition = 0;
    int m_niSpeed = 40;
    float m_fRatio = 0.0f;
    float m_fFraction = 0.0f;
    std::string m_gauge;
    std::string m_scale;
    Sys::File::Handle m_handle;
};

}  // namespace Mode
