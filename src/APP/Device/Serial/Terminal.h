// A termios line in raw mode that never blocks. One thread at a time.
#pragma once

#include <string>

#include "APP/Device/Serial/SerialParam.h"
#include "common/ByteReader.h"

namespace Sys::Device {

class Terminal {
public:
    enum class OpenResult { Opened = 1, NoDevice = -1, CannotGetAttributes = -2, CannotSetAttributes = -3 };

    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() { Close(); }

    /// Closes what was open, and drops what the line still held.
    OpenResult Open(const std::string& path, const SerialParam& param);
    bool Close();
    bool IsOpen() const { return m_niDescriptor >= 0; }

    /// Asks the driver not to gather bytes before it hands them on. Lines that cannot do that are left as they are.
    void SetLowLatency();

    /// Both answer the number of bytes moved, which is 0 after a passing failure; -1 when closed or broken.
    int Write(common::ByteSpan bytes);
    int Read(std::span<std::uint8_t> buffer);

    /// The errno of the last lasting failure since the line was opened.
    int GetLastError() const { return m_niLastError; }

private:
    int Judge(long transferred);

    int m_niDescriptor = -1;
    int m_niLastError = 0;
};

}  // namespace Sys::Device
