// Moving image bytes into and out of the store: chunk by chunk, and as whole files.

#include <fcntl.h>

#include "APP/Network/MakerService/engine/Store/ChunkStore.h"

namespace kovra {
namespace {

constexpr std::size_t kExportPiece = 16 * kPageSize;
constexpr mode_t kExportPermissions = 0644;

}  // namespace

std::unique_ptr<ChunkImage> ChunkStore::MakeImage(SlotIndex slot, std::uint32_t index) {
    const std::span<const ChunkRecord> records = slot != kNoSlot ? FileGetChunkEntry(slot) : std::span<ChunkRecord>();
    if (index >= records.size() || !m_slots[slot].isValid) {
        return nullptr;
    }
    Buffer pages(StoreRoundUp4K(records[index].size));
    if (pages.IsEmpty()) {
        return nullptr;
    }
    return std::make_unique<ChunkImage>(
        ChunkImage{m_header.entries[slot].version, index, records[index], std::move(pages)});
}

/// Grows the buffer when it is too small.
bool ChunkStore::FileLoadChunkImage(SlotIndex slot, const ChunkRecord& record, Buffer& pages) {
    const std::size_t size = StoreRoundUp4K(record.size);
    if (pages.Bytes().size() < size) {
        pages = Buffer(size);
    }
    return !pages.IsEmpty() &&
           m_device.FileReadAt(pages.Bytes().first(size), m_header.entries[slot].dataOffset + record.offset);
}

bool ChunkStore::IsIntact(SlotIndex slot, const ChunkRecord& record, Buffer& pages) {
    return FileLoadChunkImage(slot, record, pages) && Crc32Update(pages.Bytes().first(record.size)) == record.crc;
}

void ChunkStore::FileCheckChunk(Version version, std::uint32_t index) {
    const std::optional<ChunkRecord> record = FileGetChunkInfo(version, index);
    const SlotIndex slot = FindValidSlot(version);
    if (record && slot != kNoSlot && m_device.IsOpen()) {
        const bool endsWithin = m_header.entries[slot].dataOffset + record->End() < m_device.GetDeviceSize();
        Buffer pages;
        FileSetReceived(slot, index, record->size, endsWithin && IsIntact(slot, *record, pages));
    }
}

std::shared_ptr<const ChunkImage> ChunkStore::FileGetChunkImageGetBuffer(Version version, std::uint32_t index) {
    for (const auto& waiting : m_unflushed) {
        if (waiting->version == version && waiting->index == index) {
            return waiting;
        }
    }
    const SlotIndex slot = FindValidSlot(version);
    std::unique_ptr<ChunkImage> image = MakeImage(slot, index);
    if (image == nullptr || !m_slots[slot].IsReceived(index) ||
        !FileLoadChunkImage(slot, image->record, image->pages)) {
        return nullptr;
    }
    return image;
}

std::unique_ptr<ChunkImage> ChunkStore::FileGetChunkImagePutBuffer(Version version, std::uint32_t index) {
    return m_device.IsOpen() ? MakeImage(FindValidSlot(version), index) : nullptr;
}

void ChunkStore::FilePutChunkImage(std::unique_ptr<ChunkImage> image) {
    const bool isCurrent = FileGetChunkInfo(image->version, image->index) == image->record;
    const SlotIndex slot = FindValidSlot(image->version);
    if (!isCurrent || slot == kNoSlot || m_slots[slot].IsReceived(image->index)) {
        return;
    }
    // In this order nobody sees a chunk as held and written before it is.
    ChangeStatus([&](StoreStatus& status) { status.m_uiUnflushedTotal += image->record.size; });
    FileSetReceived(slot, image->index, image->record.size, true);
    m_unflushed.push_back(std::move(image));
}

bool ChunkStore::FileWriteChunkImage(const ChunkImage& image) {
    const VersionEntry& entry = m_header.entries[StoreVersionIndex(image.version)];
    return m_device.FileWriteAt(image.pages.Bytes(), entry.dataOffset + image.record.offset);
}

void ChunkStore::DropUnflushed(const std::function<bool(const ChunkImage&)>& isDropped) {
    std::erase_if(m_unflushed, [&](const auto& image) {
        if (!isDropped(*image)) {
            return false;
        }
        ChangeStatus([&](StoreStatus& status) { status.m_uiUnflushedTotal -= image->record.size; });
        return true;
    });
}

Result ChunkStore::FileFlush() {
    for (SlotIndex slot = 0; slot < m_header.versionCount; ++slot) {
        if (m_slots[slot].isDirty) {
            FlushTable(slot);
        }
    }
    if (m_bHeaderDirty) {
        FileSaveHeader();
    } else {
        bool hasFailed = false;
        DropUnflushed([&](const ChunkImage& image) {
            hasFailed = hasFailed || !FileWriteChunkImage(image);
            return !hasFailed;
        });
    }
    return m_device.IsOpen() ? kOk : kFailure;
}

Result ChunkStore::FileImportVersion(const std::string& path, Version version, std::uint32_t chunkSize) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const std::int64_t size = file.Size();
    if (!m_device.IsOpen() || size <= 0 || chunkSize == 0 || chunkSize % kPageSize != 0 || chunkSize > kMaxChunkSize) {
        return kFailure;
    }
    const std::uint64_t chunkCount = (std::uint64_t(size) + chunkSize - 1) / chunkSize;
    if (chunkCount > UINT32_MAX || !StoreCheckFits(version, size, static_cast<std::uint32_t>(chunkCount))) {
        return kFailure;
    }

