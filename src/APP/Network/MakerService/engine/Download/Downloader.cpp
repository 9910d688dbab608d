#include "APP/Network/MakerService/engine/Download/Downloader.h"

namespace kovra {
namespace {

constexpr std::size_t kMaxCredentials = 31;

bool StandsForElection(const Switches& switches) {
    return switches.announceExtAlways || (switches.announceExt && switches.extAllowed);
}

bool HasEveryMajor(std::span<const vantu_version_entry> list) {
    std::uint32_t major = 0;
    return list.size() <= kMaxVersions &&
           std::ranges::all_of(list, [&major](const auto& entry) { return MajorOf(entry.version) == ++major; });
}

}  // namespace

void KovraDownloader::SubDownloaderInit(const KovraParams& params) {
    m_shared.switches = {.enable = true, .lanAllowed = true, .announceExt = true, .announcing = !params.lanSilent};
    m_shared.lineType = params.lineType;
    m_shared.packetKey = params.packetKey;
    m_shared.peers.SetOwnAddress(GetEth0Address());
    m_announcer.LanAnnouncerOpen(params.lanPort, {params.groupId, params.packetKey}, params.execVersion,
                                 !params.lanSilent,
                                 [this](Address sender, const LanPacket& packet) { SubPeerAnnounced(sender, packet); });
}

void KovraDownloader::SubDownloaderFinal() {
    m_announcer.LanAnnouncerStop();
}

void KovraDownloader::Signal(unsigned changes) {
    m_shared.changes |= changes;
    m_shared.isWoken = true;
    m_woken.Notify();
}

bool KovraDownloader::SetSwitch(bool Switches::*which, bool value, Change change) {
    const bool isChanged = std::exchange(m_shared.switches.*which, value) != value;
    if (isChanged) {
        Signal(change);
    }
    return isChanged;
}

void KovraDownloader::SetExternalSwitch(bool Switches::*which, bool value) {
    const std::scoped_lock lock(m_mutex);
    const Switches old = m_shared.switches;
    m_shared.switches.*which = value;
    const bool stands = StandsForElection(m_shared.switches);
    if (stands != StandsForElection(old) || m_shared.switches.extAllowed != old.extAllowed) {
        Signal(kExtChanged);
        m_announcer.LanAnnounceExtDownload(stands, 1);
    }
}

void KovraDownloader::SubSetRescan() {
    const std::scoped_lock lock(m_mutex);
    Signal(kRescan);
}

void KovraDownloader::SubSetEnable(bool enable) {
    const std::scoped_lock lock(m_mutex);
    SetSwitch(&Switches::enable, enable, kEnableChanged);
}

void KovraDownloader::SubSetBusy(bool busy) {
    const std::scoped_lock lock(m_mutex);
    if (SetSwitch(&Switches::busy, busy, kBusyChanged)) {
        m_announcer.LanAnnounceBusy(busy, 1);
    }
}

void KovraDownloader::SubSetLanAllowed(bool allowed) {
    const std::scoped_lock lock(m_mutex);
    SetSwitch(&Switches::lanAllowed, allowed, kLanChanged);
}

void KovraDownloader::SubSetVersionList(std::span<const vantu_version_entry> list) {
    if (!HasEveryMajor(list)) {
        list = {};
    }
    const std::scoped_lock lock(m_mutex);
    if (!std::ranges::equal(list, m_shared.list)) {
        m_shared.list.assign(list.begin(), list.end());
        m_shared.newestListed = list.empty() ? 0 : list.back().version;
        Signal(kListChanged);
    }
}

void KovraDownloader::SubSetServerInfo(const std::optional<vantu_download_param>& info) {
    const bool hasCredentials = info && info->credentials.size() <= kMaxCredentials;
    const std::string authorization = hasCredentials ? Base64Encode(info->credentials) : "";
    const std::scoped_lock lock(m_mutex);
    bool isChanged = std::exchange(m_shared.authorization, authorization) != authorization;
    if (info) {
        isChanged |= std::exchange(m_shared.extReceiveSize, info->receiveSize) != info->receiveSize;
        isChanged |= std::exchange(m_shared.extInterval, info->interval) != info->interval;
    }
    m_shared.extKeyAvail = !authorization.empty();
    if (isChanged) {
        Signal(kListChanged);
    }
}

void KovraDownloader::SubSetExtFullSpeed(bool fullSpeed) {
    const std::scoped_lock lock(m_mutex);
    m_shared.switches.extFullSpeed = fullSpeed;
}

void KovraDownloader::SubSetLanFullSpeed(bool fullSpeed) {
    const std::scoped_lock lock(m_mutex);
    m_shared.switches.lanFullSpeed = fullSpeed;
}

void KovraDownloader::SubSetAnnouncerFlag(bool announcing) {
    const std::scoped_lock lock(m_mutex);
    m_shared.switches.announcing = announcing;
    m_announcer.LanAnnouncerSetEnabled(announcing);
}

void KovraDownloader::SubSetLanKey(const PacketKey& key) {
    const std::scoped_lock lock(m_mutex);
    m_shared.packetKey = key;
    m_announcer.LanAnnouncerSetKey(key);
}

void KovraDownloader::SubResetClosedCount() {
    const std::scoped_lock lock(m_mutex);
    m_shared.closedCount = 0;
}

/// Tells the loop what the edit has changed for it.
template <typename Edit>
void KovraDownloader::EditPeers(Edit edit) {
    const std::scoped_lock lock(m_mutex);
    PeerTable& peers = m_shared.peers;
    const Address source = peers.GetSource().address;
    const bool wasElected = peers.GetElected() == 0;
    const Version highest = peers.GetHighest(&Peer::downloadVersion);
    edit(peers);
    const unsigned changes = (peers.GetSource().address != source ? kLanChanged : 0u) |
                             ((peers.GetElected() == 0) != wasElected ? kExtChanged : 0u);
    if (changes != 0 || peers.GetHighest(&Peer::downloadVersion) != highest) {
        Signal(changes);
    }
}

KovraDownloader::Offer KovraDownloader::JudgeOffer(const LanPacket& packet) {
    if (!packet.Has(kFlagNotice)) {
        return Offer::Nothing;
    }
    if (packet.type == PacketType::NTFY) {
        return Offer::Data;
    }
    const auto lock = m_store.FileLock();
    const std::optional<VersionEntry> own = m_store.StoreVersionOfMajor(MajorOf(packet.version));
    if (!own || own->version < packet.version) {
        return Offer::OtherVersion;
    }
    if (packet.type == PacketType::VER) {
        return own->version == packet.version && m_store.StoreMarked(own->version) != 0 ? Offer::OtherVersion
                                                                                        : Offer::Nothing;
    }
    if (own->version != packet.version || MajorOf(own->version) < m_store.StoreMinMajor() ||
        m_store.StoreComplete(own->version)) {
        return Offer::Nothing;
    }
    const ByteRange range = {packet.valueA, packet.valueB};
    const bool lacksIt = (packet.type == PacketType::CNK && !m_store.StoreChunkInfoKnown(own->version)) ||
                         (packet.type == PacketType::IMG && m_store.FileGetReceivedRange(own->version, range) != range);
    return lacksIt ? Offer::Data : Offer::Nothing;
}

void KovraDownloader::SubPeerAnnounced(Address sender, const LanPacket& packet) {
    const Offer offer = JudgeOffer(packet);
    const RecentPacket heard = {std::time(nullptr), sender, packet, offer != Offer::Nothing};
    EditPeers([&](PeerTable& peers) {
        peers.Remember(heard);
        if (packet.Has(kFlagWithdraw)) {
            peers.SubPeerRemove(sender);
            return;
        }
        if (peers.SubPeerSeen(heard)) {
            Signal(kLanChanged);
        }
        if (Peer* peer = peers.Find(sender); peer != nullptr && offer == Offer::OtherVersion) {
            peer->isTried = false;
        }
        const bool isNews = packet.type == PacketType::NTFY && packet.version != 0
                                ? peers.SubPeerSetVersions(sender, packet.version, static_cast<Version>(packet.valueA),
                                                           static_cast<Version>(packet.valueB))
                                : heard.offers;
        if (isNews && sender == peers.GetSource().address) {
            Signal(0);
        }
    });
}

void KovraDownloader::SubPeerRemove(Address address) {
    EditPeers([address](PeerTable& peers) { peers.SubPeerRemove(address); });
}

void KovraDownloader::SubPeerExpire(int seconds) {
    EditPeers([seconds](PeerTable& peers) { peers.SubPeerExpire(std::time(nullptr), seconds); });
}

bool KovraDownloader::SubIsSettled() {
    const std::scoped_lock lock(m_mutex);
    return m_shared.changes == 0 && !m_shared.isTakingUp;
}

DownloaderStatus KovraDownloader::SubCopyStatus() {
    const std::scoped_lock lock(m_mutex);
    return m_shared;
}

bool KovraDownloader::SubGetEnable() {
    return Get([](const Shared& shared) { return shared.switches.enable; });
}

Version KovraDownloader::SubGetTargetVersion() {
    return Get([](const Shared& shared) { return shared.target.version; });
}

std::uint64_t KovraDownloader::SubGetStoredBytes() {
    return Get([](const Shared& shared) { return shared.target.storedBytes; });
}

std::uint64_t KovraDownloader::SubGetImageSize() {
    return Get([](const Shared& shared) { return shared.target.imageSize; });
}

std::uint64_t KovraDownloader::SubGetChunkBytes() {
    return Get([](const Shared& shared) { return shared.chunkBytes; });
}

std::uint64_t KovraDownloader::SubGetChunkBytesOf(Version version) {
    return Get([version](const Shared& shared) {
        return version != 0 && shared.chunkVersion == version ? shared.chunkBytes : 0;
    });
}

bool KovraDownloader::SubGetExtKeyAvail() {
    return Get([](const Shared& shared) { return shared.extKeyAvail; });
}

bool KovraDownloader::SubGetExtAvail() {
    return Get([](const Shared& shared) { return shared.extAvail; });
}

Version KovraDownloader::SubGetLanMaxDownload() {
    return Get([](const Shared& shared) { return shared.peers.GetHighest(&Peer::downloadVersion); });
}

Version KovraDownloader::SubGetLanMaxComplete() {
    return Get([](const Shared& shared) { return shared.peers.GetHighest(&Peer::completeVersion); });
}

Version KovraDownloader::SubGetLanMaxExec() {
    return Get([](const Shared& shared) { return shared.peers.GetHighest(&Peer::execVersion); });
}

Address KovraDownloader::SubGetExtPeerAddress() {
    return Get([](const Shared& shared) { return shared.peers.GetElected(); });
}

int KovraDownloader::SubGetExtPeerCount() {
    return Get([](const Shared& shared) { return shared.peers.CountExternal(); });
}

void KovraDownloader::WaitForWakeUp(std::optional<std::uint64_t> limitMs) {
    std::unique_lock lock(m_mutex);
    const auto isWoken = [this] { return m_shared.isWoken; };
    m_shared.isWaiting = true;
    if (limitMs) {
        m_woken.WaitFor(lock, PauseLength(*limitMs), isWoken);
    } else {
        m_woken.Wait(lock, isWoken);
    }
    m_shared.isWaiting = false;
    m_shared.isWoken = false;
}

}  // namespace kovra
