// The line parameters of a serial device, as the device scripts give them.
#pragma once

namespace Sys::Device {

enum class Baud { k9600, k19200, k38400, k115200, Unsupported };
enum class Parity { None, Odd, Even, Unsupported };

struct SerialParam {
    static constexpr int kUnsupportedPort = 5;

    int port = 0;  ///< 0 to 4.
    Baud baud = Baud::k9600;
    int charSize = 8;  ///< Bits.
    int stopBits = 0;  ///< One, unless this is 2.
    Parity parity = Parity::None;
    bool hardflow = false;  ///< RTS and CTS.

    bool operator==(const SerialParam&) const = default;
};

/// In baud, by code.
inline constexpr int kBaudRates[] = {9600, 19200, 38400, 115200};

/// Baud::Unsupported for a rate that has no code.
constexpr Baud ToBaud(int rate) {
    int code = 0;
    while (static_cast<Baud>(code) != Baud::Unsupported && kBaudRates[code] != rate) {
        ++code;
    }
    return static_cast<Baud>(code);
}

}  // namespace Sys::Device
