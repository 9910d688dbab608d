// Opening and closing the store, and finding out what it holds.

#include "APP/Network/MakerService/engine/Store/ChunkStore.h"

namespace kovra {
namespace {

constexpr int kStartupNice = 9;
constexpr int kCheckWorkerNice = 10;

/// One reads while the other computes.
constexpr int kCheckWorkers = 2;

constexpr std::size_t kProbeSize = 512;

}  // namespace

void ChunkStore::FileInitialize(std::uint32_t magic, const StoreParams& params, StoreDevice::ErrorCallback onError) {
    std::unique_lock lock = FileLock();
    m_params = params;
    m_params.minMajor = std::max(params.minMajor, 1u);
    m_bAborted = false;
    m_header = {.magic = magic};
    m_bHeaderDirty = false;
    ChangeStatus([this](StoreStatus& status) {
        status = StoreStatus();
        status.m_minMajor = m_params.minMajor;
    });

    m_device.Open(params.storePath, params.size, std::move(onError));
    if (m_device.IsOpen()) {
        FileLoadHeader();
        FileScanStore();
    }

    // The lock passes to the check without ever being free.
    const auto check = [this] {
        const std::scoped_lock adopted(std::adopt_lock, m_lock);
        FileStartupCheck();
    };
    if (m_startup.ThreadStart(check, kStartupNice)) {
        lock.release();
    }
}

void ChunkStore::FileFinalize() {
    Abort();
    m_startup.ThreadJoin();
    const CancelDisable noCancel;
    const auto lock = FileLock();
    RemoveVersionsFrom(0);
    m_device.Close();
}

StoreStatus ChunkStore::GetStatus() const {
    const auto lock = FileStatusLock();
    StoreStatus status = m_status;
    status.m_bOpenFlag = m_device.GetOpenFlag();
    status.m_niFileError = m_device.GetLastError();
    status.m_uiSize = m_device.GetCapacity();
    return status;
}

std::uint64_t ChunkStore::StoreUnflushedTotal() const {
    const auto lock = FileStatusLock();
    return m_status.m_uiUnflushedTotal;
}

void ChunkStore::FileLoadHeader() {
    const auto copies = std::make_unique<std::array<StoreHeader, kHeaderCopies>>();
    for (std::size_t i = 0; i < kHeaderCopies; ++i) {
        m_device.FileReadAt(BytesOf((*copies)[i]), i * kHeaderSpacing);
    }
    const StoreHeader* elected = ElectHeader(*copies, m_header.magic);
    if (elected == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kHeaderCopies; ++i) {
        if (!std::ranges::equal(BytesOf((*copies)[i]), BytesOf(*elected))) {
            m_device.RepairHeader(BytesOf(*elected), i * kHeaderSpacing);
        }
    }
    m_header = *elected;
    m_header.reserved = {};
    ChangeStatus([this](StoreStatus& status) {
        for (const VersionEntry& entry : m_header.Versions()) {
            status.m_rows[status.m_versionCount++] = {.version = entry.version, .size = entry.size};
            status.m_uiUsedEnd = EndOf(entry);
        }
    });
}

void ChunkStore::FileScanStore() {
    for (SlotIndex slot = 0; slot < m_header.versionCount; ++slot) {
        // Taken for valid until reading the table says otherwise.
        m_slots[slot].isValid = true;
        if (FileGetChunkEntry(slot).empty()) {
            m_slots[slot].isValid = false;
        }
        if (const auto dataEnd = m_slots[slot].isValid ? ProbeDataEnd(slot) : std::nullopt) {
            const VersionEntry& entry = m_header.entries[slot];
            ChangeStatus([&](StoreStatus& status) { status.m_scan = {entry.version, entry.size, *dataEnd}; });
        }
    }
}

/// An estimate that takes the image to have been written from its start.
std::optional<std::uint64_t> ChunkStore::ProbeDataEnd(SlotIndex slot) {
    const VersionEntry& entry = m_header.entries[slot];
    bool isReadable = true;
    const auto isWritten = [&](std::uint64_t offset) {
        std::array<std::uint8_t, kProbeSize> block;
        isReadable &= m_device.FileReadAt(block, entry.dataOffset + offset);
        return block != decltype(block){};
    };
    if (isWritten(entry.size - std::min(entry.size, kProbeSize))) {
        return entry.size;
    }
    if (!isWritten(0)) {
        return std::nullopt;
    }
    const std::span<const ChunkRecord> chunks = Records(slot);
    std::size_t low = 0;
    for (std::size_t high = chunks.size() - 1; high - low > 1;) {
        const std::size_t middle = (low + high) / 2;
        (isWritten(chunks[middle].offset) ? low : high) = middle;
    }
    return isReadable ? std::optional(chunks[low].End()) : std::nullopt;
}

void ChunkStore::FileStartupCheck() {
    std::vector<SlotIndex> slots;
    std::uint32_t total = 0;
    for (SlotIndex slot = 0; slot < m_header.versionCount; ++slot) {
        if (m_slots[slot].isValid && MajorOf(m_header.entries[slot].version) >= m_params.minMajor) {
            slots.push_back(slot);
            total += m_header.entries[slot].chunkCount;
        }
    }
    ChangeStatus([total](StoreStatus& status) { status.m_check = {.isActive = true, .total = total}; });
    for (const SlotIndex slot : slots) {
        FileCheckVersion(slot);
    }
    ChangeStatus([](StoreStatus& status) { status.m_check.isActive = false; });
}

void ChunkStore::FileCheckVersion(SlotIndex slot) {
    const std::span<const ChunkRecord> chunks = FileGetChunkEntry(slot);
    std::atomic<std::size_t> next = 0;
    std::mutex turn;
    const auto FileCheckWorker = [&] {
        Buffer pages;
        for (std::size_t index = next++; index < chunks.size(); index = next++) {
            if (!m_bAborted && m_slots[slot].isValid && IsIntact(slot, chunks[index], pages)) {
                const std::scoped_lock lock(turn);
                FileSetReceived(slot, static_cast<std::uint32_t>(index), chunks[index].size, true);
            }
            ChangeStatus([](StoreStatus& status) { ++status.m_check.done; });
        }
    };
    std::array<ThreadHandle, kCheckWorkers> workers;
    for (ThreadHandle& worker : workers) {
        if (!worker.ThreadStart(FileCheckWorker, kCheckWorkerNice)) {
            FileCheckWorker();
        }
    }
    FileCheckVersionEnd(slot, workers);
}

void ChunkStore::FileCheckVersionEnd(SlotIndex slot, std::span<ThreadHandle> workers) {
    for (ThreadHandle& worker : workers) {
        worker.ThreadJoin();
    }
    SetTable(slot, {});
}

}  // namespace kovra
