// Stands in for the vertical blank of a display that reports none.
#pragma once

#include <chrono>

namespace platform::Gl {

class BlankTimer {
public:
    using Clock = std::chrono::steady_clock;

    /// Timers made from now on run this many times as fast, for runs that count frames and need not sit through them.
    static void SetSpeed(double speed);

    BlankTimer(double blanksPerSecond, Clock::time_point start);

    /// The first blank after `now`. Blanks lie on a fixed grid, so lateness neither adds up nor is made up for.
    Clock::time_point NextAfter(Clock::time_point now) const;

    /// Sleeps until the next blank.
    void Wait() const;

private:
    Clock::duration m_period;
    Clock::time_point m_start;
};

}  // namespace platform::Gl
