/*
 * Simulates a wheel motor board that answers each valid command with its position and reports
 * changes of motor power unasked. Receive stores the command, and Advance moves the position
 * accordingly.
 */
#include "rig/Hardware/Units/WheelBoard.h"

namespace rig {

using namespace Sys::Device::WheelWire;

void WheelBoard::Restart() {
    Send(common::AsBytes(kRestarted));
    ReportPower();
}

void WheelBoard::ReportPower() {
    Send(common::AsBytes(m_bPowered ? kPowerOn : kPowerOff));
}

void WheelBoard::Advance(Seconds elapsed) {
    constexpr double kMotorSpeed = 2000;  // Positions a second.
    if (std::exchange(m_bPowered, m_io.IsMotorPowered()) != m_io.IsMotorPowered()) {
        m_niPowerOnCount += m_bPowered;
        ReportPower();
    }

    // The player's hands are stronger than the motor.
    const double steering = m_io.GetAxis(Sys::Device::kAnalogWheel);
    const bool driven = m_bPowered && m_command.strengthA > 0 && steering == 0;
    // Without drive the position follows the wheel: -1 gives 0, and 0 gives kCenter. Either way it
    // moves at 2000 a second, so by 100 at most in 0.05 s.
    const double target = driven ? std::min(m_command.position, kMaxPosition) : kCenter * (1 + steering);
    const double step = kMotorSpeed * elapsed.count();
    m_position = std::clamp(target, m_position - step, m_position + step);
}

void WheelBoard::Receive(std::uint8_t byte) {
    m_received.push_back(byte);
    if (m_received.size() < sizeof(Command)) {
        return;
    }
    const auto command = common::ByteReader(m_received).Read<Command>();
    // Dropping a single byte lets the next one complete another candidate, until the buffer lines
    // up with a command again.
    if (command.sync != kSync || command.position > kPositionMask) {
        m_received.erase(m_received.begin());
        return;
    }
    m_received.clear();
    m_command = command;

    common::ByteWriter reply;
    reply.Write(kPositionReply);
    reply.WriteBigEndian(static_cast<std::uint16_t>(m_position));
    Send(reply.View());
}

}  // namespace rig
