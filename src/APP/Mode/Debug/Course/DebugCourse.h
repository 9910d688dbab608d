// The course view: a demonstration race on the course and with the cars that a selection has put into the play
// state, which the developer can pause, watch through the debug cameras and leave with a fade. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Sys::Device {
class FFBEffect;
}

namespace Mode {

class DebugCourse final : public DeveloperMode {
public:
    static constexpr ModeId kId = kModeDebugCourse;

    static constexpr std::uint32_t kKeyPause = 0x0100;
    static constexpr std::uint32_t kKeyLoad = 0x0020;    ///< Logs the processor's and the GPU's load.
    static constexpr std::uint32_t kKeyCamera = 0x0200;  ///< Steps the debug camera.

    /// The bars that show the picture's colour scale when several cars run.
    static constexpr int kBarCount = 65;

    DebugCourse();
    ~DebugCourse() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    bool IsPaused() const { return m_bPause; }
    bool IsLeaving() const { return m_bLeaving; }
    int GetBarCount() const { return m_niBars; }
    int GetFrames() const { return m_niFrames; }  ///< Stepped since its race loaded.

private:
    void DrawBars() const;

    std::shared_ptr<Sys::Device::FFBEffect> m_pFFBEffect;
    int m_niFrames = 0;
    bool m_bPause = false;
    bool m_bLeaving = false;
    bool m_bFadeIn = true;     ///< The fade in from black is still to be started.
    bool m_bPlainCar = false;  ///< The first car's vinyl and neon have been taken off.
    int m_niBars = 0;
};

}  // namespace Mode
