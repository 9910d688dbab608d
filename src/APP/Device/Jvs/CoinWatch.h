// Finds the three coin errors in the I/O board's images.
#pragma once

#include "APP/Device/Frame/FrameTimer.h"
#include "APP/Device/Jvs/JvioNodeImage.h"

namespace Sys::Device {

class CoinWatch {
public:
    void Update(const JvioNodeImage& image);  ///< Once a frame.

    bool IsJammed() const { return m_bJammed; }
    bool IsServiceStuck() const { return m_bServiceStuck; }
    bool IsCounterDisconnected() const { return m_bCounterDisconnected; }

private:
    FrameTimer m_jamTimer;
    FrameTimer m_serviceTimer;
    bool m_bJammed = false;
    bool m_bServiceStuck = false;
    bool m_bCounterDisconnected = false;
};

}  // namespace Sys::Device
