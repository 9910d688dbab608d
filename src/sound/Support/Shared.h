// A value that one thread writes and another reads, without a lock.
#pragma once

#include <atomic>

namespace QO::Sound2 {

/// Writes release and reads acquire, so whatever was written before a flag is seen after it. The mixing thread must
/// never wait for the game, which is why the controls of channels and buses are these and not a mutex.
template <typename T>
class Shared {
public:
    Shared(T value = {}) : m_value(value) {}
    Shared(const Shared& other) : m_value(other) {}

    Shared& operator=(const Shared& other) { return *this = static_cast<T>(other); }
    Shared& operator=(T value) {
        m_value.store(value, std::memory_order_release);
        return *this;
    }
    operator T() const { return m_value.load(std::memory_order_acquire); }

    /// Not one atomic step: for values with a single writer.
    void operator+=(T amount) { *this = *this + amount; }

private:
    static_assert(std::atomic<T>::is_always_lock_free);
    std::atomic<T> m_value;
};

}  // namespace QO::Sound2
