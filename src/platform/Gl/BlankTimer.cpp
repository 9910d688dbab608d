#include "platform/Gl/BlankTimer.h"

#include <atomic>
#include <thread>

namespace platform::Gl {
namespace {

std::atomic<double> g_speed = 1.0;

}  // namespace

void BlankTimer::SetSpeed(double speed) {
    g_speed = speed;
}

BlankTimer::BlankTimer(double blanksPerSecond, Clock::time_point start)
    : m_period(std::chrono::round<Clock::duration>(std::chrono::duration<double>(1.0 / (blanksPerSecond * g_speed)))),
      m_start(start) {}

BlankTimer::Clock::time_point BlankTimer::NextAfter(Clock::time_point now) const {
    return m_start + ((now - m_start) / m_period + 1) * m_period;
}

void BlankTimer::Wait() const {
    std::this_thread::sleep_until(NextAfter(Clock::now()));
}

}  // namespace platform::Gl