    ChangeStatus([](StoreStatus& status) { status.m_bImporting = true; });
    for (SlotIndex slot = StoreVersionIndex(version); slot < m_header.versionCount; ++slot) {
        m_slots[slot].isValid = false;
        FileClearReceived(slot);
    }
    FileFlush();
    FileCreateVersion(version, size, static_cast<std::uint32_t>(chunkCount));
    const SlotIndex slot = StoreVersionIndex(version);
    const Result result = ImportChunks(file, slot, chunkSize);
    m_slots[slot].isValid = m_slots[slot].isDirty = result == kOk;
    if (result != kOk) {
        FileClearReceived(slot);
        SetTable(slot, {});
    }
    const bool isFlushed = FileFlush() == kOk;
    ChangeStatus([](StoreStatus& status) { status.m_bImporting = false; });
    return isFlushed ? result : kImportFailed;
}

Result ChunkStore::ImportChunks(const Descriptor& file, SlotIndex slot, std::uint32_t chunkSize) {
    const VersionEntry& entry = m_header.entries[slot];
    const std::span<ChunkRecord> records = FileGetChunkEntry(slot);
    const Buffer pages(chunkSize);
    if (records.empty() || pages.IsEmpty()) {
        return kFailure;
    }
    for (std::uint32_t index = 0; index < records.size(); ++index) {
        const std::uint64_t offset = std::uint64_t{index} * chunkSize;
        const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize, entry.size - offset));
        std::ranges::fill(pages.Bytes().subspan(size), 0);
        if (m_bAborted || !file.ReadAt(pages.Bytes().first(size), offset) ||
            !m_device.FileWriteAt(pages.Bytes().first(StoreRoundUp4K(size)), entry.dataOffset + offset)) {
            return kImportFailed;
        }
        records[index] = {offset, size, Crc32Update(pages.Bytes().first(size))};
        FileSetReceived(slot, index, size, true);
    }
    return kOk;
}

Result ChunkStore::FileExportVersion(const std::string& path, Version version) {
    if (!StoreComplete(version)) {
        return kFailure;
    }
    const VersionEntry entry = *StoreVersionRecord(version);
    ChangeStatus([&](StoreStatus& status) { status.m_export = {true, version, 0, entry.size}; });
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kExportPermissions));
    const bool isWritten = file.IsOpen() && ExportPages(file, entry);
    ChangeStatus([](StoreStatus& status) { status.m_export.isActive = false; });
    if (isWritten) {
        return kOk;
    }
    unlink(path.c_str());
    m_device.Examine();
    return file.IsOpen() ? kExportFailed : kExportNotCreated;
}

bool ChunkStore::ExportPages(const Descriptor& file, const VersionEntry& entry) {
    const Buffer pages(kExportPiece);
    for (std::uint64_t done = 0; done < entry.size;) {
        const std::size_t size = std::min(kExportPiece, entry.size - done);
        if (m_bAborted || pages.IsEmpty() ||
            !m_device.FileReadAt(pages.Bytes().first(StoreRoundUp4K(size)), entry.dataOffset + done) ||
            !file.WriteAt(pages.Bytes().first(size), done)) {
            return false;
        }
        done += size;
        ChangeStatus([done](StoreStatus& status) { status.m_export.done = done; });
    }
    // The marker that follows must not outlive the package in a power cut.
    return fsync(file.Get()) == 0;
}

}  // namespace kovra
