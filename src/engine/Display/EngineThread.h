// What the engine's own threads have in common. It cannot work without any of them, so a failure ends the process.
#pragma once

#include "engine/Core/Print.h"
#include "engine/Display/GLContext.h"
#include "engine/Thread/Thread.h"

namespace QO::System {

/// Starts a thread that runs a member function of `owner`.
template <auto kBody, class Owner>
void StartEngineThread(qoThread& thread, Owner& owner, qoThreadClass priorityClass, const char* name) {
    const qoThreadEntry entry = [](void* argument) {
        (static_cast<Owner*>(argument)->*kBody)();
        return 0;
    };
    if (!qoThreadStart(&thread, entry, &owner, priorityClass, 0, nullptr, name)) {
        qoFatal("qoInit: cannot start the thread %s\n", name);
    }
}

/// A shared GL context for as long as a thread's body runs.
class ThreadContext {
public:
    ThreadContext() : m_pContext(qoGLContextCreateShared()) {
        if (m_pContext == nullptr) {
            qoFatal("qoInit: cannot create a shared OpenGL context\n");
        }
    }
    ~ThreadContext() { qoGLContextDestroy(m_pContext); }

    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

private:
    qoGLContext* m_pContext;
};

}  // namespace QO::System
