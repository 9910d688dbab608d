/*
 * Passes bytes into and out of a unit, applying the line fault on the way; framed units get whole
 * requests instead of bytes.
 */
#include "rig/Hardware/Units/Unit.h"

namespace rig {

void Unit::Deliver(common::ByteSpan bytes) {
    if (m_fault != LineFault::Unplugged) {
        for (const std::uint8_t byte : bytes) {
            Receive(byte);
        }
    }
}

void Unit::Send(common::ByteSpan message) {
    // Toggles under every fault, so which message Lossy drops first depends on those sent before.
    m_bLoseNext = !m_bLoseNext;
    if (m_fault == LineFault::Unplugged || (m_fault == LineFault::Lossy && m_bLoseNext)) {
        return;
    }
    if (m_fault == LineFault::Noise) {
        m_output.insert(m_output.end(), {0x02, 0xE0, 0x55, 0xFF});  // With the bytes that begin frames.
    }
    m_output.insert(m_output.end(), message.begin(), message.end());
    if (m_fault == LineFault::Corrupt) {
        // Counts from the end of the output, so the message needs at least two bytes.
        m_output[m_output.size() - 2] ^= 0x44;
    } else if (m_fault == LineFault::CutShort) {
        m_output.pop_back();
    }
}

void FramedUnit::Receive(std::uint8_t byte) {
    m_parser.Append({&byte, 1});
    while (const std::optional<Sys::Device::UnitFrame> request = m_parser.Next()) {
        Handle(*request);
    }
}

}  // namespace rig
