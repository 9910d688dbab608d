#include "platform/Gl/BlankTimer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/Site/SiteSettings.h"

namespace platform::Gl {
namespace {

std::atomic<double> g_speed = 0.0;  ///< 0 until SetSpeed: the site's.

double GetSpeed() {
    if (const double speed = g_speed; speed > 0.0) {
        return speed;
    }
    // A display that reports no blank is a machine without the cabinet's monitor: a rig may run its frames faster. A
    // run makes one timer, so the file is read once.
    return static_cast<double>(
        std::clamp<int64_t>(SiteNumber("simulated.blank_speed", 1), 1, BlankTimer::kFastestSiteSpeed));
}

}  // namespace

void BlankTimer::SetSpeed(double speed) {
    g_speed = speed;
}

BlankTimer::BlankTimer(double blanksPerSecond, Clock::time_point start)
    : m_period(
          std::chrono::round<Clock::duration>(std::chrono::duration<double>(1.0 / (blanksPerSecond * GetSpeed())))),
      m_start(start) {}

BlankTimer::Clock::time_point BlankTimer::NextAfter(Clock::time_point now) const {
    return m_start + ((now - m_start) / m_period + 1) * m_period;
}

void BlankTimer::Wait() const {
    std::this_thread::sleep_until(NextAfter(Clock::now()));
}

}  // namespace platform::Gl
