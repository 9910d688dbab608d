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
    common::Bytes plain = data;
    plain.insert(plain.begin(), {node, static_cast<std::uint8_t>(data.size() + 1)});
    plain.push_back(Sum(plain));

    common::Bytes wire = {kSync};
    for (const std::uint8_t byte : plain) {
        if (byte == kSync || byte == kMark) {
            wire.push_back(kMark);
            wire.push_back(byte - 1);
        } else {
            wire.push_back(byte);
        }
    }
    return wire;
}

std::optional<Packet> PacketParser::Feed(std::uint8_t byte) {
    if (byte == kSync) {
        m_bInPacket = true;
        m_bEscaped = false;
        m_bytes.clear();
        return std::nullopt;
    }
    if (!m_bInPacket) {
        return std::nullopt;
    }
    if (byte == kMark && !m_bEscaped) {
        m_bEscaped = true;
        return std::nullopt;
    }
    m_bytes.push_back(m_bEscaped ? byte + 1 : byte);
    m_bEscaped = false;

    common::ByteReader reader(m_bytes);
    const auto node = reader.Read<std::uint8_t>();
    const auto size = reader.Read<std::uint8_t>();
    if (m_bytes.size() < kHeadSize + std::max<std::size_t>(size, 1)) {
        return std::nullopt;
    }
    m_bInPacket = false;
    const bool intact = size > 0 && m_bytes.back() == Sum(common::ByteSpan(m_bytes).first(m_bytes.size() - 1));
    return Packet{node, reader.ReadArray<std::uint8_t>(reader.Remaining() - 1), intact};
}

}  // namespace Sys::Device::JvsWire
