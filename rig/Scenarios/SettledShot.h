// When to ask a probed cabinet for the photograph of a screen that must first stand for a while. The screen that a
// cabinet shows can change by itself, as a tool's does once it has loaded, and a play names the screens that it means
// to photograph: any other, such as the menu that a tool has gone back to, is never taken in their place.
#pragma once

#include <optional>
#include <string>

namespace rig {

/// Follows a cabinet's reports one at a time.
class SettledShot {
public:
    /// `frames`: how long a screen must have stood before its next frame is held.
    explicit SettledShot(int frames) : m_niFrames(frames) {}

    /// What to ask of the probe after a report.
    struct Step {
        std::optional<std::string> withdraw;  ///< A hold asked before, of a screen that has gone or is not meant.
        std::optional<std::string> ask;       ///< The screen whose next frame the probe is to hold.
    };

    /// One report: the screen that it names, its frame, and whether that screen is one that the photograph may show.
    Step Observe(const std::string& screen, int frame, bool meant);

private:
    int m_niFrames;
    std::optional<std::string> m_screen;  ///< The meant screen that is standing; none while none is.
    int m_niSteadySince = 0;              ///< The frame from which it has stood.
    std::optional<std::string> m_asked;   ///< The screen whose hold is asked.
};

}  // namespace rig
