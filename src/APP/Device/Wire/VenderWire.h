// The frames between the cabinet and the card vendor unit: STX, command, big-endian length, data, sum, ETX.
#pragma once

#include "common/ByteReader.h"

namespace Sys::Device::VenderWire {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::size_t kHeadSize = 4;
inline constexpr std::size_t kTailSize = 2;

enum Command : std::uint8_t { kReset = '0', kStatus = '2', kEject = '4', kCarry = 'A' };

enum EjectType : std::uint8_t { kEjectTerminal = '0', kEjectDrive = '1', kEjectFromReader = '2' };

/// The one data byte of a reply to a reset, a carry or an eject.
enum Answer : std::uint8_t { kRefused = '0', kAccepted = '1' };

enum StatusBit : std::uint8_t {
    kCardAtReader = 0x04,
    kCardsInStacker = 0x08,
    kCardInPath = 0x10,
    kHome = 0x20,
    kPositionBits = 0x60,  ///< Equal to kHome when the transport is at rest.
};

enum State : std::uint8_t { kReady = '1', kMoving = '2', kHoldingCard = '3' };

struct StatusData {
    std::uint8_t unused1 = 0;
    std::uint8_t bits = 0;
    std::uint8_t state = kReady;
    std::uint8_t unused2 = 0;
};

/// Of the command, the length and the data.
std::uint8_t Sum(common::ByteSpan bytes);

common::Bytes Encode(std::uint8_t command, common::ByteSpan data = {});

}  // namespace Sys::Device::VenderWire
