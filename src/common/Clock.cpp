/*
 * Backs the replaceable clock with the standard library's clocks, and makes sleeping on a manual
 * clock pass simulated time only.
 */
#include "common/Clock.h"

#include <thread>

namespace common {
namespace {

class SystemClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    UtcTime Utc() const override { return std::chrono::system_clock::now(); }
    void SleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

Clock& Clock::System() {
    static SystemClock clock;
    return clock;
}

void ManualClock::SleepFor(Duration duration) {
    Advance(duration);
    // Gives other threads a turn, since nothing here blocks.
    std::this_thread::yield();
}

}  // namespace common
