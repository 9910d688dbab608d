// The checksum of the settings container and of the older magnetic cards.
#pragma once

#include <cstdint>
#include <span>

namespace Sys::Utility {

/// CRC-16/CCITT-FALSE: polynomial 0x1021, starting from 0xFFFF, not reflected, no final XOR.
std::uint16_t Crc16(std::span<const std::uint8_t> bytes);

}  // namespace Sys::Utility
