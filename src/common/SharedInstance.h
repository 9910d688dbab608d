#pragma once

#include <memory>
#include <mutex>

namespace common {

/// The process's one T, which lives for as long as somebody holds it; the next call then makes a new one. Any thread.
template <typename T>
std::shared_ptr<T> SharedInstance() {
    static std::mutex mutex;
    static std::weak_ptr<T> current;

    const std::scoped_lock lock(mutex);
    std::shared_ptr<T> instance = current.lock();
    if (!instance) {
        instance = std::make_shared<T>();
        current = instance;
    }
    return instance;
}

}  // namespace common
