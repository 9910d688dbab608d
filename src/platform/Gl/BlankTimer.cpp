#include "platform/Gl/BlankTimer.h"

#include <thread>

namespace platform::Gl {

BlankTimer::BlankTimer(double blanksPerSecond, Clock::time_point start)
    : m_period(std::chrono::round<Clock::duration>(std::chrono::duration<double>(1.0 / blanksPerSecond))),
      m_start(start) {}

BlankTimer::Clock::time_point BlankTimer::NextAfter(Clock::time_point now) const {
    return m_start + ((now - m_start) / m_period + 1) * m_period;
}

void BlankTimer::Wait() const {
    std::this_thread::sleep_until(NextAfter(Clock::now()));
}

}  // namespace platform::Gl
