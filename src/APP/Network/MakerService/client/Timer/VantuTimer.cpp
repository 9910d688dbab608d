#include "APP/Network/MakerService/client/Timer/VantuTimer.h"

#include <chrono>

#include "common/Clock.h"
#include "common/SignalsBlocked.h"

namespace {

using std::chrono::system_clock;

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

bool IsEarlier(const vantu_time& a, const vantu_time& b) {
    return a.seconds != b.seconds ? a.seconds < b.seconds : a.nanoseconds < b.nanoseconds;
}

std::int64_t ToNanoseconds(const vantu_time& time) {
    return time.seconds * kNanosecondsPerSecond + time.nanoseconds;
}

vantu_time FromUtc(system_clock::time_point time) {
    const std::int64_t nanoseconds = std::chrono::nanoseconds(time.time_since_epoch()).count();
    return {static_cast<std::int32_t>(nanoseconds / kNanosecondsPerSecond),
            static_cast<std::int32_t>(nanoseconds % kNanosecondsPerSecond)};
}

void Link(vantu_timer_entry& head, vantu_timer_entry& entry) {
    entry.previous = head.previous;
    entry.next = &head;
    head.previous->next = &entry;
    head.previous = &entry;
}

void Unlink(vantu_timer_entry& entry) {
    entry.previous->next = entry.next;
    entry.next->previous = entry.previous;
    entry.previous = &entry;
    entry.next = &entry;
}

/// Returns with mutex A held and the thread waiting. While the thread runs its callbacks, the caller is parked until
/// the next pass begins.
std::unique_lock<std::mutex> AwaitWaiting(vantu_timer& timer) {
    std::unique_lock lockA(timer.mutexA);
    while (timer.waiting == 0) {
        std::unique_lock lockB(timer.mutexB);
        lockA.unlock();
        ++timer.waiterCount;
        timer.conditionB.wait(lockB, [&timer] { return timer.waiterCount == 0; });
        lockB.unlock();
        lockA.lock();
    }
    return lockA;
}

/// With mutex A held: lets the caller sleep until the pass after the one that it has just started has begun.
void ParkUntilNextPass(vantu_timer& timer, std::unique_lock<std::mutex>& lockA) {
    std::unique_lock lockB(timer.mutexB);
    lockA.unlock();
    ++timer.waiterCount;
    timer.conditionB.wait(lockB, [&timer] { return timer.waiterCount == 0; });
}

vantu_time FindDeadline(const vantu_timer& timer) {
    vantu_time deadline{kVantuTimeNever, static_cast<std::int32_t>(kNanosecondsPerSecond - 1)};
    for (const vantu_timer_entry* entry = timer.head.next; entry != &timer.head; entry = entry->next) {
        if (IsEarlier(entry->due, deadline)) {
            deadline = entry->due;
        }
    }
    return deadline;
}

/// With mutex A held. False when the thread is to stop.
bool WaitForWork(vantu_timer& timer, std::unique_lock<std::mutex>& lockA, const vantu_time& deadline) {
    const auto isWoken = [&timer] { return timer.wakeCount != 0; };
    if (deadline.seconds == kVantuTimeNever) {
        timer.conditionA.wait(lockA, isWoken);
    } else {
        // The replaceable clock may run apart from the system's: wait for as long as it has still to go.
        const std::int64_t remaining = ToNanoseconds(deadline) - ToNanoseconds(vantu_timer_now(&timer));
        timer.conditionA.wait_until(lockA, system_clock::now() + std::chrono::nanoseconds(remaining), isWoken);
    }
    const bool isStopping = timer.stop != 0;
    timer.wakeCount = 0;
    timer.waiting = isStopping ? 1 : 0;
    return !isStopping;
}

void RunDueEntries(vantu_timer& timer) {
    const vantu_time now = vantu_timer_now(&timer);
    vantu_timer_entry* entry = timer.head.previous;
    while (entry != &timer.head) {
        vantu_timer_entry* const following = entry->previous;
        if (!IsEarlier(now, entry->due)) {
            entry->callback(entry, now);
        }
        entry = following;
    }
}

void RemoveAll(vantu_timer& timer) {
    while (timer.head.previous != &timer.head) {
        vantu_timer_entry* const entry = timer.head.previous;
        {
            const std::scoped_lock lockA(timer.mutexA);
            Unlink(*entry);
        }
        if (entry->removeHook) {
            entry->removeHook(entry);
        }
    }
}

void* RunTimer(void* argument) {
    vantu_timer& timer = *static_cast<vantu_timer*>(argument);
    for (;;) {
        const vantu_time deadline = FindDeadline(timer);
        std::unique_lock lockA(timer.mutexA);
        {
            const std::scoped_lock lockB(timer.mutexB);
            timer.waiterCount = 0;
            timer.conditionB.notify_all();
        }
        timer.waiting = 1;
        if (!WaitForWork(timer, lockA, deadline)) {
            break;
        }
        lockA.unlock();
        RunDueEntries(timer);
    }
    RemoveAll(timer);
    return nullptr;
}

}  // namespace

