#include "engine/Display/DriverLock.h"

#include <atomic>
#include <cstdint>

#include "platform/Gl/Gl.h"

namespace QO::System::DriverLock {
namespace {

/// A ticket lock: each taker draws the next number and goes in when it is served, so that a holder that gives the lock
/// back and at once asks again comes after whoever was already waiting.
std::atomic<std::uint32_t> g_uiNextTicket = 0;
std::atomic<std::uint32_t> g_uiServing = 0;

/// The Holds open on this thread.
thread_local int t_niDepth = 0;

void Acquire() {
    const std::uint32_t ticket = g_uiNextTicket.fetch_add(1, std::memory_order_relaxed);
    for (std::uint32_t serving = g_uiServing.load(std::memory_order_acquire); serving != ticket;
         serving = g_uiServing.load(std::memory_order_acquire)) {
        g_uiServing.wait(serving, std::memory_order_relaxed);
    }
}

/// With a flush, this thread's queued work is sent on first, so that nothing of it is left to start a scene outside
/// the lock.
void Drop(Meanwhile meanwhile) {
    if (meanwhile == Meanwhile::CallsGl) {
        glFlush();
    }
    g_uiServing.fetch_add(1, std::memory_order_release);
    g_uiServing.notify_all();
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

Release::Release(Meanwhile meanwhile) : m_niDepth(t_niDepth) {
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
    if (t_niDepth != 0 && IsAwaited()) {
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
