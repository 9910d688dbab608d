/*
 * Builds a frame for the card vendor unit, with a sum of its bytes modulo 256.
 */
#include "APP/Device/Wire/VenderWire.h"

#include <numeric>

#include "common/ByteWriter.h"

namespace Sys::Device::VenderWire {

std::uint8_t Sum(common::ByteSpan bytes) {
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

common::Bytes Encode(std::uint8_t command, common::ByteSpan data) {
    common::ByteWriter frame;
    frame.Write(kStx);
    frame.Write(command);
    frame.WriteBigEndian(static_cast<std::uint16_t>(data.size()));
    frame.WriteBytes(data);
    // Skips the STX. A kStatus without data becomes 02 32 00 00 32 03.
    frame.Write(Sum(common::ByteSpan(frame.View()).subspan(sizeof(kStx))));
    frame.Write(kEtx);
    return frame.Take();
}

}  // namespace Sys::Device::VenderWire
