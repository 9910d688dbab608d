/*
 * Keeps the known peers in the order in which they are to be fetched from, and a short history of
 * the packets heard. SubPeerSeen must have added a peer before SubPeerSetVersions can fill in its
 * versions. Adding, removing and sorting move the entries, so a pointer from Find must not be kept
 * across them.
 */
#include "APP/Network/MakerService/engine/Lan/PeerTable.h"

#include <utility>

#include "common/ByteReader.h"

namespace kovra {
namespace {

/// Whether the sender is busy or external makes no other packet of it.
bool SaysTheSame(RecentPacket a, RecentPacket b) {
    a.packet.flags &= kFlagWithdraw | kFlagNotice;
    b.packet.flags &= kFlagWithdraw | kFlagNotice;
    return a.packet == b.packet && a.offers == b.offers;
}

}  // namespace

void PeerTable::SetOwnAddress(Address address) {
    m_ownAddress = address;
    SubPeerSort();
}

bool PeerTable::SubPeerSeen(const RecentPacket& heard) {
    if (heard.sender != m_ownAddress && heard.sender != 0 && Find(heard.sender) == nullptr) {
        m_peers.push_back({.address = heard.sender});
        SubPeerSort();
        // Drops the farthest peer when there are more than 20. That may be the new one, hence the
        // second search below.
        m_peers.resize(std::min(m_peers.size(), kCapacity));
    }
    Peer* peer = Find(heard.sender);
    if (peer == nullptr) {
        return false;
    }
    peer->lastSeen = heard.time;
    peer->isBusy = heard.packet.Has(kFlagBusy);
    peer->isExternal = heard.packet.Has(kFlagExternal);
    return heard.offers && !std::exchange(peer->offers, true);
}

bool PeerTable::SubPeerSetVersions(Address address, Version exec, Version download, Version complete) {
    Peer* peer = Find(address);
    if (peer == nullptr) {
        return false;
    }
    const bool isChanged = std::exchange(peer->downloadVersion, download) != download;
    // A changed download version makes the peer worth asking again; an unchanged one leaves the
    // mark as it is.
    peer->isTried &= !isChanged;
    peer->execVersion = exec;
    peer->completeVersion = complete;
    return isChanged;
}

void PeerTable::SubPeerRemove(Address address) {
    std::erase_if(m_peers, [address](const Peer& peer) { return peer.address == address; });
}

void PeerTable::SubPeerExpire(std::time_t now, int seconds) {
    std::erase_if(m_peers, [=](const Peer& peer) { return now - peer.lastSeen >= seconds; });
}

void PeerTable::Remember(const RecentPacket& heard) {
    const auto oldest = m_recent.end() - 1;
    // Yields the last place if the sender is not found before it. A repeat of the sender's latest
    // packet moves to the front, anything else pushes out the oldest: with a repeat at index 2,
    // entries 0 and 1 move to 1 and 2 and the rest stay.
    auto replaced = std::ranges::find(m_recent.begin(), oldest, heard.sender, &RecentPacket::sender);
    if (!SaysTheSame(*replaced, heard)) {
        replaced = oldest;
    }
    std::move_backward(m_recent.begin(), replaced, replaced + 1);
    m_recent.front() = heard;
}

Peer* PeerTable::Find(Address address) {
    const auto found = std::ranges::find(m_peers, address, &Peer::address);
    return found != m_peers.end() ? &*found : nullptr;
}

Address PeerTable::GetElected() const {
    // Compared as they lie in memory, so that the last octet decides first: every cabinet must agree on that.
    Address elected = m_ownAddress;
    for (const Peer& peer : m_peers) {
        elected = peer.isExternal ? std::min(elected, peer.address) : elected;
    }
    return elected != m_ownAddress ? elected : 0;
}

int PeerTable::CountExternal() const {
    return static_cast<int>(std::ranges::count_if(m_peers, &Peer::isExternal));
}

Version PeerTable::GetHighest(Version Peer::*kind) const {
    // An empty list has no element to dereference.
    return m_peers.empty() ? 0 : *std::ranges::max_element(m_peers, {}, kind).*kind;
}

/// By the distance downwards from the own address, which wraps round to the highest.
void PeerTable::SubPeerSort() {
    // The unsigned difference wraps. For an own address ending in .5, peers at .3, .9 and .12 lie
    // at 2, 2^32 - 4 and 2^32 - 7, so the order is .3, .12, .9.
    std::ranges::sort(m_peers, {}, [own = common::SwapBytes(m_ownAddress)](const Peer& peer) {
        return own - common::SwapBytes(peer.address);
    });
}

}  // namespace kovra