int vantu_timer_create(vantu_timer* timer, int priority, common::Clock* clock) {
    timer->head.previous = &timer->head;
    timer->head.next = &timer->head;
    timer->waiting = 0;
    timer->wakeCount = 0;
    timer->stop = 0;
    timer->waiterCount = 0;
    timer->clock = clock;

    // The stack is the thread library's own: the exchanges' TLS and name lookups need more than a few pages.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return -1;
    }
    sched_param scheduling{};
    scheduling.sched_priority = priority;
    bool isSet = pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED) == 0 &&
                 pthread_attr_setschedpolicy(&attributes, SCHED_OTHER) == 0 &&
                 pthread_attr_setschedparam(&attributes, &scheduling) == 0;
    if (isSet) {
        const common::SignalsBlocked signalsBlocked;
        isSet = pthread_create(&timer->thread, &attributes, RunTimer, timer) == 0;
    }
    pthread_attr_destroy(&attributes);
    timer->hasThread = isSet;
    return isSet ? 0 : -1;
}

void vantu_timer_add(vantu_timer* timer, vantu_timer_entry* entry) {
    if (entry->addHook) {
        entry->addHook(entry);
    }
    entry->owner = timer;
    const std::unique_lock lockA = AwaitWaiting(*timer);
    Link(timer->head, *entry);
}

void vantu_timer_remove(vantu_timer_entry* entry) {
    {
        const std::unique_lock lockA = AwaitWaiting(*entry->owner);
        Unlink(*entry);
    }
    if (entry->removeHook) {
        entry->removeHook(entry);
    }
}

void vantu_timer_set_due(vantu_timer_entry* entry, const vantu_time* due) {
    const std::unique_lock lockA = AwaitWaiting(*entry->owner);
    entry->due = due ? *due : vantu_time{};
}

void vantu_timer_wake(vantu_timer* timer) {
    const std::unique_lock lockA = AwaitWaiting(*timer);
    ++timer->wakeCount;
    timer->conditionA.notify_one();
}

void vantu_timer_run_now(vantu_timer_entry* entry) {
    vantu_timer& timer = *entry->owner;
    std::unique_lock lockA = AwaitWaiting(timer);
    ++timer.wakeCount;
    entry->due = vantu_time{};
    timer.conditionA.notify_one();
    ParkUntilNextPass(timer, lockA);
}

void vantu_timer_stop(vantu_timer* timer) {
    if (!timer->hasThread) {
        return;
    }
    {
        const std::unique_lock lockA = AwaitWaiting(*timer);
        timer->stop = 1;
        ++timer->wakeCount;
        timer->conditionA.notify_one();
    }
    pthread_join(timer->thread, nullptr);
    timer->hasThread = false;
}

vantu_time vantu_timer_now(const vantu_timer* timer) {
    return FromUtc(timer->clock ? timer->clock->Utc() : system_clock::now());
}
