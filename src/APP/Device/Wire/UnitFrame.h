// The one framing of the IC readers, the touch controller and the magnetic card unit: STX, code, sequence number,
// payload size, a check byte of these, the payload, and a CRC-16 of it all. A reply bears its request's number.
#pragma once

#include <optional>

#include "common/ByteReader.h"

namespace Sys::Device {

struct UnitFrame {
    static constexpr std::size_t kMaxPayload = 512;

    std::uint8_t code = 0;
    std::uint8_t sequence = 0;
    common::Bytes payload;

    common::Bytes Encode() const;
};

/// Finds the frames in a stream of bytes, and passes over everything else.
class UnitFrameParser {
public:
    void Append(common::ByteSpan bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Clear() { m_bytes.clear(); }
    std::optional<UnitFrame> Next();

private:
    common::Bytes m_bytes;
};

}  // namespace Sys::Device
