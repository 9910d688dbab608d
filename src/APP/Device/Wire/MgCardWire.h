// The commands and status characters of the magnetic card unit, carried in unit frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Sys::Device::MgCardWire {

enum Code : std::uint8_t {
    kEnq = 0x05,  ///< Asks how the last command stands; the answer bears that command's code.
    kAck = 0x06,  ///< The unit has taken a command.
    kInitialize = 0x10,
    kStatus = 0x20,
    kRead = '3',
    kCancel = 0x40,  ///< Stands in for kEnq, and gives up a wait for a card.
    kWrite = 'S',
    kTransport = 'x',
    kPrint = '|',
    kEject = 0x80,
    kClean = 0xA0,
    kGetCard = 0xB0,
};

/// The first status character.
enum Position : char { kNoCard = '0', kAtHead = '1', kAtPrinter = '2', kAtRear = '3', kAtSlot = '4' };

/// The second.
enum Fault : char {
    kNoFault = '0',
    kReadFault = '1',
    kWriteFault = '2',
    kJam = '3',
    kPrinterFault = '5',
    kWrongCard = '8',
    kLowBattery = 'A',
    kFirstTrackFault = 'Q',  ///< Up to kLastTrackFault: read faults of single tracks.
    kLastTrackFault = 'V',
};

/// The third.
enum Progress : char { kDone = '0', kFailed = '2', kRunning = '3', kWaitingForCard = '4' };

struct Status {
    char first = kNoCard;
    char second = kNoFault;
    char third = kDone;

    bool operator==(const Status&) const = default;
};

/// The first parameter of kRead.
enum ReadMode : char { kReadTracks = '0', kTakeCardOnly = '2' };

inline constexpr int kTrackCount = 3;
inline constexpr std::size_t kTrackSize = 69;
inline constexpr std::size_t kImageSize = kTrackCount * kTrackSize;

/// By track code: bit n stands for track n + 1.
inline constexpr std::array<std::uint8_t, 7> kTrackSets = {0b001, 0b010, 0b100, 0b011, 0b101, 0b110, 0b111};
inline constexpr int kAllTracks = 6;

using Image = std::array<std::uint8_t, kImageSize>;

}  // namespace Sys::Device::MgCardWire
