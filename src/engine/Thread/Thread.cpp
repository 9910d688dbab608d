/*
 * Starts, names, joins and probes pthreads, with the caller's qoThread holding the state of each.
 * qoThreadCreate fills in the object, launches RunThread on it and waits for the running event, by
 * which time the kernel id is there for the scheduling request. qoThreadJoin collects the result
 * and puts the object back into a state from which it can be started again.
 */
#include "engine/Thread/Thread.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "engine/Core/Print.h"
#include "engine/Thread/Scheduling.h"

namespace {

constexpr std::size_t kDefaultStackSize = 0x44000;
constexpr std::size_t kSmallestStackSize = 0x4000;
constexpr std::uint64_t kRunning = 1;

constexpr float kNoShare = -1.0f;
constexpr float kShareOfClass[] = {kNoShare, 0.01f, 0.25f, 0.5f, 0.75f, 1.0f, 0.13f, 0.37f, 0.62f, 0.87f};

float ShareOf(qoThreadClass priorityClass) {
    const auto index = static_cast<std::size_t>(priorityClass);
    const bool hasRange = sched_get_priority_min(SCHED_RR) >= 0 && sched_get_priority_max(SCHED_RR) >= 0;
    // A negative class turns into a huge index, so the one comparison refuses values on both sides
    // of the table.
    return hasRange && index < std::size(kShareOfClass) ? kShareOfClass[index] : kNoShare;
}

void* RunThread(void* object) {
    auto* thread = static_cast<qoThread*>(object);
    thread->kernelId = qoThreadGetId();
    // The id must be stored before the event is set, since qoThreadCreate reads it as soon as its
    // wait returns.
    qoEventSet(&thread->running, kRunning);
    thread->result = thread->entry(thread->argument);
    return nullptr;
}

int SetStack(pthread_attr_t* attributes, std::size_t size, void* stack) {
    if (stack != nullptr) {
        return pthread_attr_setstack(attributes, stack, size);
    }
    // Untouched pages cost nothing, and a driver's shader compiler needs far more than the engine's own code does.
    std::size_t systemSize = 0;
    pthread_attr_getstacksize(attributes, &systemSize);
    return pthread_attr_setstacksize(attributes, std::max(size, systemSize));
}

/// The kernel keeps 15 characters of a thread's name: the last part of a qualified name, so that tools that list a
/// process's threads (and the benches, which sum the draw threads' CPU time) tell the threads apart.
void NameForKernel(pthread_t handle, const char* name) {
    std::string_view shown(name);
    if (const std::size_t colons = shown.rfind("::"); colons != std::string_view::npos) {
        // The 2 skips the colons themselves: "game::draw::Worker" becomes "Worker".
        shown.remove_prefix(colons + 2);
    }
    constexpr std::size_t kKernelNameLength = 15;
    // The copy supplies the terminator that a cut view lacks. A longer name would be refused by
    // the call below, not shortened.
    const std::string kernelName(shown.substr(0, kKernelNameLength));
    pthread_setname_np(handle, kernelName.c_str());
}

/// Answers an errno.
int Launch(qoThread* thread, void* stack) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t handle{};
    int error = SetStack(&attributes, thread->stackSize, stack);
    if (error == 0) {
        error = pthread_create(&handle, &attributes, RunThread, thread);
    }
    pthread_attr_destroy(&attributes);
    if (error == 0) {
        // Set on success only, because qoThreadJoin takes a handle to mean that there is a thread
        // to join.
        thread->handle = handle;
    }
    return error;
}

}  // namespace

bool qoThreadCreate(qoThread* thread, qoThreadEntry entry, void* argument, qoThreadClass priorityClass,
                    std::size_t stackSize, void* stack, const char* name) {
    if (name == nullptr) {
        name = "default_t";
    }
    thread->share = ShareOf(priorityClass);
    // A size of 0 gives 0x44000, 0x1000 is raised to 0x4000, and 0x8000 stays as it is.
    thread->stackSize = stackSize == 0 ? kDefaultStackSize : std::max(stackSize, kSmallestStackSize);
    thread->entry = entry;
    thread->argument = argument;

    if (const int error = Launch(thread, stack); error != 0) {
        qoLog(qoLogLevel::Error, "qoThreadCreate() : cannot start %s: %s\n", name, std::strerror(error));
        return false;
    }
    NameForKernel(*thread->handle, name);
    // This relies on the event not being left at 1 by an earlier run; qoThreadJoin and
    // qoThreadStart both put it back to 0.
    qoEventWait(&thread->running, kRunning);
    // The request's answer is dropped: the thread counts as created even when no daemon is there
    // to raise its priority.
    if (thread->share != kNoShare) {
        qoThreadSetPriorityWeight(thread->kernelId, SCHED_RR, thread->share, name);
    }
    return true;
}

bool qoThreadStart(qoThread* thread, qoThreadEntry entry, void* argument, qoThreadClass priorityClass,
                   std::size_t stackSize, void* stack, const char* name) {
    // The old handle is forgotten without a join, so a thread started earlier on this object has
    // to be joined first.
    thread->handle.reset();
    qoEventCreate(&thread->running);
    return qoThreadCreate(thread, entry, argument, priorityClass, stackSize, stack, name);
}

int qoThreadJoin(qoThread* thread) {
    if (thread->handle) {
        pthread_join(*thread->handle, nullptr);
        // With the handle gone, a second join skips this block and returns the stored result
        // again.
        thread->handle.reset();
        thread->kernelId = 0;  // The kernel may give it to another thread.
        qoEventSet(&thread->running, 0);
    }
    return thread->result;
}

void qoThreadRelease(qoThread* thread) {
    // Joining first ensures that RunThread has finished with the event before it is destroyed.
    qoThreadJoin(thread);
    qoEventDestroy(&thread->running);
}

bool qoThreadIsAlive(const qoThread* thread) {
    // Id 0 would make the kernel answer for the calling thread, so it is ruled out first. For an
    // id that no thread has, the call fails.
    return thread->kernelId > 0 && sched_getscheduler(thread->kernelId) >= 0;
}

bool qoThreadSetPriority(qoThreadClass priorityClass, const char* name) {
    const float share = ShareOf(priorityClass);
    return share != kNoShare &&
           qoThreadSetSelfPriorityWeight(SCHED_RR, share, name != nullptr ? name : "default_m") == 0;
}

void qoThreadYield() {
    sched_yield();
}

int qoSleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return 0;
}

int qoSleepMicro(std::uint64_t microseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    return 0;
}
