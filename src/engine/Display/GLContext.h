// GL contexts for the threads that load or draw. Each shares its objects with the display's main context.
#pragma once

#include <cstdint>

struct qoGLContext;

/// A new context, current on the calling thread, or null. An indirect one starts with the main context's state.
qoGLContext* qoGLContextCreate(bool direct);
qoGLContext* qoGLContextCreateShared();

/// On the thread that created it; null does nothing.
void qoGLContextDestroy(qoGLContext* context);

/// Returns once the GL work of the calling thread's context is complete, so that other contexts see its results.
void qoGLWait();

/// Between the pieces of a large upload: waits for GL, then leaves the machine to the draw thread for that many
/// microseconds (0: one yield).
void qoGLWaitAndPause(std::uint32_t microseconds);
