/*
 * Starts, joins and detaches an engine thread whose record is owned through m_pThread, which is
 * also the started flag.
 */
#include "APP/System/Thread/Thread.h"

#include <string_view>

namespace VXL {

bool Thread::Start(qoThreadClass priorityClass, qoThreadEntry entry, std::size_t stackSize, void* argument,
                   const char* name) {
    if (IsStarted()) {
        return false;
    }
    EngineObject<qoThread> thread = MakeEngineObject<qoThread>();
    if (!thread) {
        return false;
    }
    // Stored in the member before the start, so the engine gets a terminated name of at most 255
    // bytes.
    m_name = std::string_view(name != nullptr ? name : kDefaultName).substr(0, kMaxNameLength);
    if (!qoThreadStart(thread.get(), entry, argument, priorityClass, stackSize, nullptr, m_name.c_str())) {
        return false;
    }
    m_pThread = std::move(thread);
    return true;
}

bool Thread::Join() {
    if (!IsStarted()) {
        return false;
    }
    qoThreadRelease(m_pThread.get());
    m_pThread.reset();
    return true;
}

void Thread::Detach() {
    if (IsStarted()) {
        // Giving up ownership keeps the record allocated and makes a later Join, the destructor's
        // included, return at once.
        pthread_detach(*m_pThread.release()->handle);
    }
}

}  // namespace VXL
