// The bytes between the cabinet and the wheel's force-feedback board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Sys::Device::WheelWire {

inline constexpr std::uint16_t kCenter = 511;
inline constexpr std::uint16_t kMaxPosition = 1023;
inline constexpr std::uint16_t kSync = 0xFFFF;
inline constexpr std::uint16_t kPositionMask = 0x3FFF;

/// Little-endian, without a checksum.
struct Command {
    std::uint16_t sync = kSync;
    std::uint16_t position = 0;
    std::uint8_t strengthA = 0;  ///< 0 to 127.
    std::uint8_t zero1 = 0;
    std::uint8_t strengthB = 0;  ///< 0 to 127.
    std::uint8_t zero2 = 0;
    std::int8_t torque = 0;
    std::uint8_t zero3 = 0;
};
static_assert(sizeof(Command) == 10);

/// A reply is one of these codes, an error code such as "E08", or kPositionReply and a big-endian position.
inline constexpr std::size_t kReplySize = 3;
inline constexpr std::string_view kPowerOn = "C01";
inline constexpr std::string_view kPowerOff = "C06";
inline constexpr std::string_view kRestarted = "E00";
inline constexpr char kPositionReply = 'H';

}  // namespace Sys::Device::WheelWire
