/*
 * Builds events, mutexes and semaphores from the standard library's primitives. An event is a
 * value guarded by its mutex; blocking waits go through WaitFor, which counts the waiters so that
 * qoEventDestroy can hold out until the last has left. A semaphore is an event whose value is the
 * count, and a binary semaphore is one created with a ceiling of 1.
 */
#include "engine/Thread/Sync.h"

// Every notification is made with the mutex held: the thread that it wakes may destroy the object at once.

namespace {

/// False when the event was destroyed before the condition held.
template <class Condition>
bool WaitFor(qoEvent* event, std::unique_lock<std::mutex>& lock, Condition condition) {
    ++event->waiters;
    event->changed.wait(lock, [&] { return condition() || event->destroyed; });
    --event->waiters;
    // qoEventDestroy sleeps on the same condition variable, so a leaving waiter must wake it to
    // look at the count again.
    if (event->destroyed) {
        event->changed.notify_all();
    }
    // The wait may have ended through destruction alone, so the condition decides: qoEventTake
    // then subtracts nothing from a value that is too small.
    return condition();
}

}  // namespace

void qoEventCreate(qoEvent* event) {
    const std::scoped_lock lock(event->mutex);
    event->value = 0;
    event->destroyed = false;
}

void qoEventDestroy(qoEvent* event) {
    std::unique_lock lock(event->mutex);
    event->destroyed = true;
    event->changed.notify_all();
    // Waiting gives up the mutex, without which the waiters could not get out of WaitFor.
    event->changed.wait(lock, [&] { return event->waiters == 0; });
}

void qoEventSet(qoEvent* event, std::uint64_t value) {
    const std::scoped_lock lock(event->mutex);
    event->value = value;
    event->changed.notify_all();
}

void qoEventWait(qoEvent* event, std::uint64_t value) {
    std::unique_lock lock(event->mutex);
    WaitFor(event, lock, [&] { return event->value == value; });
}

bool qoEventTest(qoEvent* event, std::uint64_t value) {
    const std::scoped_lock lock(event->mutex);
    return event->value == value;
}

void qoEventAdd(qoEvent* event, std::uint64_t amount, std::uint64_t limit) {
    const std::scoped_lock lock(event->mutex);
    event->value += amount;
    if (limit != 0 && event->value > limit) {
        // With value 5, amount 4 and limit 8, the sum 9 is cut to 8.
        event->value = limit;
    }
    event->changed.notify_all();
}

void qoEventTake(qoEvent* event, std::uint64_t amount) {
    std::unique_lock lock(event->mutex);
    if (WaitFor(event, lock, [&] { return event->value >= amount; })) {
        event->value -= amount;
        // The lower value may be the very one that a qoEventWait is waiting for.
        event->changed.notify_all();
    }
}

bool qoMutexCreate(qoMutex*) {
    return true;
}

void qoMutexDestroy(qoMutex* mutex) {
    const std::scoped_lock lock(*mutex);
}

void qoMutexLock(qoMutex* mutex) {
    mutex->lock();
}

bool qoMutexTryLock(qoMutex* mutex) {
    return mutex->try_lock();
}

void qoMutexUnlock(qoMutex* mutex) {
    mutex->unlock();
}

bool qoSemaphoreCreate(qoSemaphore* semaphore, int initial, int ceiling) {
    semaphore->ceiling = ceiling;
    qoEventCreate(&semaphore->count);
    qoEventSet(&semaphore->count, initial);
    return true;
}

void qoSemaphoreDestroy(qoSemaphore* semaphore) {
    qoEventDestroy(&semaphore->count);
}

void qoSemaphoreWait(qoSemaphore* semaphore) {
    qoEventTake(&semaphore->count, 1);
}

bool qoSemaphoreTryWait(qoSemaphore* semaphore) {
    qoEvent& count = semaphore->count;
    const std::scoped_lock lock(count.mutex);
    if (count.value == 0) {
        return false;
    }
    --count.value;
    return true;
}

int qoSemaphorePost(qoSemaphore* semaphore) {
    qoEvent& count = semaphore->count;
    const std::scoped_lock lock(count.mutex);
    // With a ceiling of 1, the first post on an empty semaphore answers 0; a second one answers 1
    // and leaves the count at 1.
    if (const auto value = static_cast<int>(count.value); value >= semaphore->ceiling) {
        return value;
    }
    ++count.value;
    // One unit lets one qoSemaphoreWait through, so waking a single thread is enough.
    count.changed.notify_one();
    return 0;
}

std::int32_t qoSemaphorePostResult(std::int32_t, std::int64_t result, void* semaphore) {
    auto* waiter = static_cast<qoSemaphore*>(semaphore);
    // Stored before the post, whose mutex hands the result over to the thread that qoSemaphoreWait
    // releases.
    waiter->result = result;
    qoSemaphorePost(waiter);
    return 0;
}

bool qoBinarySemaphoreCreate(qoBinarySemaphore* semaphore) {
    return qoSemaphoreCreate(semaphore, 0, 1);
}

void qoBinarySemaphoreDestroy(qoBinarySemaphore* semaphore) {
    qoSemaphoreDestroy(semaphore);
}

void qoBinarySemaphoreWait(qoBinarySemaphore* semaphore) {
    qoSemaphoreWait(semaphore);
}

void qoBinarySemaphorePost(qoBinarySemaphore* semaphore) {
    qoSemaphorePost(semaphore);
}
