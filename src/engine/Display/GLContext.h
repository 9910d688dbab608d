// GL contexts for the threads that load or draw. Each shares its objects with the display's main context.
#pragma once

#include <cstdint>

#include "platform/Gl/Gl.h"

struct qoGLContext;

/// A new context, current on the calling thread, or null. An indirect one starts with the main context's state.
qoGLContext* qoGLContextCreate(bool direct);
qoGLContext* qoGLContextCreateShared();

/// On the thread that created it; null does nothing.
void qoGLContextDestroy(qoGLContext* context);

/// Returns once the GL work of the calling thread's context is complete, so that other contexts see its results.
void qoGLWait();

/// Returns once GL has drawn what every context has queued so far, with the driver lock given back meanwhile where the
/// calling thread holds it: for a sender before a call that this driver would make wait for the same inside the lock.
void qoGLWaitForQueue();

/// Returns once `fence` is signalled, with the driver lock given back meanwhile where the calling thread holds it.
void qoGLWaitForFence(GLsync fence);

/// Between the pieces of a large upload: waits for GL, then leaves the machine to the draw thread for that many
/// microseconds (0: one yield).
void qoGLWaitAndPause(std::uint32_t microseconds);
