// What engine threads wait on: events, recursive mutexes and bounded semaphores.
//
// A Destroy call releases whoever is waiting and returns once they have all left, so the object's memory may be freed
// straight after it. The matching Create call makes the object usable again.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

/// A 64-bit value that threads can wait on. Usable as constructed, with the value 0.
struct qoEvent {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t value = 0;
    int waiters = 0;
    bool destroyed = false;
};

/// Sets the value to 0.
void qoEventCreate(qoEvent* event);
void qoEventDestroy(qoEvent* event);
void qoEventSet(qoEvent* event, std::uint64_t value);
/// Returns once the event has this value.
void qoEventWait(qoEvent* event, std::uint64_t value);
bool qoEventTest(qoEvent* event, std::uint64_t value);
/// Adds the amount, but not beyond the limit; a limit of 0 means none.
void qoEventAdd(qoEvent* event, std::uint64_t amount, std::uint64_t limit);
/// Waits until the value has reached the amount, then subtracts it.
void qoEventTake(qoEvent* event, std::uint64_t amount);

/// A recursive mutex. Usable as constructed, and with std::scoped_lock.
struct qoMutex : std::recursive_mutex {};

/// The constructor has done the work; this answers true.
bool qoMutexCreate(qoMutex* mutex);
/// Waits until no other thread holds the mutex.
void qoMutexDestroy(qoMutex* mutex);
void qoMutexLock(qoMutex* mutex);
bool qoMutexTryLock(qoMutex* mutex);
void qoMutexUnlock(qoMutex* mutex);

/// A counting semaphore with a ceiling. As constructed it holds 0 and its ceiling is 1.
struct qoSemaphore {
    qoEvent count;
    int ceiling = 1;
    std::int64_t result = 0;  ///< What qoSemaphorePostResult left for the waiter.
};

bool qoSemaphoreCreate(qoSemaphore* semaphore, int initial, int ceiling);
void qoSemaphoreDestroy(qoSemaphore* semaphore);
void qoSemaphoreWait(qoSemaphore* semaphore);
bool qoSemaphoreTryWait(qoSemaphore* semaphore);
/// Answers 0 after posting. At the ceiling it posts nothing and answers the count.
int qoSemaphorePost(qoSemaphore* semaphore);
/// A file completion whose user pointer is a qoSemaphore: stores the result there, posts, and answers 0.
std::int32_t qoSemaphorePostResult(std::int32_t requestId, std::int64_t result, void* semaphore);

/// A semaphore that holds 0 or 1.
struct qoBinarySemaphore : qoSemaphore {};

bool qoBinarySemaphoreCreate(qoBinarySemaphore* semaphore);
void qoBinarySemaphoreDestroy(qoBinarySemaphore* semaphore);
void qoBinarySemaphoreWait(qoBinarySemaphore* semaphore);
void qoBinarySemaphorePost(qoBinarySemaphore* semaphore);
