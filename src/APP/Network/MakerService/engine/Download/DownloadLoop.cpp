// One pass after another: take up what has changed, choose a source, fetch, wait.

#include "APP/Network/MakerService/engine/Download/DownloadLoop.h"

namespace kovra {
namespace {

constexpr int kMaxFailures = 3;

constexpr int kJoinPauseMs = 500;
constexpr int kFailurePauseMs = 5000;
constexpr int kInternalErrorPauseMs = 300000;
constexpr int kExternalRetryMs = 1000;
constexpr int kLanRetryMs = 300000;

constexpr int kBusyPauseMs = 100;
constexpr int kLanPauseMs = 8;
constexpr int kFilePauseMs = 17;

constexpr std::uint32_t kNoticeSeconds = 60;
constexpr std::uint32_t kFullSpeedNoticeSeconds = 10;

constexpr unsigned kLanInterruptions = KovraDownloader::kLanChanged | KovraDownloader::kEnableChanged;
constexpr unsigned kExternalInterruptions =
    kLanInterruptions | KovraDownloader::kExtChanged | KovraDownloader::kListChanged;

}  // namespace

void DownloadLoop::SubImageDownload() {
    JoinShop();
    for (;;) {
        const Outcome outcome = RunPass();
        SendNotice();
        SocketClose(m_socket);
        CloseLocalFile();
        if (outcome != Outcome::Restart) {
            m_niFailures = 0;
            WaitForWork();
        }
    }
}

/// Withdrawing first makes the others forget what they knew of this address.
void DownloadLoop::JoinShop() {
    const Version complete = FindNewestComplete();
    m_announcer.LanAnnounceVersions(complete, complete, 0);
    for (const bool active : {false, true}) {
        m_announcer.LanAnnounceActive(active, 1);
        SleepMs(kJoinPauseMs);
    }
}

DownloadLoop::Outcome DownloadLoop::RunPass() {
    const bool isLanWanted = TakeUpChanges();
    MakePlan();
    if (!m_store.StoreIsOpen()) {
        m_announcer.LanAnnounceActive(false, 2);
        return Outcome::Wait;
    }
    if (m_plan.target == 0 || !(m_plan.isLanPossible || m_plan.isExtAvail) || HoldsTarget(false)) {
        return Outcome::Wait;
    }
    m_downloader.With([](Shared& shared) { shared.isComplete = false; });

    // The shop is asked first, and again whenever there is news of it.
    SetExternalMode(!m_plan.isLanPossible || (m_bExternalMode && m_plan.isExtAvail && !isLanWanted));
    if (m_bExternalMode) {
        return Attempt(&DownloadLoop::RunExternalPass);
    }
    const Outcome outcome = Attempt(&DownloadLoop::RunLanPass);
    if (outcome == Outcome::Failed) {
        m_downloader.SubPeerRemove(m_plan.source.address);
    }
    if (m_plan.isExtAvail && (outcome == Outcome::Done || outcome == Outcome::Failed)) {
        SetExternalMode(true);
        m_niFailures = 0;
        return Outcome::Restart;
    }
    return outcome;
}

/// Answers whether there is news that makes the shop worth asking.
bool DownloadLoop::TakeUpChanges() {
    const Address ownAddress = GetEth0Address();
    bool isLanWanted = false;
    const unsigned changes = m_downloader.With([&](Shared& shared) {
        shared.peers.SetOwnAddress(ownAddress);
        const Peer source = shared.peers.GetSource();
        if (Peer* peer = shared.peers.Find(source.address); peer && (shared.changes & KovraDownloader::kLanChanged)) {
            isLanWanted =
                source.address != m_plan.source.address || source.lastSeen != m_plan.source.lastSeen || source.offers;
            peer->offers = false;
        }
        m_plan.source = source;
        m_list = shared.list;
        shared.isTakingUp = true;
        return std::exchange(shared.changes, 0);
    });

    if (changes & KovraDownloader::kListChanged) {
        for (const vantu_version_entry& entry : m_list) {
            isLanWanted |= AdoptListEntry(entry);
        }
    }
    if (changes & KovraDownloader::kRescan) {
        if (const VersionFigures complete = GetFigures(FindNewestComplete()); complete.version != 0) {
            m_announcer.LanAnnounceNotice(PacketType::IMG, complete.version, 0, complete.imageSize, 1);
        }
        SetSourceTried(false);
    }

    // What was held back during a play is written as soon as that ends.
    if (m_store.StoreUnflushedTotal() != 0 && !IsBusy()) {
        const auto lock = m_store.FileLock();
        m_store.FileFlush();
    }
    return isLanWanted;
}

/// False when the store cannot take it.
bool DownloadLoop::AdoptVersion(Version version, std::uint64_t size, std::uint32_t chunkCount) {
    {
        const auto lock = m_store.FileLock();
        if (!m_store.StoreIsOpen() || !m_store.FileCreateVersion(version, size, chunkCount) ||
            m_store.FileFlush() != kOk) {
            return false;
        }
    }
    m_announcer.LanAnnounceNotice(PacketType::VER, version, 0, size, 1);
    return true;
}

/// Answers whether that has brought new work.
bool DownloadLoop::AdoptListEntry(const vantu_version_entry& entry) {
    const std::optional<std::uint32_t> chunkCount = CountChunks(entry);
    {
        const auto lock = m_store.FileLock();
        if (m_store.StoreVersionRecord(entry.version) && m_store.StoreChunkCount(entry.version) == chunkCount &&
            m_store.StoreImageSize(entry.version) == entry.imageSize && m_store.StoreMarked(entry.version) == 0) {
            return false;
        }
    }
    return chunkCount && AdoptVersion(entry.version, entry.imageSize, *chunkCount);
}

void DownloadLoop::MakePlan() {
    const Version newestStored = m_store.GetStatus().StoreProgressNewest();
    const Version newestListed = m_list.empty() ? 0 : m_list.back().version;
    const Version complete = FindNewestComplete();
    m_downloader.With([&](Shared& shared) {
        const Switches& switches = shared.switches;
        const bool isEnabled = switches.enable && m_store.StoreIsOpen();
        const bool hasServer = shared.extKeyAvail && newestListed != 0;
        const bool isOtherElected = shared.peers.GetElected() != 0;
        m_plan.isExtAvail = isEnabled && hasServer && switches.extAllowed && !isOtherElected;
        m_plan.isLanPossible = isEnabled && switches.lanAllowed && m_plan.source.address != 0;
        m_plan.mayRetry = isEnabled && (switches.lanAllowed || (hasServer && switches.extAllowed));
        m_plan.highestInShop = shared.peers.GetHighest(&Peer::downloadVersion);
        if (m_plan.isExtAvail || (hasServer && isOtherElected)) {
            m_plan.target = newestListed;
        } else {
            m_plan.target = m_plan.highestInShop != 0 ? m_plan.highestInShop : newestStored;
        }
        shared.extAvail = m_plan.isExtAvail;
        shared.newestComplete = complete;
    });
    RefreshFigures(0);
    m_downloader.With([](Shared& shared) { shared.isTakingUp = false; });
    m_announcer.LanAnnounceVersions(m_plan.isExtAvail ? m_plan.target : complete, complete, 1);
}

/// Whether the store has the target and, whole, every major up to it.
bool DownloadLoop::HoldsTarget(bool passesOverTooBig) {
    const Version newestOnOffer = std::max(m_plan.highestInShop, m_plan.isExtAvail ? m_plan.target : 0);
    const auto lock = m_store.FileLock();
    for (std::uint32_t major = 1; major <= MajorOf(m_plan.target); ++major) {
        const std::optional<VersionEntry> entry = m_store.StoreVersionOfMajor(major);
        if (!entry) {
            return false;
        }
        if (major < m_store.StoreMinMajor() || (passesOverTooBig && m_store.StoreVersionTooBig(entry->version))) {
            continue;
        }
        if (!m_store.StoreComplete(entry->version) ||
            (m_store.StoreMarked(entry->version) != 0 && entry->version <= newestOnOffer)) {
            return false;
        }
    }
    return m_store.StoreVersionRecord(m_plan.target).has_value();
}

DownloadLoop::Outcome DownloadLoop::Attempt(Outcome (DownloadLoop::*pass)()) {
    for (; m_niFailures < kMaxFailures; ++m_niFailures) {
        if (const Outcome outcome = (this->*pass)(); outcome != Outcome::Failed) {
            return outcome;
        }
    }
    return Outcome::Failed;
}

void DownloadLoop::WaitForWork() {
    RefreshFigures(0);
    const bool isHeld = m_plan.target != 0 && HoldsTarget(true);
    const bool isWhole = m_store.GetStatus().StoreProgressAllDone();
    m_downloader.With([&](Shared& shared) {
        shared.isComplete = isHeld && isWhole && shared.target.imageSize != 0 && shared.unflushedBytes == 0;
    });
    std::optional<std::uint64_t> limitMs;
    if (m_plan.target != 0 && !isHeld && m_plan.mayRetry) {
        limitMs = m_bExternalMode ? kExternalRetryMs : kLanRetryMs;
        SetExternalMode(false);
    }
    m_downloader.WaitForWakeUp(limitMs);
}

Version DownloadLoop::FindNewestComplete() {
    const auto lock = m_store.FileLock();
    Version newest = 0;
    for (std::uint32_t index = 0; index < m_store.StoreVersionCount(); ++index) {
        const Version version = m_store.StoreVersionAt(index);
        if (MajorOf(version) < m_store.StoreMinMajor()) {
            continue;
        }
        if (!m_store.StoreComplete(version)) {
            break;
        }
        newest = version;
    }
    return newest;
}

VersionFigures DownloadLoop::GetFigures(Version version) {
    const auto lock = m_store.FileLock();
    const VersionEntry entry = m_store.StoreVersionRecord(version).value_or(VersionEntry());
    return {version, entry.chunkCount, entry.size, m_store.FileGetStoredBytes(version)};
}

/// The target's, and those of the version that is being worked on, if any.
void DownloadLoop::RefreshFigures(Version job) {
    const VersionFigures target = GetFigures(m_plan.target);
    const VersionFigures jobFigures = GetFigures(job);
    const std::uint64_t unflushed = m_store.StoreUnflushedTotal();
    m_downloader.With([&](Shared& shared) {
        shared.target = target;
        shared.job = job != 0 ? jobFigures : shared.job;
        shared.unflushedBytes = unflushed;
    });
}

void DownloadLoop::SetExternalMode(bool isExternal) {
    m_bExternalMode = isExternal;
    m_downloader.With([isExternal](Shared& shared) { shared.isExternalMode = isExternal; });
}

void DownloadLoop::RecordRequest(Position request) {
    request.time = std::time(nullptr);
    m_downloader.With([&request](Shared& shared) { shared.lastRequest = request; });
}

void DownloadLoop::RecordProgress(Position progress) {
    progress.time = std::time(nullptr);
    m_downloader.With([&progress](Shared& shared) { shared.progress = progress; });
}

void DownloadLoop::NoteChunk(Version version, const ChunkRecord& chunk) {
    if (m_notice && (m_notice->version != version || chunk.offset < m_notice->range.offset)) {
        SendNotice();
    }
    if (!m_notice) {
        m_notice = {version, {chunk.offset, 0}, UptimeSeconds()};
    }
    m_notice->range.length = std::max(m_notice->range.End(), chunk.End()) - m_notice->range.offset;
    const bool isFast = m_downloader.With([](Shared& shared) { return shared.switches.lanFullSpeed; });
    if (UptimeSeconds() - m_notice->since >= (isFast ? kFullSpeedNoticeSeconds : kNoticeSeconds)) {
        SendNotice();
    }
}

void DownloadLoop::SendNotice() {
    if (const std::optional<Notice> notice = std::exchange(m_notice, std::nullopt)) {
        m_announcer.LanAnnounceNotice(PacketType::IMG, notice->version, notice->range.offset, notice->range.length, 1);
    }
}

bool DownloadLoop::IsInterrupted() {
    const unsigned interruptions = m_bExternalMode ? kExternalInterruptions : kLanInterruptions;
    return m_downloader.With([interruptions](Shared& shared) { return (shared.changes & interruptions) != 0; });
}

bool DownloadLoop::IsBusy() {
    return m_downloader.With([](Shared& shared) { return shared.switches.busy; });
}

bool DownloadLoop::IsAtFullSpeed() {
    return m_downloader.With([this](Shared& shared) {
        return m_bExternalMode ? shared.switches.extFullSpeed : shared.switches.lanFullSpeed;
    });
}

DownloadLoop::Pace DownloadLoop::GetPace(bool isFromFile) {
    if (IsAtFullSpeed()) {
        return {};
    }
    return m_downloader.With([&](Shared& shared) -> Pace {
        if (m_bExternalMode && !isFromFile) {
            return {shared.extReceiveSize != 0 ? shared.extReceiveSize : Pace().pieceSize, shared.extInterval};
        }
        if (shared.switches.busy || (shared.isPeerBusy && !isFromFile)) {
            return {kPageSize, kBusyPauseMs};
        }
        return {.pauseMs = static_cast<std::uint64_t>(isFromFile ? kFilePauseMs : kLanPauseMs)};
    });
}

DownloadLoop::Outcome DownloadLoop::Fail() {
    SocketClose(m_socket);
    SleepMs(kFailurePauseMs);
    return Outcome::Failed;
}

bool DownloadLoop::Connect(const Endpoint& endpoint) {
    if (!m_socket.IsOpen() || endpoint != m_connectedTo) {
        SocketClose(m_socket);
        m_connectedTo = endpoint;
        m_downloader.With([&endpoint](Shared& shared) { shared.connectedPeer = endpoint.address; });
        m_socket = SocketConnect(endpoint, kFetcherBuffers);
    }
    return m_socket.IsOpen();
}

bool DownloadLoop::Receive(std::span<std::uint8_t> bytes) {
    const Result result = SocketRecvWithTimeout(m_socket, bytes, kTimeoutMs);
    if (result == kPeerClosed) {
        m_downloader.With([](Shared& shared) { ++shared.closedCount; });
    }
    if (result != kOk) {
        SocketClose(m_socket);
    }
    return result == kOk;
}

void DownloadLoop::Report(Version version, const std::string& text, int code, std::uint64_t pauseMs) {
    if (m_params.onMessage) {
        m_params.onMessage(version, text, code);
        SleepMs(pauseMs);
    }
}

/// Only troubles with the file server are reported. The long pause keeps the reports from flooding the service.
void DownloadLoop::ReportInternal(Version version, const std::string& text, bool pauses) {
    if (m_bExternalMode && m_params.internalMessages && m_params.codeInternal != 0) {
        Report(version, text, m_params.codeInternal, pauses ? kInternalErrorPauseMs : 0);
    }
}

}  // namespace kovra
