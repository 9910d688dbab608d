// Time as something that can be replaced, so that no test sleeps through a real minute.
#pragma once

#include <atomic>
#include <chrono>

namespace common {

/// Code with a time-out or a schedule takes a Clock&, and is given Clock::System() in the game. Any thread.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::steady_clock::time_point;
    using UtcTime = std::chrono::system_clock::time_point;

    static Clock& System();

    virtual ~Clock() = default;

    virtual TimePoint Now() const = 0;  ///< Monotonic: for elapsed time.
    virtual UtcTime Utc() const = 0;    ///< The wall clock, which the monitor may step.
    virtual void SleepFor(Duration duration) = 0;

    std::time_t UtcSeconds() const { return std::chrono::system_clock::to_time_t(Utc()); }
};

/// Stands still until it is advanced. Sleeping advances it and returns at once.
class ManualClock final : public Clock {
public:
    explicit ManualClock(UtcTime start = std::chrono::system_clock::now()) : m_start(start) {}

    void Advance(Duration duration) { m_elapsed += duration.count(); }

    TimePoint Now() const override { return TimePoint(Duration(m_elapsed)); }
    UtcTime Utc() const override { return m_start + Duration(m_elapsed); }
    void SleepFor(Duration duration) override;

private:
    const UtcTime m_start;
    std::atomic<Duration::rep> m_elapsed = 0;
};

}  // namespace common
