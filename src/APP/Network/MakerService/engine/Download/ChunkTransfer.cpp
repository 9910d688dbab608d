// From a version's table to its last chunk, whatever the source.

#include <fcntl.h>

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/Download/DownloadLoop.h"

namespace kovra {
namespace {

/// How many bytes may wait in memory while a play keeps the disk to itself.
constexpr std::uint64_t kUnflushedLimit = 4096;
constexpr std::uint64_t kSlowLineUnflushedLimit = 262144;

constexpr int kCheckPauseMs = 8;
constexpr int kBusyCheckPauseMs = 100;

}  // namespace

void DownloadLoop::RegisterTable(Version version, const ChunkList& chunks) {
    bool isChanged = false;
    {
        const auto lock = m_store.FileLock();
        for (std::uint32_t index = 0; index < chunks.size(); ++index) {
            isChanged |= m_store.FileSetChunkInfo(version, index, chunks[index]);
        }
        m_store.FileFlush();
    }
    if (isChanged) {
        m_announcer.LanAnnounceNotice(PacketType::CNK, version, 0, chunks.back().End(), 1);
    }
}

/// The device may hold chunks of this version from before its table was lost.
DownloadLoop::Outcome DownloadLoop::VerifyStoredChunks(Version version) {
    for (auto run = FindMissingRun(version, 0); run; run = FindMissingRun(version, run->last + 1)) {
        for (std::uint32_t index = run->first; index <= run->last && m_store.StoreIsOpen(); ++index) {
            std::unique_lock lock = m_store.FileLock();
            const std::uint64_t stored = m_store.FileGetStoredBytes(version);
            m_store.FileCheckChunk(version, index);
            const bool isFound = m_store.FileGetStoredBytes(version) > stored;
            const ChunkRecord chunk = m_store.FileGetChunkInfo(version, index).value_or(ChunkRecord());
            lock.unlock();

            RecordProgress({.version = version, .phase = Phase::Check, .chunk = index, .offset = chunk.offset});
            RefreshFigures(version);
            if (isFound) {
                NoteChunk(version, chunk);
            }
            SleepMs(IsAtFullSpeed() ? 0 : IsBusy() ? kBusyCheckPauseMs : kCheckPauseMs);
        }
    }
    FinishVersion(version);
    if (!m_store.StoreIsOpen()) {
        return Outcome::Restart;
    }
    std::unique_lock lock = m_store.FileLock();
    const bool isKnown = m_store.StoreChunkInfoKnown(version);
    lock.unlock();
    return isKnown ? Outcome::Done : Fail();
}

DownloadLoop::Outcome DownloadLoop::TransferChunks() {
    if (IsBusy() && IsOverUnflushedLimit()) {
        return Outcome::Wait;
    }
    for (std::uint32_t major = m_store.StoreMinMajor(); major <= std::min(MajorOf(m_plan.target), kMaxVersions);
         ++major) {
        std::unique_lock lock = m_store.FileLock();
        const std::optional<VersionEntry> entry = m_store.StoreVersionOfMajor(major);
        if (entry && m_store.StoreVersionTooBig(entry->version)) {
            return Outcome::Wait;
        }
        if (!entry || !m_store.StoreChunkInfoKnown(entry->version) || m_store.StoreComplete(entry->version) ||
            (m_bExternalMode && FindListEntry(entry->version) == nullptr)) {
            continue;
        }
        lock.unlock();
        if (const Outcome outcome = TransferVersion(*entry); outcome != Outcome::Done) {
            return outcome;
        }
    }
    return Outcome::Done;
}

DownloadLoop::Outcome DownloadLoop::TransferVersion(const VersionEntry& entry) {
    RefreshFigures(entry.version);
    OpenLocalFile(entry);
    std::uint32_t next = 0;
    while (const std::optional<ChunkRun> run = FindMissingRun(entry.version, next)) {
        if (IsInterrupted()) {
            return Outcome::Restart;
        }
        if (const Outcome outcome = TransferRun(entry.version, *run, next); outcome != Outcome::Done) {
            return outcome;
        }
    }
    CloseLocalFile();
    FinishVersion(entry.version);
    return m_store.StoreIsOpen() ? Outcome::Done : Outcome::Restart;
}

/// One request and its reply. `next` becomes the chunk at which to look for the next run.
DownloadLoop::Outcome DownloadLoop::TransferRun(Version version, const ChunkRun& run, std::uint32_t& next) {
    const std::optional<ChunkRecord> first = FindChunk(version, run.first);
    const std::optional<ChunkRecord> last = FindChunk(version, run.last);
    if (!first || !last) {
        const int error = LastFileError();
        return FailInStore(
            version,
            first ? Format("KOVRA internal: image download: second FileGetChunkInfo() failed (fileerr=%d)", error)
                  : Format("KOVRA internal: image download: first FileGetChunkInfo() failed (fileerr=%d)", error));
    }
    const std::uint64_t start = first->offset + (HoldsChunk(version, run.first, *first) ? m_chunkArrival.bytes : 0);
    const ByteRange wanted = {start, last->End() - start};
    RecordRequest({0, version, Phase::Image, run.first, wanted.offset, wanted.length});

    const bool isFromFile = m_localFile.IsOpen();
    const std::optional<ByteRange> data = isFromFile ? wanted
                                          : m_bExternalMode
                                              ? RequestFromServer(version, FindListEntry(version)->imageUrl, wanted)
                                              : RequestFromPeer(version, wanted);
    if (!data) {
        return Fail();
    }
    if (data->length == 0) {
        next = run.last + 1;
        SleepMs(GetPace(false).pauseMs);
        return Outcome::Done;
    }

    for (next = run.first; next <= run.last; ++next) {
        const std::optional<ChunkRecord> chunk = FindChunk(version, next);
        if (!chunk) {
            return FailInStore(version, Format("KOVRA internal: image download: FileGetChunkInfo() failed (fileerr=%d)",
                                               LastFileError()));
        }
        if (chunk->End() <= data->offset) {
            continue;
        }
        if (chunk->offset >= data->End()) {
            break;
        }
        if (const Outcome outcome = TransferChunk(version, next, *chunk, *data); outcome != Outcome::Done) {
            return outcome;
        }
        // The data ended inside the chunk, or the file has proved bad: the next request starts here.
        if (m_chunk != nullptr) {
            break;
        }
    }
    if (m_bExternalMode) {
        SocketClose(m_socket);
    }
    return Outcome::Done;
}

DownloadLoop::Outcome DownloadLoop::TransferChunk(Version version, std::uint32_t index, const ChunkRecord& chunk,
                                                  const ByteRange& data) {
    if (IsHoldingWrites() && IsOverUnflushedLimit()) {
        ReportInternal(
            version,
            Format("KOVRA internal: image download: unflushed image buffer overflow (fileerr=%d)", LastFileError()),
            false);
        return Outcome::Wait;
    }
    if (!HoldsChunk(version, index, chunk)) {
        std::unique_lock lock = m_store.FileLock();
        m_chunk = m_store.FileGetChunkImagePutBuffer(version, index);
        lock.unlock();
        SetArrival({});
        if (!HoldsChunk(version, index, chunk)) {
            return FailInStore(
                version, Format("KOVRA internal: image download: FileGetChunkImagePutBuffer() failed (fileerr=%d)",
                                LastFileError()));
        }
    }
    if (std::max(data.offset, chunk.offset) != chunk.offset + m_chunkArrival.bytes) {
        return Fail();
    }
    if (const Outcome outcome = ReceivePieces(std::min(data.End(), chunk.End()) - chunk.offset);
        outcome != Outcome::Done) {
        return outcome;
    }
    return m_chunkArrival.bytes == chunk.size ? StoreChunk() : Outcome::Done;
}

/// Fills the chunk up to so many bytes, unless the local file fails.
DownloadLoop::Outcome DownloadLoop::ReceivePieces(std::uint64_t end) {
    const bool isFromFile = m_localFile.IsOpen();
    for (std::uint64_t done = m_chunkArrival.bytes; done < end; done = m_chunkArrival.bytes) {
        RecordProgress({0, m_chunk->version, Phase::Image, m_chunk->index, m_chunk->record.offset, done});
        if (IsInterrupted()) {
            return Outcome::Restart;
        }
        const Pace pace = GetPace(isFromFile);
        const auto piece = m_chunk->Bytes().subspan(done, std::min(pace.pieceSize, end - done));
        if (isFromFile && !m_localFile.ReadAt(piece, m_chunk->record.offset + done)) {
            CloseLocalFile();
            return Outcome::Done;
        }
        if (!isFromFile && !Receive(piece)) {
            ReportInternal(
                m_chunk->version,
                Format("KOVRA internal: image download: image SocketRecvWithTimeout() (err=%d)", SocketGetLastError()));
            return Fail();
        }
        SetArrival({done + piece.size(), Crc32Update(piece, m_chunkArrival.crc)});
        SleepMs(pace.pauseMs);
    }
    return Outcome::Done;
}

DownloadLoop::Outcome DownloadLoop::StoreChunk() {
    const Version version = m_chunk->version;
    const ChunkRecord chunk = m_chunk->record;
    const bool isIntact = m_chunkArrival.crc == chunk.crc;
    SetArrival({});
    if (!isIntact && m_localFile.IsOpen()) {
        CloseLocalFile();
        return Outcome::Done;
    }
    if (!isIntact) {
        if (m_bExternalMode) {
            Report(version, FindListEntry(version)->imageUrl, m_params.codeChunkCrc, GetPace(false).pauseMs);
        }
        return Fail();
    }

    const bool flushes = !IsHoldingWrites();
    {
        const auto lock = m_store.FileLock();
        m_store.FilePutChunkImage(std::move(m_chunk));
        if (flushes) {
            m_store.FileFlush();
        }
    }
    RefreshFigures(version);
    if (!m_store.StoreIsOpen()) {
        return Outcome::Restart;
    }
    NoteChunk(version, chunk);
    m_niFailures = 0;
    return Outcome::Done;
}

void DownloadLoop::FinishVersion(Version version) {
    const bool flushes = !IsBusy();
    {
        const auto lock = m_store.FileLock();
        if ((flushes && m_store.FileFlush() != kOk) || !m_store.StoreComplete(version)) {
            return;
        }
    }
    const Version complete = FindNewestComplete();
    m_downloader.With([complete](Shared& shared) { shared.newestComplete = complete; });
    m_announcer.LanAnnounceVersions(std::max(m_plan.isExtAvail ? m_plan.target : 0, complete), complete, 1);
    if (m_params.onComplete) {
        m_params.onComplete(version);
    }
}

void DownloadLoop::OpenLocalFile(const VersionEntry& entry) {
    CloseLocalFile();
    if (m_bExternalMode && m_plan.source.address != 0) {
        return;
    }
    Descriptor file(open(MakeImagePath(m_params.imagePathPattern, entry.version).c_str(), O_RDONLY | O_CLOEXEC));
    if (std::cmp_equal(file.Size(), entry.size)) {
        m_localFile = std::move(file);
        m_downloader.With([](Shared& shared) { shared.usesLocalFile = true; });
    }
}

void DownloadLoop::CloseLocalFile() {
    m_localFile.FdClose();
    m_downloader.With([](Shared& shared) { shared.usesLocalFile = false; });
}

void DownloadLoop::SetArrival(const Arrival& arrival) {
    m_chunkArrival = arrival;
    m_downloader.With([&](Shared& shared) {
        shared.chunkVersion = m_chunk != nullptr ? m_chunk->version : 0;
        shared.chunkBytes = arrival.bytes;
    });
}

bool DownloadLoop::HoldsChunk(Version version, std::uint32_t index, const ChunkRecord& chunk) const {
    return m_chunk != nullptr && m_chunk->version == version && m_chunk->index == index && m_chunk->record == chunk;
}

bool DownloadLoop::IsOverUnflushedLimit() const {
    const bool isSlowLine = m_params.lineType == LineType::Mobile || m_params.lineType == LineType::Isdn;
    return m_store.StoreUnflushedTotal() > (m_bExternalMode && isSlowLine ? kSlowLineUnflushedLimit : kUnflushedLimit);
}

int DownloadLoop::LastFileError() const {
    return m_store.GetStatus().StoreLastFileError();
}

DownloadLoop::Outcome DownloadLoop::FailInStore(Version version, const std::string& text) {
    SocketClose(m_socket);
    ReportInternal(version, text);
    return Fail();
}

std::optional<ChunkRun> DownloadLoop::FindMissingRun(Version version, std::uint32_t first) {
    const auto lock = m_store.FileLock();
    return m_store.StoreNextMissingRun(version, first);
}

std::optional<ChunkRecord> DownloadLoop::FindChunk(Version version, std::uint32_t index) {
    const auto lock = m_store.FileLock();
    const std::optional<ChunkRecord> chunk = m_store.FileGetChunkInfo(version, index);
    return m_store.StoreChunkInfoKnown(version) ? chunk : std::nullopt;
}

const vantu_version_entry* DownloadLoop::FindListEntry(Version version) const {
    const auto found = std::ranges::find(m_list, version, &vantu_version_entry::version);
    return found != m_list.end() ? &*found : nullptr;
}

}  // namespace kovra
