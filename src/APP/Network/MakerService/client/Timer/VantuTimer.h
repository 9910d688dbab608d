// The client library's one thread for timed work: a list of entries, each called when its due time has come. Other
// threads never run an exchange themselves; they add, remove, re-time or trigger entries, and only while the thread
// waits for its next due time.
//
//     vantu_timer timer;                       vantu_timer_entry entry;
//     vantu_timer_create(&timer, 0);           entry.callback = Cycle; entry.user = handle;
//     vantu_timer_add(&timer, &entry);  vantu_timer_wake(&timer);   ...   vantu_timer_stop(&timer);
//
// A callback must not call these functions on its own timer: they wait for a wait that cannot come while it runs. It
// re-times its own entry by writing `due` before it returns.
#pragma once

#include <pthread.h>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace common {
class Clock;
}

struct vantu_timer;

/// Seconds and nanoseconds of the wall clock's epoch.
struct vantu_time {
    std::int32_t seconds = 0;
    std::int32_t nanoseconds = 0;  ///< 0 to 999999999.
};

/// Seconds that mean never.
inline constexpr std::int32_t kVantuTimeNever = 2147483647;

/// Owned by the caller, and never by the timer.
struct vantu_timer_entry {
    vantu_timer_entry() = default;
    vantu_timer_entry(const vantu_timer_entry&) = delete;
    vantu_timer_entry& operator=(const vantu_timer_entry&) = delete;

    vantu_timer_entry* previous = this;  ///< An entry outside a list links to itself.
    vantu_timer_entry* next = this;
    vantu_timer* owner = nullptr;
    vantu_time due{kVantuTimeNever, 0};
    void (*addHook)(vantu_timer_entry* entry) = nullptr;     ///< Before it is linked; may be empty.
    void (*removeHook)(vantu_timer_entry* entry) = nullptr;  ///< After it is unlinked; may be empty.
    int (*callback)(vantu_timer_entry* entry, const vantu_time& now) = nullptr;
    void* user = nullptr;
};

struct vantu_timer {
    vantu_timer() = default;
    vantu_timer(const vantu_timer&) = delete;
    vantu_timer& operator=(const vantu_timer&) = delete;

    vantu_timer_entry head;        ///< Of a circular list: new entries go before it, and the thread walks back from it.
    std::int32_t waiting = 0;      ///< 1 while the thread waits: the only time that the list may change.
    std::int32_t wakeCount = 0;    ///< Wake requests since the thread last woke.
    std::int32_t stop = 0;         ///< Set once, by vantu_timer_stop.
    std::int32_t waiterCount = 0;  ///< Callers parked until the next pass.
    pthread_t thread{};
    bool hasThread = false;
    std::mutex mutexA;  ///< Guards the flags, and the list outside the thread's passes.
    std::condition_variable conditionA;
    std::mutex mutexB;
    std::condition_variable conditionB;  ///< A new pass has begun.
    common::Clock* clock = nullptr;      ///< The wall clock; null for the system's.
};

/// Starts the thread with the given scheduling priority (0 with the default policy). 0, or -1 when the thread cannot be
/// started. `clock` replaces the system's wall clock, for tests.
int vantu_timer_create(vantu_timer* timer, int priority, common::Clock* clock = nullptr);
/// At the end of the list, which the thread walks first. Does not wake it.
void vantu_timer_add(vantu_timer* timer, vantu_timer_entry* entry);
void vantu_timer_remove(vantu_timer_entry* entry);
/// Without a time the entry is due at once. Does not wake the thread.
void vantu_timer_set_due(vantu_timer_entry* entry, const vantu_time* due);
/// The thread then looks again for the earliest due time.
void vantu_timer_wake(vantu_timer* timer);
/// Makes the entry due at once and returns when the pass that runs it has ended.
void vantu_timer_run_now(vantu_timer_entry* entry);
/// Ends the thread; every entry still in the list is removed, the newest first. The timer is done with afterwards.
void vantu_timer_stop(vantu_timer* timer);

/// The wall clock of that timer.
vantu_time vantu_timer_now(const vantu_timer* timer);
