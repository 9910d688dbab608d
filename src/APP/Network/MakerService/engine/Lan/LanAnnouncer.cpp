#include "APP/Network/MakerService/engine/Lan/LanAnnouncer.h"

namespace kovra {
namespace {

constexpr std::size_t kQueueSize = 8;
constexpr int kReceiverNice = 5;
constexpr int kSenderNice = 6;
constexpr int kBindWaitMs = 1100;
constexpr int kRebindPauseMs = 10000;
constexpr int kRepeatPauseMs = 500;
constexpr int kSendTimeoutMs = 1000;

}  // namespace

void LanAnnouncer::LanAnnouncerOpen(std::uint16_t port, const LanGroup& group, Version execVersion, bool enabled,
                                    Receiver receiver) {
    m_uiPort = port;
    m_execVersion = execVersion;
    m_groupId = group.groupId;
    m_keys = {group.key, group.key};
    m_bEnabled = enabled;
    m_receiver = std::move(receiver);
    if (port == 0) {
        return;
    }
    m_sendSocket = SocketOpenDatagram(0);
    if (!m_senderThread.ThreadStart([this] { RunSender(); }, kSenderNice)) {
        m_sendSocket.FdClose();
    }
    m_receiverThread.ThreadStart([this] { RunReceiver(); }, kReceiverNice);

    // The answers to the first announcement would be lost before that.
    Lock lock(m_mutex);
    m_changed.WaitFor(lock, std::chrono::milliseconds(kBindWaitMs), [this] { return m_bBound; });
}

void LanAnnouncer::LanAnnouncerStop() {
    for (ThreadHandle* thread : {&m_receiverThread, &m_senderThread}) {
        thread->ThreadCancel();
        thread->ThreadJoin();
    }
    if (CanSpeak()) {
        const CancelDisable noCancel;
        Broadcast(LanPacketEncode(MakeState(kFlagWithdraw), Current(), GetEth0Address(), m_sequence.Next()));
    }
    m_sendSocket.FdClose();
}

void LanAnnouncer::LanAnnouncerSetEnabled(bool enabled) {
    const Lock lock(m_mutex);
    m_bEnabled = enabled;
}

void LanAnnouncer::LanAnnouncerSetKey(const PacketKey& key) {
    const Lock lock(m_mutex);
    m_keys.keyCurrent = key;
}

void LanAnnouncer::LanAnnounceActive(bool active, int repeats) {
    Lock lock(m_mutex);
    AnnounceChange(lock, std::exchange(m_announced.active, active) != active, true,
                   active ? kFlagRequest : kFlagWithdraw, repeats);
}

void LanAnnouncer::LanAnnounceVersions(Version download, Version complete, int repeats) {
    Lock lock(m_mutex);
    const bool isChanged = m_announced.dlVersion != download || m_announced.compVersion != complete;
    m_announced.dlVersion = download;
    m_announced.compVersion = complete;
    AnnounceChange(lock, isChanged, m_announced.active, 0, repeats);
}

void LanAnnouncer::LanAnnounceExtDownload(bool isExternal, int repeats) {
    Lock lock(m_mutex);
    AnnounceChange(lock, std::exchange(m_announced.extDownload, isExternal) != isExternal, m_announced.active, 0,
                   repeats);
}

void LanAnnouncer::LanAnnounceBusy(bool busy, int repeats) {
    Lock lock(m_mutex);
    AnnounceChange(lock, std::exchange(m_announced.busy, busy) != busy, m_announced.active, 0, repeats);
}

void LanAnnouncer::LanAnnounceNotice(PacketType type, Version version, std::uint64_t valueA, std::uint64_t valueB,
                                     int repeats) {
    Lock lock(m_mutex);
    Put(lock, {type, kFlagNotice, version, valueA, valueB}, repeats);
}

void LanAnnouncer::LanAnnounceQuery(int repeats) {
    Lock lock(m_mutex);
    Put(lock, MakeState(kFlagRequest), repeats);
}

void LanAnnouncer::LanAnnounceWithdraw(int repeats) {
    Lock lock(m_mutex);
    Put(lock, MakeState(kFlagWithdraw), repeats);
}

LanPacket LanAnnouncer::MakeState(std::uint8_t flags) const {
    return {PacketType::NTFY, flags, m_execVersion, m_announced.dlVersion, m_announced.compVersion};
}

void LanAnnouncer::AnnounceChange(Lock& lock, bool isChanged, bool isHeard, std::uint8_t flags, int repeats) {
    m_bPending |= isChanged;
    if (m_bPending && isHeard && CanSpeak() && repeats != 0) {
        m_bPending = false;
        Put(lock, MakeState(flags), repeats);
    }
}

void LanAnnouncer::Put(Lock& lock, const LanPacket& packet, int repeats) {
    if (CanSpeak()) {
        m_changed.Wait(lock, [this] { return m_queue.size() < kQueueSize; });
        m_queue.push_back({packet, repeats});
        m_changed.Notify();
    }
}

void LanAnnouncer::RunSender() {
    Lock lock(m_mutex);
    for (;;) {
        m_changed.Wait(lock, [this] { return !m_queue.empty(); });
        auto [packet, repeats] = m_queue.front();
        m_queue.pop_front();
        m_changed.Notify();

        packet.flags |= (m_announced.busy ? kFlagBusy : 0) | (m_announced.extDownload ? kFlagExternal : 0);
        const WirePacket wire = LanPacketEncode(packet, Current(), GetEth0Address(), m_sequence.Next());
        while (repeats-- > 0) {
            lock.unlock();
            Broadcast(wire);
            lock.lock();
            m_changed.WaitFor(lock, PauseLength(kRepeatPauseMs), [this] { return m_queue.size() == kQueueSize; });
        }
    }
}

/// A packet that cannot be sent is lost.
void LanAnnouncer::Broadcast(const WirePacket& wire) const {
    SocketSendBroadcast(m_sendSocket, m_uiPort, wire, kSendTimeoutMs);
}

void LanAnnouncer::RunReceiver() {
    Descriptor socket;
    while (!(socket = SocketOpenDatagram(m_uiPort)).IsOpen()) {
        SleepMs(kRebindPauseMs);
    }
    const Address ownAddress = GetEth0Address();
    {
        const Lock lock(m_mutex);
        m_bBound = true;
        m_changed.Notify();
    }
    for (WirePacket wire;;) {
        SocketWaitReady(socket, Direction::Receive, kNoTimeout);
        if (const std::optional<Address> sender = SocketRecvNoWait(socket, wire); sender && *sender != ownAddress) {
            Receive(wire, *sender);
        }
    }
}

void LanAnnouncer::Receive(const WirePacket& wire, Address sender) {
    Lock lock(m_mutex);
    std::optional<LanPacket> packet = LanPacketDecode(wire, Current(), sender);
    if (!packet && m_keys.keyPrevious != m_keys.keyCurrent) {
        packet = LanPacketDecode(wire, {m_groupId, m_keys.keyPrevious}, sender);
    }
    if (!packet) {
        return;
    }
    lock.unlock();
    m_receiver(sender, *packet);
    lock.lock();
    if (m_announced.active && packet->Has(kFlagRequest)) {
        Put(lock, MakeState(0), 1);
    }
}

}  // namespace kovra
