// What a cabinet knows of the others in its shop, whom it fetches from, and who uses the file server.
#pragma once

#include <ctime>
#include <span>
#include <vector>

#include "APP/Network/MakerService/engine/Lan/LanPacket.h"

namespace kovra {

struct Peer {
    Address address = 0;
    Version execVersion = 0;
    Version downloadVersion = 0;
    Version completeVersion = 0;
    std::time_t lastSeen = 0;
    bool isTried = false;  ///< It has been asked for its versions since it last changed.
    bool isBusy = false;
    bool isExternal = false;  ///< It stands for election.
    bool offers = false;      ///< It has told of something that this cabinet lacks; stays until the loop takes it.
};

struct RecentPacket {
    std::time_t time = 0;
    Address sender = 0;
    LanPacket packet;
    bool offers = false;
};

/// Each cabinet fetches from its nearest lower neighbour, and the lowest from the highest: a ring, in which nobody
/// serves more than one other. No lock of its own.
class PeerTable {
public:
    static constexpr std::size_t kCapacity = 20;
    static constexpr std::size_t kRecentCount = 8;

    void SetOwnAddress(Address address);
    Address GetOwnAddress() const { return m_ownAddress; }

    /// Adds the peer or refreshes it. Answers whether it offers something and did not before.
    bool SubPeerSeen(const RecentPacket& heard);
    /// Answers whether its download version changed.
    bool SubPeerSetVersions(Address address, Version exec, Version download, Version complete);
    void SubPeerRemove(Address address);
    void SubPeerExpire(std::time_t now, int seconds);

    void Remember(const RecentPacket& heard);

    Peer* Find(Address address);

    /// The best source first.
    std::span<const Peer> GetPeers() const { return m_peers; }
    /// A peer of zeros when there is none.
    Peer GetSource() const { return m_peers.empty() ? Peer() : m_peers.front(); }
    /// The newest first.
    const std::array<RecentPacket, kRecentCount>& GetRecent() const { return m_recent; }

    /// The cabinet that is to use the file server; 0 for this one.
    Address GetElected() const;
    int CountExternal() const;
    Version GetHighest(Version Peer::*kind) const;

private:
    void SubPeerSort();

    Address m_ownAddress = 0;
    std::vector<Peer> m_peers;
    std::array<RecentPacket, kRecentCount> m_recent;
};

}  // namespace kovra
