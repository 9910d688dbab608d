#include "engine/Display/DriverLock.h"

#include <atomic>
#include <cstdint>

#include "engine/Display/DriverScenes.h"
#include "platform/Gl/Gl.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace QO::System::DriverLock {
namespace {

/// A ticket lock: each taker draws the next number and goes in when it is served, so that a holder that gives the lock
/// back and at once asks again comes after whoever was already waiting.
std::atomic<std::uint32_t> g_uiNextTicket = 0;
std::atomic<std::uint32_t> g_uiServing = 0;

/// The Holds open on this thread.
thread_local int t_niDepth = 0;

/// The Keeps open on this thread.
thread_local int t_niKept = 0;

// The thread sanitizer is told of the lock, so that it reports an order of taking it and other mutexes that two threads
// could deadlock on.
#if defined(__SANITIZE_THREAD__)
void NoteLocking() {
    __tsan_mutex_pre_lock(&g_uiServing, __tsan_mutex_linker_init);
}
void NoteLocked() {
    __tsan_mutex_post_lock(&g_uiServing, __tsan_mutex_linker_init, 0);
}
void NoteUnlocking() {
    __tsan_mutex_pre_unlock(&g_uiServing, 0);
}
void NoteUnlocked() {
    __tsan_mutex_post_unlock(&g_uiServing, 0);
}
#else
void NoteLocking() {}
void NoteLocked() {}
void NoteUnlocking() {}
void NoteUnlocked() {}
#endif

void Acquire() {
    NoteLocking();
    const std::uint32_t ticket = g_uiNextTicket.fetch_add(1, std::memory_order_relaxed);
    for (std::uint32_t serving = g_uiServing.load(std::memory_order_acquire); serving != ticket;
         serving = g_uiServing.load(std::memory_order_acquire)) {
        g_uiServing.wait(serving, std::memory_order_relaxed);
    }
    NoteLocked();
}

/// With a flush, this thread's queued work is sent on first, so that nothing of it is left to start a scene outside
/// the lock; the scene that it ends is counted while the lock is still held.
void Drop(Meanwhile meanwhile) {
    if (meanwhile == Meanwhile::CallsGl) {
        glFlush();
        DriverScenes::NoteSceneEnd(DriverScenes::SceneEnd::kLockGivenBack, DriverScenes::Waits::kHoldingLock);
    }
    NoteUnlocking();
    g_uiServing.fetch_add(1, std::memory_order_release);
    g_uiServing.notify_all();
    NoteUnlocked();
}

}  // namespace

Hold::Hold() {
    if (t_niDepth++ == 0) {
        Acquire();
    }
}

Hold::~Hold() {
    if (--t_niDepth == 0) {
        Drop(Meanwhile::CallsGl);
    }
}

Keep::Keep() {
    ++t_niKept;
}

Keep::~Keep() {
    --t_niKept;
}

Release::Release(Meanwhile meanwhile) : m_niDepth(t_niKept == 0 ? t_niDepth : 0) {
    if (m_niDepth != 0) {
        t_niDepth = 0;
        Drop(meanwhile);
    }
}

Release::~Release() {
    if (m_niDepth != 0) {
        Acquire();
        t_niDepth = m_niDepth;
    }
}

void Yield() {
    if (t_niDepth != 0 && t_niKept == 0 && IsAwaited()) {
        Drop(Meanwhile::MakesNoGlCall);
        Acquire();
    }
}

bool IsHeld() {
    return t_niDepth != 0;
}

bool IsAwaited() {
    // The holder has drawn the ticket being served; any other drawn ticket is a waiter's.
    return g_uiNextTicket.load(std::memory_order_relaxed) - g_uiServing.load(std::memory_order_relaxed) > 1;
}

}  // namespace QO::System::DriverLock
