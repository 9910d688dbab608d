/*
 * Hands queued requests to worker threads, with one mutex over the queues, the flags and the
 * running count. Add links requests into a queue and wakes the workers; RunWorker picks a queue
 * and RunNext takes its front request through execute. The mutex is released around execute and
 * onCancel, so both may call Add. Whatever ends a request signals m_requestEnded, on which Wait,
 * Flush and Pause check their own conditions.
 */
#include "APP/System/Thread/RequestPool.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace VXQ {

bool Request::IsFinished() const {
    const State state = m_eState;
    return state == State::Idle || state == State::Failed;
}

void RequestPool::Queue::PushBack(Request* request) {
    request->m_pNext = nullptr;
    request->m_eState = Request::State::Queued;
    (m_pTail != nullptr ? m_pTail->m_pNext : m_pHead) = request;
    m_pTail = request;
}

bool RequestPool::Queue::Remove(Request* request) {
    Request* previous = nullptr;
    // The link is the pointer that leads to the current request, either the head or the previous
    // one's m_pNext, so unlinking needs no special case for the front.
    for (Request** link = &m_pHead; *link != nullptr; link = &previous->m_pNext) {
        if (*link == request) {
            *link = std::exchange(request->m_pNext, nullptr);
            if (m_pTail == request) {
                m_pTail = previous;
            }
            return true;
        }
        previous = *link;
    }
    return false;
}

bool RequestPool::create(int threadCount, qoThreadClass priorityClass, std::size_t stackSize) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_bCreated) {
            return false;
        }
        // Set before the workers start, because Destroy returns early without it and could not
        // clean up after a failed start.
        m_bCreated = true;
        m_bResumed = true;
    }
    const qoThreadEntry entry = [](void* pool) {
        static_cast<RequestPool*>(pool)->RunWorker();
        return 0;
    };
    for (int index = 0; index < threadCount; ++index) {
        char name[sizeof "VXQ::RequestPool::Thread-2147483648"];
        std::snprintf(name, sizeof name, "VXQ::RequestPool::Thread%02d", index);
        if (!m_threads.emplace_back().Start(priorityClass, entry, stackSize, this, name)) {
            Destroy();
            return false;
        }
    }
    return true;
}

void RequestPool::Destroy() {
    std::unique_lock lock(m_mutex);
    if (!m_bCreated) {
        return;
    }
    m_bStop = true;
    m_workAvailable.notify_all();
    // Clearing the list joins the workers, and they need the mutex to finish their requests and
    // see m_bStop.
    lock.unlock();
    m_threads.clear();
    lock.lock();

    // From here Add refuses, so an onCancel that queues its request again cannot keep the loop
    // below going.
    m_bCreated = false;
    while (Queue* const queue = FindMostUrgentQueue()) {
        Request* const request = queue->GetFront();
        queue->Remove(request);
        FinishCancel(lock, request);
    }
    m_bResumed = false;
    m_bStop = false;
}

bool RequestPool::Add(Request* request, Priority priority) {
    const std::lock_guard lock(m_mutex);
    if (!m_bCreated) {
        return false;
    }
    while (request != nullptr) {
        // PushBack clears the link, so the next request has to be read first.
        Request* const next = request->m_pNext;
        m_queues[static_cast<std::size_t>(priority)].PushBack(request);
        request = next;
    }
    m_workAvailable.notify_all();
    return true;
}

bool RequestPool::Cancel(Request* request) {
    std::unique_lock lock(m_mutex);
    // Stops at the first queue that held the request. A running request is in none of them, which
    // gives false.
    if (std::ranges::none_of(m_queues, [request](Queue& queue) { return queue.Remove(request); })) {
        return false;
    }
    FinishCancel(lock, request);
    return true;
}

void RequestPool::Wait(const Request* request) {
    std::unique_lock lock(m_mutex);
    if (m_bCreated) {
        m_requestEnded.wait(lock, [request] { return request->IsFinished(); });
    }
}

void RequestPool::Flush() {
    std::unique_lock lock(m_mutex);
    // A paused pool with queued requests keeps this waiting until they have run after Resume or
    // are cancelled.
    m_requestEnded.wait(lock, [this] { return m_niRunning == 0 && FindMostUrgentQueue() == nullptr; });
}

void RequestPool::Pause() {
    std::unique_lock lock(m_mutex);
    m_bResumed = false;
    // An executing request counts as running, so calling this from execute would wait for itself.
    m_requestEnded.wait(lock, [this] { return m_niRunning == 0; });
}

void RequestPool::Resume() {
    const std::lock_guard lock(m_mutex);
    // Has no effect on a pool that is not created.
    m_bResumed = m_bCreated;
    m_workAvailable.notify_all();
}

void RequestPool::RunWorker() {
    // The mutex is held throughout, except while waiting and inside execute. m_bStop is therefore
    // tested again before each request.
    std::unique_lock lock(m_mutex);
    while (!m_bStop) {
        Queue* const queue = m_bResumed ? FindMostUrgentQueue() : nullptr;
        if (queue != nullptr) {
            RunNext(lock, *queue);
        } else {
            m_workAvailable.wait(lock);
        }
    }
}

void RequestPool::RunNext(std::unique_lock<std::mutex>& lock, Queue& queue) {
    Request* const request = queue.GetFront();
    queue.Remove(request);
    request->m_eState = Request::State::Running;
    // Unlinked and counted under one hold of the mutex, so Flush never finds the request in
    // neither place.
    ++m_niRunning;

    lock.unlock();
    const Request::Result result = request->execute();
    lock.lock();

    // A finished request may be destroyed by its owner at once: storing its state is the last use of it.
    if (result == Request::Result::Retry) {
        // With A and B queued and one worker, a retry of A leaves the order B, A.
        queue.PushBack(request);
    } else {
        request->m_eState = result == Request::Result::Done ? Request::State::Idle : Request::State::Failed;
    }
    --m_niRunning;
    // Waiters with different conditions share this variable, so waking just one could pick a
    // thread that has to go on waiting.
    m_requestEnded.notify_all();
}

void RequestPool::FinishCancel(std::unique_lock<std::mutex>& lock, Request* request) {
    lock.unlock();
    request->onCancel();
    lock.lock();
    // Stored only after onCancel has returned, so Wait does not let the owner destroy the request
    // during the callback.
    request->m_eState = Request::State::Idle;
    m_requestEnded.notify_all();
}

RequestPool::Queue* RequestPool::FindMostUrgentQueue() {
    // Queues are indexed by priority, so the search runs backwards: with Low (0) and High (2)
    // filled, it answers queue 2.
    const auto queue = std::find_if(m_queues.rbegin(), m_queues.rend(),
                                    [](const Queue& candidate) { return candidate.GetFront() != nullptr; });
    return queue != m_queues.rend() ? &*queue : nullptr;
}

}  // namespace VXQ
