// Stands in for the vertical blank of a display that reports none.
#pragma once

#include <chrono>

namespace platform::Gl {

class BlankTimer {
public:
    using Clock = std::chrono::steady_clock;

    /// The most that the site setting simulated.blank_speed may ask; a higher one runs this fast.
    static constexpr int kFastestSiteSpeed = 6;

    /// Timers made from now on run this many times as fast, for runs that count frames and need not sit through them.
    /// Until it is called, and after it is called with 0, they run as fast as the site setting simulated.blank_speed
    /// says (1 to kFastestSiteSpeed, by default 1).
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
