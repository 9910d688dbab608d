#include "APP/Network/MakerService/Manager/Worker.h"

#include "common/SignalsBlocked.h"

namespace Sys::Vantu {

void Worker::Start() {
    {
        const std::scoped_lock lock(m_mutex);
        m_bStopping = false;
        m_bAccepting = true;
    }
    const common::SignalsBlocked signalsBlocked;
    m_thread = std::thread([this] { Run(); });
}

void Worker::Stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::scoped_lock lock(m_mutex);
        m_bStopping = true;
        m_bAccepting = false;
        m_changed.notify_all();
    }
    m_thread.join();
    const std::scoped_lock lock(m_mutex);
    m_jobs.clear();
}

void Worker::Queue(std::function<void()> job) {
    const std::scoped_lock lock(m_mutex);
    if (m_bAccepting) {
        m_jobs.push_back(std::move(job));
        m_changed.notify_all();
    }
}

void Worker::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
        if (m_bStopping) {
            return;
        }
        const std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace Sys::Vantu
