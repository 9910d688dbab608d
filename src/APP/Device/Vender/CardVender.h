// The unit that sells new IC cards, on the I/O board's serial channel. Start a request, wait until the unit is no
// longer busy, then ask IsError. It resets itself after its creation.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>

#include "APP/Device/Wire/VenderWire.h"

namespace Sys::Device {

class CardVender {
public:
    enum Model {
        kTerminalModel = 1,  ///< Only ejects.
        kDriveModel = 2,     ///< Can also hold a card at the IC reader's channel 1.
    };

    static void Create(Model model);
    static void Finalize();
    static void Update();

    /// A disabled unit takes only Reset, and its errors are not logged. Answers the previous setting.
    static bool SetEnable(bool enable);
    static bool GetEnable();

    static bool IsBusy();
    static bool IsError();
    static boost::system::error_code GetErrorCode();  ///< An Error::VenderError.

    /// Of the last status reply, and 0 while busy: VenderWire::StatusBit and VenderWire::State.
    static std::uint8_t GetStatusBits();
    static char GetStatusChar();
    /// The last reset found a card on its way.
    static bool IsJamDetected();

    /// Each answers whether it was taken. In error only Reset is.
    static bool GetStatus();
    static bool Eject();    ///< From the stacker to the player.
    static bool Carry();    ///< From the stacker to the reader.
    static bool EjectRF();  ///< From the reader to the player.
    static bool Reset();

private:
    class impl;
};

}  // namespace Sys::Device
