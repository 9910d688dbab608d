// The devices' time-outs, which count the main loop's frames.
#pragma once

#include "APP/System/Frame/FrameCounter.h"

namespace Sys::Device {

/// Runs from its construction on.
class FrameTimer {
public:
    void Restart() { m_uiStart = Utility::GetFrameCount(); }
    bool HasReached(double seconds) const { return Utility::GetSecondsSince(m_uiStart) >= seconds; }

private:
    std::uint32_t m_uiStart = Utility::GetFrameCount();
};

}  // namespace Sys::Device
