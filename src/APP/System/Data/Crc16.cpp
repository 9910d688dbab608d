/*
 * Boost computes the checksum over the whole buffer in one call; an empty buffer yields 0xFFFF.
 */
#include "APP/System/Data/Crc16.h"

#include <boost/crc.hpp>

namespace Sys::Utility {

std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
    boost::crc_ccitt_false_t crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

}  // namespace Sys::Utility
