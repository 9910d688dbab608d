// The lasting home of the software images: one version for each major, cut into chunks that arrive in any order.
#pragma once

#include <deque>

#include "APP/Network/MakerService/engine/Base/Thread.h"
#include "APP/Network/MakerService/engine/Store/StoreDevice.h"
#include "APP/Network/MakerService/engine/Store/StoreStatus.h"

namespace kovra {

/// One chunk in memory. It stays valid without the store's lock for as long as it is held.
struct ChunkImage {
    std::span<std::uint8_t> Bytes() const { return pages.Bytes().first(record.size); }

    Version version = 0;
    std::uint32_t index = 0;
    ChunkRecord record;
    Buffer pages;
};

/// Chunks from `first` to `last`, both included.
struct ChunkRun {
    bool operator==(const ChunkRun&) const = default;

    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

struct ByteRange {
    bool operator==(const ByteRange&) const = default;
    /// Saturates, since ranges come from peers.
    std::uint64_t End() const { return offset + std::min(length, UINT64_MAX - offset); }

    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct ReceivedChunks {
    ChunkRun run;
    ByteRange range;
};

class ChunkStore {
public:
    ChunkStore() = default;
    ~ChunkStore() { FileFinalize(); }

    // These need no lock.

    /// Opens the device and starts to check what it holds; the check has the lock until it is done.
    void FileInitialize(std::uint32_t magic, const StoreParams& params, StoreDevice::ErrorCallback onError);
    /// Has the check, a wipe, an import or an export end soon.
    void Abort() { m_bAborted = true; }
    /// Chunks that have not been flushed are lost.
    void FileFinalize();
    bool FileIsStartupDone() const { return !m_startup.ThreadIsAlive(); }

    bool StoreIsOpen() const { return m_device.IsOpen(); }
    StoreStatus GetStatus() const;
    std::uint64_t StoreUnflushedTotal() const;

    /// A cancellation point. Everything below needs it.
    [[nodiscard]] std::unique_lock<LongMutex> FileLock() { return std::unique_lock(m_lock); }

    // Versions.

    /// The configured size; 0 for the whole device.
    std::uint64_t StoreCapacity() const { return m_params.size; }
    std::uint32_t StoreMinMajor() const { return m_params.minMajor; }

    /// The entries from the lowest major up.
    std::uint32_t StoreVersionCount() const { return m_header.versionCount; }
    Version StoreVersionAt(std::uint32_t index) const { return m_header.Versions()[index].version; }

    /// Each gives nothing when there is no such version.
    std::optional<VersionEntry> StoreVersionOfMajor(std::uint32_t major) const;
    std::optional<VersionEntry> StoreVersionRecord(Version version) const;
    /// Each gives 0 when there is no such version.
    std::uint8_t StoreMarked(Version version) const;
    std::uint32_t StoreChunkCount(Version version) const;
    std::uint64_t StoreImageSize(Version version) const;

    bool StoreChunkInfoKnown(Version version) const;
    bool StoreComplete(Version version) const;
    bool StoreAllComplete() const;
    /// Such a version has an entry, so that the operator can be told, but is never written.
    bool StoreVersionTooBig(Version version) const;
    bool StoreCheckFits(Version version, std::uint64_t size, std::uint32_t chunkCount) const;
    std::uint64_t FileGetStoredBytes(Version version) const;

    /// Makes it the last version, which removes those of its major and above, unless it is there already just so.
    /// False, with nothing changed, for impossible figures or a hundredth version.
    bool FileCreateVersion(Version version, std::uint64_t size, std::uint32_t chunkCount);
    /// Removes and wipes that version and the later ones.
    void FileTruncateVersions(Version version);

    // Chunks.

    std::optional<ChunkRecord> FileGetChunkInfo(Version version, std::uint32_t index);
    /// Answers whether the record changed. The table is known from the moment that its records tile the image.
    bool FileSetChunkInfo(Version version, std::uint32_t index, const ChunkRecord& record);
    /// Reads the chunk from the device, and counts it as held when it is right.
    void FileCheckChunk(Version version, std::uint32_t index);

    /// The first run of missing chunks from that index on.
    std::optional<ChunkRun> StoreNextMissingRun(Version version, std::uint32_t first) const;
    /// The first run of held chunks within the range, and the range clipped to it.
    std::optional<ReceivedChunks> FileGetReceivedChunks(Version version, ByteRange range);
    std::optional<ByteRange> FileGetReceivedRange(Version version, ByteRange range);

