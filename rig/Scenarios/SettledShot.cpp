#include "rig/Scenarios/SettledShot.h"

#include <utility>

namespace rig {

SettledShot::Step SettledShot::Observe(const std::string& screen, int frame, bool meant) {
    Step step;
    if (!meant || screen != m_screen) {
        // A hold asked for a screen that has gone would wait for that screen to come again.
        if (m_asked) {
            step.withdraw = std::exchange(m_asked, std::nullopt);
        }
        m_screen.reset();
        if (!meant) {
            return step;
        }
        m_screen = screen;
        m_niSteadySince = frame;
    }
    if (!m_asked && frame >= m_niSteadySince + m_niFrames) {
        m_asked = screen;
        step.ask = screen;
    }
    return step;
}

}  // namespace rig
