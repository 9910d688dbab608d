/*
 * Runs a derived class's Run on a pthread. Start waits until the new thread has published its
 * kernel id, because priority and IsAlive work through that id and not the pthread handle. A
 * started thread is then ended with either Join or Detach, not both.
 */
#include "sound/Support/Thread.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "common/Text.h"
#include "engine/Thread/Scheduling.h"

CqoSound2Thread::CqoSound2Thread(size_t minimumStackSize) : m_minimumStackSize(minimumStackSize) {
    std::snprintf(m_name, sizeof(m_name), "CqoSound2Thread:%p", static_cast<void*>(this));
}

void qoSound2ThreadSetName(CqoSound2Thread& thread, const char* name) {
    common::CopyUtf8(thread.m_name, name);
}

int CqoSound2Thread::Start() {
    m_bStop = false;
    // Cleared so that the wait below can't be satisfied by the id of an earlier run.
    m_niKernelId = 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    size_t defaultSize = 0;
    pthread_attr_getstacksize(&attributes, &defaultSize);
    // Only ever raises the default size. A failure is printed and the thread starts with the size
    // it would have had.
    if (const int error = pthread_attr_setstacksize(&attributes, std::max(defaultSize, m_minimumStackSize))) {
        std::printf("qoSound2: pthread_attr_setstacksize failed (%d)\n", error);
    }
    const int error = pthread_create(&m_thread, &attributes, Enter, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        std::printf("qoSound2: stream thread create failed (%d)\n", error);
        return -1;
    }

    while (m_niKernelId == 0) {
        std::this_thread::yield();
    }
    SetPriority(m_niPriority);
    return 0;
}

void* CqoSound2Thread::Enter(void* self) {
    auto* thread = static_cast<CqoSound2Thread*>(self);
    thread->m_niKernelId = qoThreadGetId();
    thread->Run();
    return nullptr;
}

int CqoSound2Thread::Detach() {
    return pthread_detach(m_thread) == 0 ? 0 : -1;
}

int CqoSound2Thread::Join() {
    const int error = pthread_join(m_thread, nullptr);
    m_bStop = false;
    return error == 0 ? 0 : -1;
}

void CqoSound2Thread::SetPriority(int priority) {
    // Kept even when no thread is alive, so that Start can apply it later.
    m_niPriority = priority;
    if (IsAlive()) {
        qoThreadSetPriority(m_niKernelId, SCHED_RR, priority, m_name);
    }
}

bool CqoSound2Thread::IsAlive() const {
    // Signal 0 delivers nothing and only asks whether the thread exists.
    return m_niKernelId != 0 && tgkill(getpid(), m_niKernelId, 0) == 0;
}
