// Fetching from a neighbour: its versions, then their tables, then the chunks.

#include "APP/Network/MakerService/engine/Download/DownloadLoop.h"

namespace kovra {
namespace {

constexpr std::uint64_t kWholeImage = UINT64_MAX;
constexpr int kBusyPauseMs = 100;
constexpr int kPauseMs = 8;

/// Whether a VER reply for a version that is not older than the store's takes that one's place.
bool Replaces(const LanPacket& reply, const std::optional<VersionEntry>& own) {
    if (!own || own->version < reply.version) {
        return true;
    }
    const bool isOwnMarked = own->mark != 0;
    const bool differs = own->chunkCount != reply.valueA || own->size != reply.valueB;
    return reply.Has(kFlagMarked) ? differs : isOwnMarked;
}

}  // namespace

DownloadLoop::Outcome DownloadLoop::RunLanPass() {
    if (!Connect({m_plan.source.address, m_params.lanPort})) {
        return Fail();
    }
    if (const Outcome outcome = AskVersions(); outcome != Outcome::Done) {
        return outcome;
    }
    for (std::uint32_t major = m_store.StoreMinMajor(); major <= std::min(MajorOf(m_plan.target), kMaxVersions);
         ++major) {
        if (IsInterrupted()) {
            return Outcome::Restart;
        }
        std::unique_lock lock = m_store.FileLock();
        const std::optional<VersionEntry> entry = m_store.StoreVersionOfMajor(major);
        if (!entry || m_store.StoreVersionTooBig(entry->version) || m_store.StoreChunkInfoKnown(entry->version)) {
            continue;
        }
        lock.unlock();
        if (const Outcome outcome = AskTable(*entry); outcome != Outcome::Done) {
            // A neighbour that is behind has nothing more to give.
            return outcome == Outcome::Wait ? Outcome::Done : outcome;
        }
    }
    return TransferChunks();
}

DownloadLoop::Outcome DownloadLoop::AskVersions() {
    // Set beforehand, so that news which arrives meanwhile is not lost.
    if (SetSourceTried(true) && m_askedUpTo >= MajorOf(m_plan.target)) {
        return Outcome::Done;
    }
    for (std::uint32_t major = 1; major <= std::min(MajorOf(m_plan.target), kMaxVersions); ++major) {
        if (const Outcome outcome = AskVersion(major); outcome != Outcome::Done) {
            SetSourceTried(false);
            return outcome;
        }
        const bool isPeerBusy = m_downloader.With([](Shared& shared) { return shared.isPeerBusy; });
        if (isPeerBusy || !IsAtFullSpeed()) {
            SleepMs(isPeerBusy || IsBusy() ? kBusyPauseMs : kPauseMs);
        }
    }
    m_askedUpTo = MajorOf(m_plan.target);
    return Outcome::Done;
}

DownloadLoop::Outcome DownloadLoop::AskVersion(std::uint32_t major) {
    std::unique_lock lock = m_store.FileLock();
    const std::optional<VersionEntry> own = m_store.StoreVersionOfMajor(major);
    lock.unlock();

    const Version asked = own ? own->version : MakeVersion(major, 0);
    RecordRequest({.version = asked, .phase = Phase::Versions});
    const std::optional<LanPacket> reply = Exchange({PacketType::VER, kFlagRequest, asked, 0, kWholeImage});
    if (!reply || MajorOf(reply->version) != major) {
        return Fail();
    }
    if (reply->Has(kFlagNotAvailable) || reply->version < asked || !Replaces(*reply, own)) {
        return Outcome::Done;
    }
    if (reply->valueA == 0 || !IsPossibleChunkCount(reply->valueB, reply->valueA) ||
        !AdoptVersion(reply->version, reply->valueB, static_cast<std::uint32_t>(reply->valueA))) {
        return Fail();
    }
    RecordProgress({.version = reply->version, .phase = Phase::Versions});
    RefreshFigures(reply->version);
    return Outcome::Done;
}

DownloadLoop::Outcome DownloadLoop::AskTable(const VersionEntry& entry) {
    RecordRequest({.version = entry.version, .phase = Phase::Table});
    const std::optional<LanPacket> reply = Exchange({PacketType::CNK, kFlagRequest, entry.version, 0, kWholeImage});
    if (!reply) {
        return Fail();
    }
    if (!reply->Has(kFlagNotAvailable)) {
        return ReceiveTable(entry, *reply);
    }
    if (reply->version > entry.version) {
        SetSourceTried(false);
        return Fail();
    }
    return reply->version < entry.version ? Outcome::Wait : Outcome::Done;
}

DownloadLoop::Outcome DownloadLoop::ReceiveTable(const VersionEntry& entry, const LanPacket& reply) {
    const auto chunkCount = static_cast<std::uint32_t>(reply.valueA);
    const auto tableCrc = static_cast<std::uint32_t>(reply.valueA >> 32);
    if (chunkCount == 0 || chunkCount != entry.chunkCount) {
        SocketClose(m_socket);  // The table that follows would be taken for the next reply.
        return Outcome::Done;
    }
    if (reply.version != entry.version || reply.valueB != chunkCount * kPeerRecordSize) {
        return Fail();
    }
    RecordProgress({.version = entry.version, .phase = Phase::Table});
    const Buffer table(reply.valueB);
    if (table.IsEmpty() || !Receive(table.Bytes()) || Crc32Update(table.Bytes()) != tableCrc) {
        return Fail();
    }
    const std::optional<ChunkList> chunks = ReadPeerTable(table.Bytes(), entry.size);
    const vantu_version_entry* listed = FindListEntry(entry.version);
    if (!chunks || (listed != nullptr && Crc32Update(WriteCheckFile(*chunks)) != listed->checkCrc)) {
        return Fail();
    }

    // The check may take longer than the neighbour waits for a request.
    SocketClose(m_socket);
    RegisterTable(entry.version, *chunks);
    return VerifyStoredChunks(entry.version);
}

/// What will follow on the socket, which is empty when the neighbour has none of the range; nothing after a failure.
std::optional<ByteRange> DownloadLoop::RequestFromPeer(Version version, const ByteRange& range) {
    const auto reply = Exchange({PacketType::IMG, kFlagRequest, version, range.offset, range.length});
    if (!reply) {
        return std::nullopt;
    }
    if (reply->Has(kFlagNotAvailable)) {
        return ByteRange();
    }
    if (reply->version != version) {
        SetSourceTried(false);
        return std::nullopt;
    }
    const ByteRange data = {reply->valueA, reply->valueB};
    return data.offset >= range.offset && data.End() <= range.End() ? std::optional(data) : std::nullopt;
}

std::optional<LanPacket> DownloadLoop::Exchange(const LanPacket& request) {
    const LanGroup group = {m_params.groupId, m_downloader.With([](Shared& shared) { return shared.packetKey; })};
    WirePacket wire = LanPacketEncode(request, group, GetEth0Address(), m_sequence.Next());
    if (!Connect({m_plan.source.address, m_params.lanPort}) ||
        SocketSendWithTimeout(m_socket, wire, kTimeoutMs) != kOk || !Receive(wire)) {
        return std::nullopt;
    }
    const std::optional<LanPacket> reply = LanPacketDecode(wire, group, m_plan.source.address);
    if (!reply || reply->type != request.type || reply->Has(kFlagRequest)) {
        return std::nullopt;
    }
    m_downloader.With([&reply](Shared& shared) { shared.isPeerBusy = reply->Has(kFlagBusy); });
    return reply;
}

/// Answers what it was before.
bool DownloadLoop::SetSourceTried(bool isTried) {
    return m_downloader.With([&](Shared& shared) {
        Peer* peer = shared.peers.Find(m_plan.source.address);
        return peer != nullptr && std::exchange(peer->isTried, isTried);
    });
}

}  // namespace kovra
