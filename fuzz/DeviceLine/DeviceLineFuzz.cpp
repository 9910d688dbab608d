// What the cabinet's units send down their serial lines, cut into reads of the size that the first byte gives: as
// unit frames (IC readers, touch panel, magnetic card unit) whose payloads are also read as an IC card, as packets of
// the I/O board's bus, and as the card vendor unit's replies. Every frame or packet found comes back the same from its
// own encoding, and every card that reads whole from its own image.
#include <cstdlib>

#include "APP/Device/Vender/VenderReceiver.h"
#include "APP/Device/Wire/IcReaderWire.h"
#include "APP/Device/Wire/JvsWire.h"
#include "APP/Device/Wire/UnitFrame.h"
#include "APP/Device/Wire/VenderWire.h"
#include "common/ByteWriter.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

using namespace Sys::Device;

using fuzz::Require;

// A payload that does not read whole is dropped here. One that does is written out and read again,
// and the two cards are compared rather than their bytes, so bytes after the card do not matter.
void ReadCard(common::ByteSpan payload) {
    common::ByteReader reader(payload);
    const IcCardResponse card = IcReaderWire::ReadCard(reader);
    if (!reader.IsOk()) {
        return;
    }
    // A cardId of 3 bytes goes with a chipId of length 6.
    Require(card.chipId.size() == 2 * card.cardId.size());
    common::ByteWriter image;
    IcReaderWire::WriteCard(image, card);
    common::ByteReader again(image.View());
    // The left side runs first, so IsOk() speaks of the read that has just been made.
    Require(IcReaderWire::ReadCard(again) == card && again.IsOk());
}

// The piece must not be 0, or the loop would never advance. With a piece of 8, a line of 20 bytes
// arrives as 8, 8 and 4.
void ReadUnitFrames(common::ByteSpan line, std::size_t piece) {
    UnitFrameParser parser;
    for (std::size_t at = 0; at < line.size(); at += piece) {
        parser.Append(line.subspan(at, std::min(piece, line.size() - at)));
        // One read can complete several frames, so the parser is emptied before it gets the next
        // read.
        while (const std::optional<UnitFrame> frame = parser.Next()) {
            Require(frame->payload.size() <= UnitFrame::kMaxPayload);
            // A parser of its own, since the outer one may still hold the start of the next frame.
            UnitFrameParser fresh;
            fresh.Append(frame->Encode());
            const std::optional<UnitFrame> again = fresh.Next();
            Require(again && again->code == frame->code && again->sequence == frame->sequence &&
                    again->payload == frame->payload);
            ReadCard(frame->payload);
        }
    }
}

void ReadBusPackets(common::ByteSpan line) {
    JvsWire::PacketParser parser;
    for (const std::uint8_t byte : line) {
        const std::optional<JvsWire::Packet> packet = parser.Feed(byte);
        // A packet that is found but not intact owes no round trip.
        if (!packet || !packet->intact) {
            continue;
        }
        Require(packet->data.size() <= JvsWire::Packet::kMaxData);
        JvsWire::PacketParser fresh;
        std::optional<JvsWire::Packet> again;
        for (const std::uint8_t wireByte : packet->Encode()) {
            // Each byte overwrites the result, so the packet has to come out on the very last byte
            // of its encoding.
            again = fresh.Feed(wireByte);
        }
        Require(again && again->intact && again->node == packet->node && again->data == packet->data);
    }
}

void ReadVenderReplies(common::ByteSpan line, std::size_t piece) {
    VenderReceiver receiver;
    for (std::size_t at = 0; at < line.size(); at += piece) {
        // Feed is called once for each read and gives at most one reply, unlike the unit frame
        // parser, which is drained in a loop.
        if (const std::optional<VenderReceiver::Reply> reply =
                receiver.Feed(line.subspan(at, std::min(piece, line.size() - at)))) {
            VenderReceiver fresh;
            const std::optional<VenderReceiver::Reply> again =
                fresh.Feed(VenderWire::Encode(reply->command, reply->data));
            Require(again && again->command == reply->command && again->data == reply->data);
        }
    }
}

/// Reads of 8 bytes.
common::Bytes Seed(std::initializer_list<common::Bytes> parts) {
    common::ByteWriter seed;
    // The target makes 1 + 7 % 32 = 8 of it.
    seed.Write(std::uint8_t{7});
    for (const common::Bytes& part : parts) {
        seed.WriteBytes(part);
    }
    return seed.Take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    IcCardResponse card{.family = IcCardResponse::kPhoneFamily, .cardType = IcCardResponse::kCardType1};
    card.cardId = {0x01, 0x2E, 0xFF};
    card.accessCode = "12345678901234567890";
    card.productId = "SBZZ";
    common::ByteWriter cardImage;
    cardImage.Write(std::uint8_t{0});  // Outcome::Ok, as a reply begins.
    IcReaderWire::WriteCard(cardImage, card);
    const common::Bytes status = {0, VenderWire::kHome, VenderWire::kReady, 0};
    const common::Bytes accepted = {VenderWire::kAccepted};
    fuzz::WriteSeeds(
        *argc, *argv,
        {Seed({UnitFrame{IcReaderWire::kPoll, 3, cardImage.Take()}.Encode(),
               UnitFrame{'T', 4, {1, 0, 0x10, 0x20, 0x30, 0x00}}.Encode()}),
         Seed({JvsWire::Packet{JvsWire::kMaster, {JvsWire::kStatusOk, JvsWire::kReportOk, 0xE0, 0xD0}}.Encode()}),
         Seed({VenderWire::Encode(VenderWire::kStatus, status), VenderWire::Encode(VenderWire::kEject, accepted)})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // From 1 to 32, never 0: a byte of 31 gives 32, and 32 gives 1 again.
    const std::size_t piece = 1 + data[0] % 32;
    const common::ByteSpan line(data + 1, size - 1);
    ReadUnitFrames(line, piece);
    ReadBusPackets(line);
    ReadVenderReplies(line, piece);
    // The line also goes straight to the card reader, so that a card is tried without a sound
    // frame around it.
    ReadCard(line);
    return 0;
}
