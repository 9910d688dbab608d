// The force-feedback board. Its motor moves the position that it reports, but not the wheel that the player holds.
#pragma once

#include <vector>

#include "APP/Device/Wire/WheelWire.h"
#include "rig/Hardware/Units/IoBoard.h"

namespace rig {

class WheelBoard final : public Unit {
public:
    using Command = Sys::Device::WheelWire::Command;

    /// The I/O board switches the motor's power.
    explicit WheelBoard(const IoBoard& io) : m_io(io) {}

    /// Reports an error such as "E08".
    void Fail(std::string_view code) { Send(common::AsBytes(code)); }
    /// Reports that it has restarted, and how its motor stands.
    void Restart();

    bool IsPowered() const { return m_bPowered; }
    int GetPowerOnCount() const { return m_niPowerOnCount; }
    const Command& GetLastCommand() const { return m_command; }

    void Advance(Seconds elapsed) override;

private:
    void Receive(std::uint8_t byte) override;
    void ReportPower();

    const IoBoard& m_io;
    common::Bytes m_received;
    Command m_command;
    bool m_bPowered = false;
    int m_niPowerOnCount = 0;
    double m_position = Sys::Device::WheelWire::kCenter;
};

}  // namespace rig
