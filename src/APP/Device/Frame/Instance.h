// Where a device's one instance is kept. Main thread only.
#pragma once

#include <memory>

namespace Sys::Device {

/// Empty until the device is created. The pointer itself outlives every static object, so that a device may be asked,
/// or finalised, from any destructor.
template <class Device>
std::shared_ptr<Device>& Instance() {
    static auto* const instance = new std::shared_ptr<Device>;
    return *instance;
}

/// Creates the device unless it exists.
template <class Device, class... Arguments>
const std::shared_ptr<Device>& EnsureInstance(Arguments&&... arguments) {
    std::shared_ptr<Device>& instance = Instance<Device>();
    if (!instance) {
        instance = std::make_shared<Device>(std::forward<Arguments>(arguments)...);
    }
    return instance;
}

}  // namespace Sys::Device
