// The sound library's own thread, mutex and condition.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <mutex>

#include "sound/Support/Shared.h"

class CqoSound2Mutex : public std::mutex {};

/// A condition that is always used with one mutex.
class CqoSound2Cond {
public:
    explicit CqoSound2Cond(CqoSound2Mutex& mutex) : m_mutex(mutex) {}

    /// The caller holds the mutex.
    template <typename Predicate>
    void WaitUntil(Predicate holds) {
        std::unique_lock<std::mutex> held(m_mutex, std::adopt_lock);
        m_condition.wait(held, holds);
        held.release();
    }
    void Signal() { m_condition.notify_all(); }

private:
    CqoSound2Mutex& m_mutex;
    std::condition_variable m_condition;
};

/// A thread under the scheduling daemon's round-robin policy. It can be started again once it has ended.
class CqoSound2Thread {
public:
    explicit CqoSound2Thread(size_t minimumStackSize);
    virtual ~CqoSound2Thread() = default;

    int Start();  ///< 0 or -1, like Detach and Join.
    int Detach();
    int Join();
    void SetPriority(int priority);
    bool IsAlive() const;
    void RequestStop() { m_bStop = true; }
    bool IsStopRequested() const { return m_bStop; }

    friend void qoSound2ThreadSetName(CqoSound2Thread& thread, const char* name);

protected:
    virtual void Run() = 0;

private:
    static void* Enter(void* self);

    pthread_t m_thread = {};
    QO::Sound2::Shared<int> m_niKernelId = 0;  ///< 0 until the thread has stored it.
    int m_niPriority = 0;
    size_t m_minimumStackSize;
    char m_name[32] = {};
    QO::Sound2::Shared<bool> m_bStop = false;
};
