// The 32 bytes in which cabinets announce themselves, ask and answer. The scrambling is a format, not a protection:
// it only keeps apart games and keys, and ties a packet to the address that sent it.
#pragma once

#include <optional>

#include "APP/Network/MakerService/engine/KovraParams.h"

namespace kovra {

enum class PacketType : std::uint8_t { NTFY, VER, CNK, IMG };

enum PacketFlag : std::uint8_t {
    kFlagRequest = 0x01,
    kFlagNotAvailable = 0x02,  ///< In a reply.
    kFlagWithdraw = 0x02,      ///< In an announcement.
    kFlagBusy = 0x04,
    kFlagMarked = 0x08,  ///< In a VER reply.
    kFlagNotice = 0x08,  ///< In an announcement: it tells of the sender's progress.
    kFlagExternal = 0x10,
};

/// docs/software-updates.md says what the two values mean in each use.
struct LanPacket {
    bool operator==(const LanPacket&) const = default;
    bool Has(PacketFlag flag) const { return (flags & flag) != 0; }

    PacketType type = PacketType::NTFY;  ///< A peer may send any value.
    std::uint8_t flags = 0;
    Version version = 0;
    std::uint64_t valueA = 0;
    std::uint64_t valueB = 0;
};

using WirePacket = std::array<std::uint8_t, 32>;

/// Who may read a packet.
struct LanGroup {
    std::uint32_t groupId = 0;
    PacketKey key{};
};

/// Makes equal packets differ on the wire. Nobody checks the numbers.
class Sequence {
public:
    Sequence();
    std::uint16_t Next();

private:
    std::uint32_t m_uiRegister;
};

WirePacket LanPacketEncode(const LanPacket& packet, const LanGroup& group, Address senderAddress, std::uint16_t seq);
std::optional<LanPacket> LanPacketDecode(WirePacket wire, const LanGroup& group, Address senderAddress);

}  // namespace kovra
