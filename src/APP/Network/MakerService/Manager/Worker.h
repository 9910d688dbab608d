// One thread that runs jobs in the order in which they were queued.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Sys::Vantu {

class Worker {
public:
    ~Worker() { Stop(); }

    bool IsRunning() const { return m_thread.joinable(); }

    /// The thread takes no signals.
    void Start();

    /// Waits for the job that runs, and drops those that wait.
    void Stop();

    /// Ignored while stopped.
    void Queue(std::function<void()> job);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_bStopping = false;
    bool m_bAccepting = false;
    std::thread m_thread;
};

}  // namespace Sys::Vantu
