/*
 * Runs posted jobs one by one on a worker thread. A caller takes a record from a fixed stock,
 * fills it and posts it to a ring; the worker executes it without the mutex, runs its finish under
 * the mutex and puts the record back. The end of a frame is a job too: once the worker reaches the
 * marker, all jobs posted before it are done. One mutex guards the counts, the ring and the stock.
 */
#include "engine/Draw/Geometry.h"

#include <array>
#include <condition_variable>
#include <mutex>

#include "engine/Display/EngineThread.h"

namespace QO::Draw::Geometry {
namespace {

constexpr std::size_t kRecordCount = 512;

class RequestManager {
public:
    static RequestManager& Get() {
        // Never destroyed: a process may end while the worker still waits for a job.
        static RequestManager& instance = *new RequestManager;
        return instance;
    }

    void Start() {
        std::unique_lock lock(m_mutex);
        // Every record counts as free again, including those of jobs that a stop left in the ring,
        // so no record taken before a start may be posted after it.
        for (m_uiFreeCount = 0; m_uiFreeCount < kRecordCount; ++m_uiFreeCount) {
            m_free[m_uiFreeCount] = &m_records[m_uiFreeCount];
        }
        m_uiPosted = 0;
        m_uiDone = 0;
        m_uiCompletedFrame = 0;
        m_bRunning = true;
        lock.unlock();
        System::StartEngineThread<&RequestManager::RunWorker>(m_thread, *this, qoThreadClass::Normal,
                                                              "QO::Draw::GeometryJobs");
    }

    void Stop() {
        std::unique_lock lock(m_mutex);
        if (!m_bRunning) {
            return;
        }
        m_bRunning = false;
        m_work.notify_one();
        m_progress.notify_all();
        // The worker needs the mutex to see that it must end, so the lock is given up before the
        // thread is released.
        lock.unlock();
        qoThreadRelease(&m_thread);
    }

    qoGeometryRequest* Take(bool wait) {
        std::unique_lock lock(m_mutex);
        // Without `wait` the condition holds at once and the call never sleeps.
        m_progress.wait(lock, [&] { return !wait || m_uiFreeCount > 0 || !m_bRunning; });
        if (m_uiFreeCount == 0 || !m_bRunning) {
            return nullptr;
        }
        qoGeometryRequest* request = m_free[--m_uiFreeCount];
        // Records are reused, and a finish left from the last job would run again. The execute
        // pointer is not reset, so the caller has to set it.
        request->finish = nullptr;
        return request;
    }

    void Post(qoGeometryRequest* request) {
        const std::lock_guard lock(m_mutex);
        // The ring has a slot for each record, so it cannot overflow while every record taken is
        // posted only once. The counts keep growing: with 512 posted so far, the next job goes
        // into slot 0.
        m_queue[m_uiPosted++ % kRecordCount] = request;
        m_work.notify_one();
    }

    // Wakes nobody itself: it runs inside the marker's job, and the worker notifies m_progress
    // right after that.
    void CompleteFrame(std::uint64_t frame) {
        const std::lock_guard lock(m_mutex);
        m_uiCompletedFrame = frame;
    }

    // A later frame's number will do as well. A stop also ends the wait, whether or not the
    // frame's jobs have run.
    void WaitFrame(std::uint64_t frame) {
        std::unique_lock lock(m_mutex);
        m_progress.wait(lock, [&] { return m_uiCompletedFrame >= frame || !m_bRunning; });
    }

    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        m_progress.wait(lock, [&] { return m_uiDone == m_uiPosted || !m_bRunning; });
    }

private:
    void RunWorker() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [&] { return m_uiDone != m_uiPosted || !m_bRunning; });
            if (!m_bRunning) {
                return;
            }
            qoGeometryRequest* request = m_queue[m_uiDone % kRecordCount];
            // A job may take the mutex itself, as the frame marker does, and others can post while
            // it runs.
            lock.unlock();
            request->execute(*request);
            lock.lock();
            if (request->finish != nullptr) {
                request->finish(*request);
            }
            m_free[m_uiFreeCount++] = request;
            // Counted only after finish, so WaitIdle also waits for the job that is running.
            ++m_uiDone;
            // Waiters for a record, a frame and idleness share this condition, so waking just one
            // could pick one that cannot go on yet.
            m_progress.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;      ///< A job was posted.
    std::condition_variable m_progress;  ///< A job is done.
    bool m_bRunning = false;
    std::array<qoGeometryRequest, kRecordCount> m_records;
    std::array<qoGeometryRequest*, kRecordCount> m_free = {};
    std::size_t m_uiFreeCount = 0;
    std::array<qoGeometryRequest*, kRecordCount> m_queue = {};  ///< A ring, which the two counts index.
    std::uint64_t m_uiPosted = 0;
    std::uint64_t m_uiDone = 0;
    std::uint64_t m_uiCompletedFrame = 0;
    qoThread m_thread;
};

struct FrameMarker {
    void Execute() const { RequestManager::Get().CompleteFrame(frame); }

    std::uint64_t frame;
};

}  // namespace
}  // namespace QO::Draw::Geometry

using QO::Draw::Geometry::RequestManager;

void qoGeometryStart() {
    RequestManager::Get().Start();
}

void qoGeometryStop() {
    RequestManager::Get().Stop();
}

qoGeometryRequest* qoGeometryRequestAlloc() {
    return RequestManager::Get().Take(false);
}

qoGeometryRequest* qoGeometryRequestAwait() {
    return RequestManager::Get().Take(true);
}

void qoGeometryRequestPost(qoGeometryRequest* request) {
    RequestManager::Get().Post(request);
}

// The caller goes on at once: the draw thread waits for the marker, and the frame keeps what its jobs read alive.
void qoGeometryMarkFrame(std::uint64_t frame) {
    qoGeometryPostJob(QO::Draw::Geometry::FrameMarker{frame});
}

void qoGeometryWaitFrame(std::uint64_t frame) {
    RequestManager::Get().WaitFrame(frame);
}

void qoGeometryWaitIdle() {
    RequestManager::Get().WaitIdle();
}
