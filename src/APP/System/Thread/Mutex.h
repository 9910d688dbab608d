// A mutex with an explicit life cycle.
#pragma once

#include <mutex>

namespace VXL {

/// Excludes only between create() and remove(): outside them, locking reports the misuse and does nothing.
/// Neither call may race with the mutex's use. Not recursive.
class Mutex {
public:
    Mutex() = default;
    ~Mutex();

    bool create();
    bool remove();

    void dolock();  ///< Throws std::system_error when the lock fails.
    void unlock();

private:
    bool m_bCreated = false;
    std::mutex m_mutex;
};

/// Holds a Mutex for the length of a scope.
class ScopedLock {
public:
    [[nodiscard]] explicit ScopedLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.dolock(); }
    ~ScopedLock() { m_mutex.unlock(); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& m_mutex;
};

}  // namespace VXL
