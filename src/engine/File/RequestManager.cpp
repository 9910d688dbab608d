/*
 * Runs queued requests one step at a time on a single thread, with m_mutex guarding the queue, the
 * slots and the running flag. Submit builds a request in a free slot and Enqueue sorts it in. Run
 * executes the head without the lock until Execute reports it done, and Retire then frees the
 * slot. Stop joins the thread before it empties the queue, so it must not be called from a
 * callback.
 */
#include "engine/File/RequestManager.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "engine/File/HandleTable.h"

namespace QO::File {

bool Request::Execute() {
    const StepResult result = Step();
    if (!result) {
        return true;
    }
    // The mutex is not held here, so a callback can submit. Its own request still counts as
    // pending.
    const std::int32_t answer =
        completion.callback != nullptr ? completion.callback(id, *result, completion.user) : kFinish;
    return *result < 0 && answer == kRetry;
}

RequestManager& RequestManager::Instance() {
    // Never destroyed: a process may end without stopping the thread.
    static RequestManager& instance = *new RequestManager;
    return instance;
}

void RequestManager::Start(qoThreadClass priorityClass) {
    const auto run = [](void* manager) {
        static_cast<RequestManager*>(manager)->Run();
        return 0;
    };
    // Holds the new thread back in Run until m_bRunning is set; otherwise it could read false and
    // end at once.
    const std::scoped_lock lock(m_mutex);
    m_nextId = 1;
    m_bRunning = qoThreadStart(&m_thread, run, this, priorityClass, 0, nullptr, "QO::File::FileRequests");
}

void RequestManager::Stop() {
    std::unique_lock lock(m_mutex);
    m_bRunning = false;
    m_wake.notify_one();
    // Run needs the mutex to finish its step, so a join with it held would never return.
    lock.unlock();
    qoThreadJoin(&m_thread);

    lock.lock();
    while (m_queueSize != 0) {
        const Request& dropped = *m_queue.front()->request;
        if (dropped.completion.callback == qoSemaphorePostResult) {
            qoSemaphorePostResult(dropped.id, CANCELED, dropped.completion.user);
        }
        Retire(*m_queue.front());
    }
}

bool RequestManager::IsPending(std::int32_t id) {
    const std::scoped_lock lock(m_mutex);
    const std::span queue(m_queue.data(), m_queueSize);
    return std::ranges::any_of(queue, [&](const Slot* slot) { return slot->request->id == id; });
}

RequestManager::Slot& RequestManager::FreeSlot() {
    // Submit has checked that the queue is not full, and every used slot is in the queue, so a
    // free one is found.
    return *std::ranges::find(m_slots, nullptr, &Slot::request);
}

std::int32_t RequestManager::Enqueue(Slot& slot, int priority, Completion completion) {
    Request& request = *slot.request;
    request.id = TakeSerial(m_nextId);
    request.priority = priority;
    request.completion = completion;

    std::size_t place = m_queueSize++;
    // Only larger numbers move back, so equals keep their age: a 2 added to 0, 2, 4 gives 0, 2, 2,
    // 4.
    for (; place > 0 && m_queue[place - 1]->request->priority > priority; --place) {
        m_queue[place] = m_queue[place - 1];
    }
    m_queue[place] = &slot;
    m_wake.notify_one();
    return request.id;
}

void RequestManager::Retire(Slot& slot) {
    // It need not be the head any more: an urgent request may have been put in front of it.
    m_queueSize = std::remove(m_queue.begin(), m_queue.begin() + m_queueSize, &slot) - m_queue.begin();
    // The storage belongs to the pool, so only the destructor runs. The null marks the slot as
    // free.
    std::destroy_at(std::exchange(slot.request, nullptr));
}

void RequestManager::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return !m_bRunning || m_queueSize != 0; });
        if (!m_bRunning) {
            return;
        }
        // The head is taken afresh for every step, which lets an urgent request overtake a long read.
        Slot& head = *m_queue.front();
        lock.unlock();
        // The slot stays valid without the lock: slots never move, and Stop retires them only
        // after this thread has ended.
        const bool again = head.request->Execute();
        lock.lock();
        if (!again) {
            Retire(head);
        }
    }
}

}  // namespace QO::File
