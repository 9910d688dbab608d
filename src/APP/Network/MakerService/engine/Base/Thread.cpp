#include "APP/Network/MakerService/engine/Base/Thread.h"

#include <sched.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "common/SignalsBlocked.h"

namespace kovra {
namespace {

constexpr int kMaskedProcessors = 8;

/// Keeps a pause's length in microseconds from overflowing.
constexpr std::uint64_t kLongestPauseMs = 24 * 60 * 60 * 1000;

thread_local std::stop_token t_cancelToken;
thread_local std::chrono::microseconds t_pauseSecond = std::chrono::seconds(1);

void SetScheduling(int niceIncrement, std::uint32_t cpuMask) {
    [[maybe_unused]] const int niceness = nice(niceIncrement);
    cpu_set_t processors;
    CPU_ZERO(&processors);
    for (int processor = 0; processor < kMaskedProcessors; ++processor) {
        if (cpuMask >> processor & 1) {
            CPU_SET(processor, &processors);
        }
    }
    if (CPU_COUNT(&processors) != 0) {
        sched_setaffinity(0, sizeof(processors), &processors);
    }
}

}  // namespace

bool ThreadHandle::ThreadStart(std::function<void()> body, int niceIncrement, std::uint32_t cpuMask) {
    auto root = [=, this, body = std::move(body), pauseSecond = t_pauseSecond](std::stop_token token) {
        t_cancelToken = std::move(token);
        t_pauseSecond = pauseSecond;
        SetScheduling(niceIncrement, cpuMask);
        try {
            body();
        } catch (const Cancelled&) {
        }
        m_bRunning = false;
    };
    ThreadJoin();
    const std::scoped_lock lock(m_joinMutex);
    const common::SignalsBlocked blocked;
    try {
        m_bRunning = true;
        m_thread = std::jthread(std::move(root));
        return true;
    } catch (const std::system_error&) {
        m_bRunning = false;
        return false;
    }
}

void ThreadHandle::ThreadJoin() {
    const std::scoped_lock lock(m_joinMutex);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

CancelDisable::CancelDisable() : m_token(std::exchange(t_cancelToken, {})) {}

CancelDisable::~CancelDisable() {
    t_cancelToken = std::move(m_token);
}

const std::stop_token& GetCancelToken() {
    return t_cancelToken;
}

void SetPauseSecond(std::chrono::microseconds length) {
    t_pauseSecond = length;
}

std::chrono::microseconds PauseLength(std::uint64_t milliseconds) {
    return t_pauseSecond * static_cast<std::int64_t>(std::min(milliseconds, kLongestPauseMs)) / std::milli::den;
}

std::uint32_t UptimeSeconds() {
    timespec uptime{};
    clock_gettime(CLOCK_BOOTTIME, &uptime);
    return static_cast<std::uint32_t>(uptime.tv_sec);
}

void TestCancel() {
    if (t_cancelToken.stop_requested()) {
        throw Cancelled();
    }
}

void SleepMs(std::uint64_t milliseconds) {
    if (milliseconds == 0) {
        TestCancel();
        return;
    }
    std::mutex mutex;
    std::unique_lock lock(mutex);
    Condition().WaitFor(lock, PauseLength(milliseconds), [] { return false; });
}

void Event::Post() {
    const std::scoped_lock lock(m_mutex);
    m_bPosted = true;
    m_posted.Notify();
}

void Event::Wait() {
    std::unique_lock lock(m_mutex);
    m_posted.Wait(lock, [this] { return m_bPosted; });
}

void Event::Reset() {
    const std::scoped_lock lock(m_mutex);
    m_bPosted = false;
}

void LongMutex::lock() {
    std::unique_lock lock(m_mutex);
    m_freed.Wait(lock, [this] { return !m_bTaken; });
    m_bTaken = true;
}

void LongMutex::unlock() {
    const std::scoped_lock lock(m_mutex);
    m_bTaken = false;
    m_freed.Notify();
}

}  // namespace kovra
