// Tells the shop by broadcast what this cabinet runs, fetches and holds, and hears the same from the others.
#pragma once

#include <deque>

#include "APP/Network/MakerService/engine/Base/Socket.h"
#include "APP/Network/MakerService/engine/Base/Thread.h"
#include "APP/Network/MakerService/engine/Lan/LanPacket.h"

namespace kovra {

/// Any thread may call between open and stop. `repeats` is how often a packet goes out, half a second apart; a change
/// with none waits for the next one. A call waits while eight packets are queued.
class LanAnnouncer {
public:
    using Receiver = std::function<void(Address sender, const LanPacket& packet)>;

    ~LanAnnouncer() { LanAnnouncerStop(); }

    /// Waits about a second at most for its port. With port 0 it stays mute and deaf.
    void LanAnnouncerOpen(std::uint16_t port, const LanGroup& group, Version execVersion, bool enabled,
                          Receiver receiver);
    /// Withdraws from the shop.
    void LanAnnouncerStop();

    void LanAnnouncerSetEnabled(bool enabled);
    /// The key that it was opened with is still understood.
    void LanAnnouncerSetKey(const PacketKey& key);

    /// Joining asks the others to announce themselves. The three below speak only while the cabinet has joined.
    void LanAnnounceActive(bool active, int repeats);
    void LanAnnounceVersions(Version download, Version complete, int repeats);
    void LanAnnounceExtDownload(bool isExternal, int repeats);
    void LanAnnounceBusy(bool busy, int repeats);

    void LanAnnounceNotice(PacketType type, Version version, std::uint64_t valueA, std::uint64_t valueB, int repeats);
    void LanAnnounceQuery(int repeats);
    void LanAnnounceWithdraw(int repeats);

private:
    using Lock = std::unique_lock<std::mutex>;

    struct Announcement {
        LanPacket packet;
        int repeats = 0;
    };

    LanPacket MakeState(std::uint8_t flags) const;
    bool CanSpeak() const { return m_bEnabled && m_sendSocket.IsOpen(); }
    void AnnounceChange(Lock& lock, bool isChanged, bool isHeard, std::uint8_t flags, int repeats);
    void Put(Lock& lock, const LanPacket& packet, int repeats);

    void RunSender();
    void Broadcast(const WirePacket& wire) const;
    void RunReceiver();
    void Receive(const WirePacket& wire, Address sender);

    /// Packets go out with the current key; the one that the announcer was opened with is still understood.
    struct Keys {
        PacketKey keyCurrent{};
        PacketKey keyPrevious{};
    };

    /// What this cabinet tells the shop.
    struct Announced {
        bool active = false;  ///< It takes part in the shop's distribution.
        bool busy = false;
        bool extDownload = false;
        Version dlVersion = 0;
        Version compVersion = 0;
    };

    LanGroup Current() const { return {m_groupId, m_keys.keyCurrent}; }

    std::uint16_t m_uiPort = 0;
    std::uint32_t m_groupId = 0;
    Version m_execVersion = 0;
    Receiver m_receiver;
    Descriptor m_sendSocket;

    std::mutex m_mutex;
    Condition m_changed;
    Keys m_keys;
    bool m_bEnabled = false;
    Announced m_announced;
    bool m_bPending = true;  ///< A change has not gone out yet.
    bool m_bBound = false;
    std::deque<Announcement> m_queue;
    Sequence m_sequence;

    ThreadHandle m_senderThread;
    ThreadHandle m_receiverThread;
};

}  // namespace kovra
