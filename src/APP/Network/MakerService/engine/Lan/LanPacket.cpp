/*
 * Turns a packet into 32 scrambled bytes and back. LanPacketEncode lays out the fields in
 * big-endian order behind a checksum and applies four XOR steps; LanPacketDecode undoes them in
 * reverse order and accepts the result if checksum and group match. Each step is its own inverse,
 * because it leaves alone whatever its mask is computed from.
 */
#include "APP/Network/MakerService/engine/Lan/LanPacket.h"

#include "APP/Network/MakerService/engine/Base/Coding.h"
#include "common/ByteWriter.h"

namespace kovra {
namespace {

constexpr std::size_t kCrcSize = sizeof(std::uint32_t);
constexpr std::size_t kHalf = sizeof(WirePacket) / 2;

struct Taps {
    int first;
    int second;
};

constexpr Taps kWhiteningTaps = {13, 14};
constexpr Taps kSequenceTaps = {17, 31};

// With taps 13 and 14, 0x2000 becomes 0x4001, while 0x6000 becomes 0xC000, as the two tapped bits
// cancel out.
std::uint32_t Shift(std::uint32_t value, Taps taps) {
    return value << 1 | ((value >> taps.first ^ value >> taps.second) & 1);
}

void Xor(std::span<std::uint8_t> bytes, common::ByteSpan mask) {
    // Goes by the length of the mask: a digest of 16 bytes changes only the front half of a
    // packet.
    std::transform(mask.begin(), mask.end(), bytes.begin(), bytes.begin(), std::bit_xor());
}

/// Its own inverse.
void Whiten(WirePacket& wire) {
    // The checksum word seeds the masks and stays unchanged, so decoding starts from the same
    // seed.
    auto value = common::ByteReader(wire).ReadBigEndian<std::uint32_t>();
    for (std::size_t offset = kCrcSize; offset < wire.size(); offset += sizeof(value)) {
        value = Shift(value, kWhiteningTaps);
        Xor(std::span(wire).subspan(offset), BytesOf(common::SwapBytes(value)));
    }
}

void MixKey(WirePacket& wire, const PacketKey& key, Address senderAddress) {
    const std::uint32_t bound = key[1] ^ common::SwapBytes(senderAddress);
    const std::array block = {key[0], bound, ~key[0], ~bound};
    Xor(wire, Md5Compute(BytesOf(block)));
}

void MixIntoFront(WirePacket& wire) {
    Xor(wire, Md5Compute(std::span(wire).last(kHalf)));
}

void MixIntoBack(WirePacket& wire) {
    Xor(std::span(wire).last(kHalf), Md5Compute(std::span(wire).first(kHalf)));
}

}  // namespace

// The lowest bit is set because a register of 0 would stay 0.
Sequence::Sequence()
    : m_uiRegister(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()) | 1) {}

// Returns the low half of the register as it was before the step. Threads that share a Sequence
// must lock around this.
std::uint16_t Sequence::Next() {
    return static_cast<std::uint16_t>(std::exchange(m_uiRegister, Shift(m_uiRegister, kSequenceTaps)));
}

WirePacket LanPacketEncode(const LanPacket& packet, const LanGroup& group, Address senderAddress, std::uint16_t seq) {
    common::ByteWriter writer;
    // Holds the place of the checksum, which covers the 28 bytes behind it and is patched in last.
    writer.WriteZeros(kCrcSize);
    writer.WriteBigEndian(group.groupId);
    writer.WriteBigEndian(seq);
    writer.Write(packet.type);
    writer.Write(packet.flags);
    writer.WriteBigEndian(packet.version);
    writer.WriteBigEndian(packet.valueA);
    writer.WriteBigEndian(packet.valueB);
    writer.Patch(0, common::SwapBytes(Crc32Update(std::span(writer.View()).subspan(kCrcSize))));

    auto wire = common::ByteReader(writer.View()).Read<WirePacket>();
    Whiten(wire);
    MixKey(wire, group.key, senderAddress);
    MixIntoBack(wire);
    MixIntoFront(wire);
    return wire;
}

std::optional<LanPacket> LanPacketDecode(WirePacket wire, const LanGroup& group, Address senderAddress) {
    // The front was masked last, with the digest of the finished back half, so it must be restored
    // first.
    MixIntoFront(wire);
    MixIntoBack(wire);
    MixKey(wire, group.key, senderAddress);
    Whiten(wire);

    common::ByteReader reader(wire);
    if (reader.ReadBigEndian<std::uint32_t>() != Crc32Update(std::span(wire).subspan(kCrcSize)) ||
        reader.ReadBigEndian<std::uint32_t>() != group.groupId) {
        return std::nullopt;
    }
    // The sequence number is skipped. Braced initialisers are evaluated from left to right, so the
    // reads below follow the layout.
    reader.Skip(sizeof(std::uint16_t));
    return LanPacket{.type = reader.Read<PacketType>(),
                     .flags = reader.Read<std::uint8_t>(),
                     .version = reader.ReadBigEndian<Version>(),
                     .valueA = reader.ReadBigEndian<std::uint64_t>(),
                     .valueB = reader.ReadBigEndian<std::uint64_t>()};
}

}  // namespace kovra
