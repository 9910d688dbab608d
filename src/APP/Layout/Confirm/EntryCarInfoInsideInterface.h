// What a page of the car information sees of its owner: the confirmation data, the input, the script, the network
// utility and the movie of the page that is shown. The drive cabinet's car information screen is such an owner, and
// so is the terminal's data check. Main thread only.
#pragma once

#include <memory>

class ConfirmCarInfo;
class FlashCommonInOut;
class LayoutScript;

namespace Sys::Device {
class GameInput;
}

namespace Mode {

class MenuNetUtil;

class EntryCarInfoInsideInterface {
public:
    virtual ~EntryCarInfoInsideInterface() = default;

    virtual ConfirmCarInfo* GetConfirmCarInfo() const = 0;
    virtual std::shared_ptr<Sys::Device::GameInput> GetGameInput() const = 0;
    virtual LayoutScript* GetScript() const = 0;
    virtual MenuNetUtil* GetNetUtil() const = 0;
    /// The movie of the page that is shown, or null.
    virtual FlashCommonInOut* GetLayout() const = 0;
};

}  // namespace Mode
