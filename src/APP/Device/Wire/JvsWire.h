// The JVS bus: the packets and commands of the open standard, and our encoding of the maker's commands.
#pragma once

#include <optional>

#include "common/ByteReader.h"

namespace Sys::Device::JvsWire {

inline constexpr std::uint8_t kMaster = 0x00;
inline constexpr std::uint8_t kBroadcast = 0xFF;
inline constexpr std::uint8_t kResetArgument = 0xD9;

/// A request is a row of commands. Its reply is a status, and then for each command a report and its data.
enum Command : std::uint8_t {
    kIdentify = 0x10,
    kCommandRevision = 0x11,
    kJvsRevision = 0x12,
    kCommunicationRevision = 0x13,
    kFeatures = 0x14,
    kMainBoardId = 0x15,
    kReadSwitches = 0x20,
    kReadCoins = 0x21,
    kReadAnalog = 0x22,
    kReadKey = 0x24,
    kReadGeneralSwitches = 0x26,
    kDecreaseCoins = 0x30,
    kWriteGeneral = 0x32,
    kWriteAnalog = 0x33,
    kIncreaseCoins = 0x35,
    kReset = 0xF0,
    kSetAddress = 0xF1,

    // The maker's, for a board with kFeatureMaker.
    kSetParameter = 0x70,     ///< Parameter, value, key.
    kPollNumber = 0x71,       ///< Echoed. A board that gets a number twice moves no coins or serial bytes again.
    kSerialConfigure = 0x72,  ///< Two parameter bytes.
    kSerialExchange = 0x73,   ///< Most to receive, count, bytes; answered with count accepted, count, bytes.
    kReadDipSwitches = 0x74,
    kMechCoinMode = 0x75,  ///< Slot from 1, mode.
};

enum Status : std::uint8_t { kStatusOk = 1, kStatusUnknownCommand = 2, kStatusChecksum = 3 };
enum Report : std::uint8_t { kReportOk = 1, kReportBadParameter = 3 };

enum FeatureCode : std::uint8_t {
    kFeatureEnd = 0x00,       ///< Alone, without parameters.
    kFeatureSwitches = 0x01,  ///< Players, switches of each.
    kFeatureCoins = 0x02,
    kFeatureAnalogInputs = 0x03,
    kFeatureRotary = 0x04,
    kFeatureKeys = 0x05,
    kFeatureScreenPositions = 0x06,  ///< Bits of x, bits of y, channels.
    kFeatureGeneralSwitches = 0x07,  ///< A big-endian count.
    kFeatureHoppers = 0x11,
    kFeatureGeneralOutputs = 0x12,
    kFeatureAnalogOutputs = 0x13,
    kFeatureCharacters = 0x14,
    kFeatureMaker = 0x21,  ///< Serial bytes of one poll, DIP switches, hoppers.
};

struct Feature {
    std::uint8_t code = kFeatureEnd;
    std::array<std::uint8_t, 3> parameters{};
};

/// A coin slot reads as a big-endian word: the condition above the count.
inline constexpr int kCoinConditionShift = 14;
inline constexpr int kMaxCoinCount = 0x3FFF;

struct Packet {
    static constexpr std::size_t kMaxData = 254;

    std::uint8_t node = kMaster;
    common::Bytes data;
    bool intact = true;  ///< Of a received packet: its checksum was right.

    common::Bytes Encode() const;
};

/// A packet's bytes on the wire into `wire`, which keeps its room for the next.
void EncodePacket(std::uint8_t node, common::ByteSpan data, common::Bytes& wire);

class PacketParser {
public:
    /// Answers the packet that the byte completes. A sync byte abandons an unfinished one.
    std::optional<Packet> Feed(std::uint8_t byte);
    /// The same into `packet`, whose room is used again; true when the byte completes one.
    bool Feed(std::uint8_t byte, Packet& packet);

private:
    bool m_bInPacket = false;
    bool m_bEscaped = false;
    common::Bytes m_bytes;  ///< Node, size, data, sum.
};

}  // namespace Sys::Device::JvsWire
