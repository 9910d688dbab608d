// Packets from the shop's other cabinets. The input is read as a raw datagram, and as a run of packets that are
// scrambled as a peer would send them (then spoilt by some of the input's bits), which are handed to the downloader.
#include <cstdlib>

#include "APP/Network/MakerService/engine/Download/Downloader.h"
#include "APP/Network/MakerService/engine/Lan/LanPacket.h"
#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

using namespace kovra;

constexpr LanGroup kGroup = {.groupId = 0x56150544, .key = {0x0BADF00D, 0x12345678}};
// Differs from kGroup in the id alone and shares its key, so a refusal shows that the id itself
// counts.
constexpr LanGroup kOtherGroup = {.groupId = 0x56150545, .key = {0x0BADF00D, 0x12345678}};
constexpr std::array<Address, 4> kPeers = {0x0A00000B, 0x0A000002, 0x0A000003, 0x0A000014};

/// A sender's index, the packet's fields, and bits to flip in the wire.
constexpr std::size_t kRecordSize = 1 + 22 + 1;

using fuzz::Require;

struct Shop {
    // The store and the parameters are declared before the downloader because members are built in
    // that order, and both are handed to it here.
    Shop() : downloader(store) { downloader.SubDownloaderInit(params); }

    KovraParams params{.groupId = kGroup.groupId, .execVersion = MakeVersion(3, 1), .packetKey = kGroup.key};
    ChunkStore store;
    KovraDownloader downloader;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Sequence sequence;
    // Must write the fields in the order and widths in which the target reads them: sender 1, type
    // 1, flags 1, version 4, two values of 8 and the spoil byte, 24 in all.
    const auto record = [](std::uint8_t sender, const LanPacket& packet) {
        common::ByteWriter writer;
        writer.Write(sender);
        writer.Write(packet.type);
        writer.Write(packet.flags);
        writer.WriteBigEndian(packet.version);
        writer.WriteBigEndian(packet.valueA);
        writer.WriteBigEndian(packet.valueB);
        // The spoil byte: zero leaves the packet whole.
        writer.Write(std::uint8_t{0});
        return writer.Take();
    };
    common::Bytes announcements;
    for (const common::Bytes& one : {
             record(1, {.type = PacketType::NTFY, .version = MakeVersion(3, 1), .valueA = MakeVersion(4, 2)}),
             record(2, {.type = PacketType::NTFY,
                       .flags = kFlagExternal | kFlagBusy,
                       .version = MakeVersion(3, 1),
                       .valueA = MakeVersion(4, 2),
                       .valueB = MakeVersion(4, 2)}),
             record(1, {.type = PacketType::CNK, .flags = kFlagNotice, .version = MakeVersion(4, 2), .valueA = 7}),
             record(3, {.type = PacketType::IMG, .flags = kFlagNotice, .version = MakeVersion(4, 2), .valueB = 4096}),
             record(2, {.type = PacketType::NTFY, .flags = kFlagWithdraw}),
         }) {
        announcements.insert(announcements.end(), one.begin(), one.end());
    }
    // Encoded for kGroup and kPeers[0], which the target also uses to decode the raw datagram, so
    // this one is accepted.
    const WirePacket wire =
        LanPacketEncode({.type = PacketType::VER, .flags = kFlagRequest, .version = MakeVersion(4, 2)}, kGroup,
                        kPeers[0], sequence.Next());
    common::Bytes datagram(wire.begin(), wire.end());
    // The packet in front fills the 32 bytes that the target takes first, so the records behind it
    // are read from their proper start.
    datagram.insert(datagram.end(), announcements.begin(), announcements.end());
    fuzz::WriteSeeds(*argc, *argv, {announcements, datagram});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once and kept for the whole run, as is the sequence. Peers announced by one input are
    // still there for the next, so a failure may depend on the inputs before it.
    static Shop* const shop = new Shop;
    static Sequence sequence;
    common::ByteReader reader(common::ByteSpan(data, size));

    // As it came: almost always refused, but never read beyond its 32 bytes.
    if (size >= sizeof(WirePacket)) {
        // These bytes are used up whether or not the packet decodes; the records begin after them.
        // A shorter input is read as records from its first byte.
        const auto wire = reader.Read<WirePacket>();
        if (const std::optional packet = LanPacketDecode(wire, kGroup, kPeers[0])) {
            // The sequence number given here is simply 0: it is no part of what decoding returns,
            // so the packets must still be equal.
            Require(LanPacketDecode(LanPacketEncode(*packet, kGroup, kPeers[0], 0), kGroup, kPeers[0]) == packet);
        }
    }

    while (reader.Remaining() >= kRecordSize) {
        const Address sender = kPeers[reader.Read<std::uint8_t>() % kPeers.size()];
        // A braced list is evaluated from left to right, so the reads follow the order of the
        // fields. As arguments of an ordinary function call they could come in any order.
        const LanPacket sent = {.type = reader.Read<PacketType>(),
                                .flags = reader.Read<std::uint8_t>(),
                                .version = reader.ReadBigEndian<Version>(),
                                .valueA = reader.ReadBigEndian<std::uint64_t>(),
                                .valueB = reader.ReadBigEndian<std::uint64_t>()};
        const std::uint8_t spoil = reader.Read<std::uint8_t>();
        WirePacket wire = LanPacketEncode(sent, kGroup, sender, sequence.Next());

        // Only the sender's address, group and key, and an unspoilt packet, get through.
        Require(LanPacketDecode(wire, kGroup, sender) == sent);
        // The changed address may be that of another known peer, as 0x0A000002 becomes 0x0A000003;
        // the packet must be refused even then.
        Require(!LanPacketDecode(wire, kGroup, sender ^ 1));
        Require(!LanPacketDecode(wire, kOtherGroup, sender));
        if (spoil != 0) {
            // Flips one bit. With 32 bytes in the wire, a spoil of 37 gives byte 37 % 32 = 5 and
            // bit 37 / 32 = 1; 255 gives byte 31 and bit 7.
            wire[spoil % wire.size()] ^= static_cast<std::uint8_t>(1 << (spoil / wire.size() % 8));
            Require(!LanPacketDecode(wire, kGroup, sender));
        }
        // The downloader gets the packet as sent, even when its wire copy was spoilt.
        shop->downloader.SubPeerAnnounced(sender, sent);
    }

    const DownloaderStatus status = shop->downloader.SubCopyStatus();
    Require(status.peers.GetPeers().size() <= PeerTable::kCapacity);
    for (const Peer& peer : status.peers.GetPeers()) {
        // Holds across inputs too, since only addresses out of kPeers are ever announced.
        Require(std::ranges::find(kPeers, peer.address) != kPeers.end());
    }
    // One first byte in sixteen empties the table for later inputs. Peers that never announced
    // themselves are removed as well, which must do no harm.
    if (size > 0 && data[0] % 16 == 0) {
        for (const Address peer : kPeers) {
            shop->downloader.SubPeerRemove(peer);
        }
    }
    return 0;
}
