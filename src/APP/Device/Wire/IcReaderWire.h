// The requests of an IC card reader, carried in unit frames. Every reply begins with an Outcome.
#pragma once

#include "APP/Device/Wire/IcCardResponse.h"
#include "common/ByteWriter.h"

namespace Sys::Device::IcReaderWire {

enum Code : std::uint8_t {
    kAttach = 'A',  ///< One byte: 1 for a direct link.
    kReset = 'R',
    kLed = 'L',      ///< One byte: the pattern.
    kBeep = 'B',     ///< Likewise.
    kPoll = 'P',     ///< Answered with the card, if one is there.
    kPushUrl = 'U',  ///< The phone's family and OS version, an argument (32 bits each), the address and the title.
};

/// A card that the reader sees but cannot read through is UnreadableCard; one whose read breaks off is ReadFailed.
enum class Outcome : std::uint8_t { Ok, NoCard, UnsupportedCard, ReadFailed, Fault, UnreadableCard };

void WriteCard(common::ByteWriter& writer, const IcCardResponse& card);
/// Fails the reader for a card that is cut short. The chip id is made from the card id.
IcCardResponse ReadCard(common::ByteReader& reader);

std::string ToChipId(common::ByteSpan cardId);

}  // namespace Sys::Device::IcReaderWire
