#pragma once

#include <memory>
#include <mutex>

namespace common {

/// The process's one T, which lives for as long as somebody holds it; the next call then makes a new one. Any thread.
template <typename T, typename... Arguments>
std::shared_ptr<T> SharedInstance(const Arguments&... arguments) {
    static std::mutex mutex;
    static std::weak_ptr<T> current;

    const std::scoped_lock lock(mutex);
    std::shared_ptr<T> instance = current.lock();
    if (!instance) {
        instance = std::make_shared<T>(arguments...);
        current = instance;
    }
    return instance;
}

}  // namespace common
