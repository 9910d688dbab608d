#pragma once

#include <memory>
#include <mutex>

namespace Sys::Monitor {

/// The process's one T, which lives while anyone holds it and is built again after that.
template <class T, class... Arguments>
std::shared_ptr<T> GetSharedInstance(const Arguments&... arguments) {
    static std::mutex mutex;
    static std::weak_ptr<T> live;
    const std::lock_guard lock(mutex);
    std::shared_ptr<T> instance = live.lock();
    if (!instance) {
        instance = std::make_shared<T>(arguments...);
        live = instance;
    }
    return instance;
}

}  // namespace Sys::Monitor
