// Named threads with a priority class, and sleeping.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/Thread/Sync.h"

/// A thread's share of the real-time priority range, which the scheduling daemon grants if there is one.
enum class qoThreadClass : int {
    None = 0,         ///< No request: the system's default scheduling.
    Lowest = 1,       ///< 0.01: load requests.
    Low = 2,          ///< 0.25: the file service's worker.
    Normal = 3,       ///< 0.50: the main and geometry threads.
    High = 4,         ///< 0.75: the draw and file request threads.
    Highest = 5,      ///< 1.00: flip and vertical sync.
    AboveLowest = 6,  ///< 0.13
    AboveLow = 7,     ///< 0.37
    AboveNormal = 8,  ///< 0.62
    AboveHigh = 9,    ///< 0.87
};

using qoThreadEntry = int (*)(void* argument);

/// Owned by the caller, who must join the thread before dropping the object.
struct qoThread {
    qoEvent running;  ///< 0 before the thread runs, then 1.
    std::optional<pthread_t> handle;
    int kernelId = 0;
    std::size_t stackSize = 0;  ///< Bytes that the thread can count on.
    float share = -1.0f;        ///< Of the priority range; negative when no priority was requested.
    qoThreadEntry entry = nullptr;
    void* argument = nullptr;
    int result = 0;
};

/// Starts the thread and returns once it runs; false, after an error line, when the system refuses it.
/// The stack size (0 selects 0x44000) is a minimum: unless the caller brings the stack, the system provides one that
/// is also large enough for graphics drivers. The daemon is told the first 16 characters of the name.
bool qoThreadCreate(qoThread* thread, qoThreadEntry entry, void* argument, qoThreadClass priorityClass,
                    std::size_t stackSize = 0, void* stack = nullptr, const char* name = nullptr);
/// qoThreadCreate for an object that may have been used before: resets it first.
bool qoThreadStart(qoThread* thread, qoThreadEntry entry, void* argument, qoThreadClass priorityClass,
                   std::size_t stackSize = 0, void* stack = nullptr, const char* name = nullptr);
/// Waits for the thread's end, if it was started, and returns its entry function's result.
int qoThreadJoin(qoThread* thread);
/// Joins the thread and destroys its event.
void qoThreadRelease(qoThread* thread);
bool qoThreadIsAlive(const qoThread* thread);

/// Asks for the calling thread's priority; false when no request reached the daemon.
bool qoThreadSetPriority(qoThreadClass priorityClass, const char* name = nullptr);

void qoThreadYield();
/// Both sleep for the whole time, even when a signal arrives, and answer 0.
int qoSleep(std::uint32_t milliseconds);
int qoSleepMicro(std::uint64_t microseconds);
