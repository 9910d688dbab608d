// The engine's threads, and the waits at which one that has been cancelled unwinds.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace kovra {

/// Thrown by a cancellation point, and caught only at the thread's root. No destructor may reach such a point.
struct Cancelled {};

/// Cancels and joins its thread when it goes.
class ThreadHandle {
public:
    /// False when the thread cannot be created. It takes no signals, and inherits the length of pauses. The mask has a
    /// bit for each of the processors 0 to 7; 0 allows all.
    bool ThreadStart(std::function<void()> body, int niceIncrement, std::uint32_t cpuMask = 0);

    bool ThreadIsAlive() const { return m_bRunning; }
    void ThreadCancel() { m_thread.request_stop(); }

    /// Any number of threads may call, any number of times.
    void ThreadJoin();

private:
    std::atomic<bool> m_bRunning = false;
    std::mutex m_joinMutex;
    std::jthread m_thread;
};

/// While one lives, its thread's waits run their full time.
class CancelDisable {
public:
    CancelDisable();
    ~CancelDisable();
    CancelDisable(const CancelDisable&) = delete;
    CancelDisable& operator=(const CancelDisable&) = delete;

private:
    std::stop_token m_token;
};

/// The calling thread's; on a thread that is not the engine's it never fires.
const std::stop_token& GetCancelToken();

void SetPauseSecond(std::chrono::microseconds length);
/// How long a pause of so many milliseconds lasts on the calling thread.
std::chrono::microseconds PauseLength(std::uint64_t milliseconds);

/// Whole seconds since the system started.
std::uint32_t UptimeSeconds();

// The cancellation points, besides the sockets' waits.

void TestCancel();
void SleepMs(std::uint64_t milliseconds);

class Condition {
public:
    void Notify() { m_variable.notify_all(); }

    template <typename Lock, typename Predicate>
    void Wait(Lock& lock, Predicate isMet) {
        m_variable.wait(lock, GetCancelToken(), isMet);
        TestCancel();
    }

    template <typename Lock, typename Predicate>
    void WaitFor(Lock& lock, std::chrono::microseconds limit, Predicate isMet) {
        m_variable.wait_for(lock, GetCancelToken(), limit, isMet);
        TestCancel();
    }

private:
    std::condition_variable_any m_variable;
};

/// Set by one thread, waited for by another. Setting it twice is setting it once.
class Event {
public:
    void Post();
    /// A cancellation point.
    void Wait();
    void Reset();

private:
    std::mutex m_mutex;
    Condition m_posted;
    bool m_bPosted = false;
};

/// For work that takes minutes: waiting for it can be cancelled, and any thread may unlock it.
class LongMutex {
public:
    void lock();
    void unlock();

private:
    std::mutex m_mutex;
    Condition m_freed;
    bool m_bTaken = false;
};

}  // namespace kovra
