// The serial port of a device, as the device settings describe it. No call blocks. One thread at a time.
#pragma once

#include <utility>

#include "APP/Device/Serial/Terminal.h"

namespace Sys::Device {

class clSerialQ9 {
public:
    clSerialQ9(const SerialParam& param, std::string path) : m_param(param), m_path(std::move(path)) {}

    /// True at once when it is open. It refuses an unsupported port, and rates above 38400 baud.
    bool Open() {
        if (m_param.port >= SerialParam::kUnsupportedPort || m_param.baud > Baud::k38400) {
            return false;
        }
        return IsOpen() || m_terminal.Open(m_path, m_param) == Terminal::OpenResult::Opened;
    }
    bool Close() { return m_terminal.Close(); }
    bool IsOpen() const { return m_terminal.IsOpen(); }

    /// See Terminal.
    int Write(common::ByteSpan bytes) { return m_terminal.Write(bytes); }
    int Read(std::span<std::uint8_t> buffer) { return m_terminal.Read(buffer); }
    int GetLastError() const { return m_terminal.GetLastError(); }

private:
    SerialParam m_param;
    std::string m_path;
    Terminal m_terminal;
};

}  // namespace Sys::Device
