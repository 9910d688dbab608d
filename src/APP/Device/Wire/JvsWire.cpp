/*
 * Builds JVS packets for the bus and picks them out of the incoming bytes. Sizes and sums are
 * worked out on the plain bytes: EncodePacket puts the marks in last, and PacketParser takes them
 * out first. The parser keeps an unfinished packet between calls, so each stream needs a parser of
 * its own.
 */
#include "APP/Device/Wire/JvsWire.h"

#include <numeric>

namespace Sys::Device::JvsWire {
namespace {

constexpr std::uint8_t kSync = 0xE0;
constexpr std::uint8_t kMark = 0xD0;  ///< Stands before a kSync or kMark, which is then sent lowered by one.
constexpr std::size_t kHeadSize = 2;

std::uint8_t Sum(common::ByteSpan bytes) {
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

}  // namespace

common::Bytes Packet::Encode() const {
    common::Bytes wire;
    EncodePacket(node, data, wire);
    return wire;
}

void EncodePacket(std::uint8_t node, common::ByteSpan data, common::Bytes& wire) {
    const auto put = [&wire](std::uint8_t byte) {
        if (byte == kSync || byte == kMark) {
            wire.push_back(kMark);
            wire.push_back(byte - 1);
        } else {
            wire.push_back(byte);
        }
    };
    // Counts the data and the sum, so the data may hold at most kMaxData bytes. Node 1 with the
    // one byte 0x10 gives size 2 and sum 0x13: E0 01 02 10 13.
    const auto size = static_cast<std::uint8_t>(data.size() + 1);
    wire.assign({kSync});
    put(node);
    put(size);
    for (const std::uint8_t byte : data) {
        put(byte);
    }
    put(static_cast<std::uint8_t>(node + size + Sum(data)));
}

std::optional<Packet> PacketParser::Feed(std::uint8_t byte) {
    Packet packet;
    return Feed(byte, packet) ? std::optional(std::move(packet)) : std::nullopt;
}

bool PacketParser::Feed(std::uint8_t byte, Packet& packet) {
    if (byte == kSync) {
        m_bInPacket = true;
        m_bEscaped = false;
        m_bytes.clear();
        m_bytes.reserve(kHeadSize + Packet::kMaxData + 1);  // Room for the longest, once.
        return false;
    }
    if (!m_bInPacket) {
        return false;
    }
    if (byte == kMark && !m_bEscaped) {
        m_bEscaped = true;
        return false;
    }
    m_bytes.push_back(m_bEscaped ? byte + 1 : byte);
    m_bEscaped = false;

    common::ByteReader reader(m_bytes);
    const auto node = reader.Read<std::uint8_t>();
    const auto size = reader.Read<std::uint8_t>();
    // A size of 0 still waits for one byte, so that Remaining() - 1 below cannot wrap. While only
    // the node is held, the test stops here whatever was read as size, since the least total is 3.
    if (m_bytes.size() < kHeadSize + std::max<std::size_t>(size, 1)) {
        return false;
    }
    m_bInPacket = false;
    packet.node = node;
    // A packet with a wrong sum is still handed over with true, so the caller has to look at this.
    packet.intact = size > 0 && m_bytes.back() == Sum(common::ByteSpan(m_bytes).first(m_bytes.size() - 1));
    const common::ByteSpan data = reader.ReadBytes(reader.Remaining() - 1);
    packet.data.reserve(Packet::kMaxData + 1);
    packet.data.assign(data.begin(), data.end());
    return true;
}

}  // namespace Sys::Device::JvsWire