    /// A chunk that is held, to be read. Null otherwise.
    std::shared_ptr<const ChunkImage> FileGetChunkImageGetBuffer(Version version, std::uint32_t index);
    /// Room for a chunk, to be filled, checked and put. Null when there is no such chunk or no memory.
    std::unique_ptr<ChunkImage> FileGetChunkImagePutBuffer(Version version, std::uint32_t index);
    /// The chunk is held from now on, and written by a later flush. It is dropped if its record has changed meanwhile.
    void FilePutChunkImage(std::unique_ptr<ChunkImage> image);

    /// Writes the changed tables, then the header if that has changed, or else the waiting chunks. Fails when the
    /// device is closed.
    Result FileFlush();

    // Whole images.

    Result FileImportVersion(const std::string& path, Version version, std::uint32_t chunkSize);
    /// Reads the device: flush first. A failure leaves no file.
    Result FileExportVersion(const std::string& path, Version version);

private:
    using SlotIndex = std::uint32_t;
    static constexpr SlotIndex kNoSlot = kMaxVersions;

    /// What is known of a version beside its entry, under the same index.
    struct Slot {
        bool IsReceived(std::uint32_t index) const { return received.empty() ? receivedCount != 0 : received[index]; }

        Buffer table;  ///< Only while it is resident.
        bool isValid = false;
        bool isDirty = false;
        std::uint32_t receivedCount = 0;
        std::vector<bool> received;  ///< Only while some chunks are held and some are not.
    };

    [[nodiscard]] std::unique_lock<std::mutex> FileStatusLock() const { return std::unique_lock(m_statusLock); }

    template <typename Change>
    void ChangeStatus(Change change) {
        const auto lock = FileStatusLock();
        change(m_status);
    }

    // StoreStartup.cpp
    void FileLoadHeader();
    void FileScanStore();
    std::optional<std::uint64_t> ProbeDataEnd(SlotIndex slot);
    void FileStartupCheck();
    void FileCheckVersion(SlotIndex slot);
    void FileCheckVersionEnd(SlotIndex slot, std::span<ThreadHandle> workers);

    // StoreVersions.cpp
    SlotIndex StoreVersionIndex(Version version) const;
    SlotIndex FindValidSlot(Version version) const;
    SlotIndex CountLowerMajors(Version version) const;
    bool Fits(const VersionEntry& entry) const { return EndOf(entry) <= m_device.GetCapacity(); }
    void RemoveVersionsFrom(SlotIndex first);
    /// Drops the slot's table and what is known of its chunks; with a count it has a zeroed table in their place.
    void FileResetVersionTables(SlotIndex slot, std::uint32_t chunkCount);
    void FileSaveHeader();

    // StoreTables.cpp
    std::span<ChunkRecord> FileGetChunkEntry(SlotIndex slot);
    std::span<ChunkRecord> Records(SlotIndex slot) const;
    void MakeCurrent(SlotIndex slot);
    bool ReadTable(SlotIndex slot);
    void SetTable(SlotIndex slot, Buffer table);
    void FlushTable(SlotIndex slot);
    void FileSetReceived(SlotIndex slot, std::uint32_t index, std::uint32_t size, bool isReceived);
    void FileClearReceived(SlotIndex slot);

    // StoreImages.cpp
    std::unique_ptr<ChunkImage> MakeImage(SlotIndex slot, std::uint32_t index);
    bool FileLoadChunkImage(SlotIndex slot, const ChunkRecord& record, Buffer& pages);
    bool IsIntact(SlotIndex slot, const ChunkRecord& record, Buffer& pages);
    bool FileWriteChunkImage(const ChunkImage& image);
    void DropUnflushed(const std::function<bool(const ChunkImage&)>& isDropped);
    Result ImportChunks(const Descriptor& file, SlotIndex slot, std::uint32_t chunkSize);
    bool ExportPages(const Descriptor& file, const VersionEntry& entry);

    StoreParams m_params;
    StoreDevice m_device;
    std::atomic<bool> m_bAborted = false;

    LongMutex m_lock;
    StoreHeader m_header;
    bool m_bHeaderDirty = false;
    std::array<Slot, kMaxVersions> m_slots;
    SlotIndex m_current = kNoSlot;  ///< The two whose tables stay resident, besides those that are dirty.
    SlotIndex m_previous = kNoSlot;
    std::deque<std::shared_ptr<const ChunkImage>> m_unflushed;  ///< The oldest first.

    mutable std::mutex m_statusLock;  ///< Nothing is taken inside it.
    StoreStatus m_status;

    ThreadHandle m_startup;
};

}  // namespace kovra
