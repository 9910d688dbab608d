// The store's list of versions.

#include "APP/Network/MakerService/engine/Store/ChunkStore.h"

namespace kovra {

ChunkStore::SlotIndex ChunkStore::StoreVersionIndex(Version version) const {
    const auto found = std::ranges::find(m_header.Versions(), version, &VersionEntry::version);
    return found != m_header.Versions().end() ? static_cast<SlotIndex>(found - m_header.Versions().begin()) : kNoSlot;
}

ChunkStore::SlotIndex ChunkStore::FindValidSlot(Version version) const {
    const SlotIndex slot = StoreVersionIndex(version);
    return slot != kNoSlot && m_slots[slot].isValid ? slot : kNoSlot;
}

ChunkStore::SlotIndex ChunkStore::CountLowerMajors(Version version) const {
    const auto isLower = [version](const VersionEntry& entry) { return MajorOf(entry.version) < MajorOf(version); };
    return static_cast<SlotIndex>(std::ranges::count_if(m_header.Versions(), isLower));
}

std::optional<VersionEntry> ChunkStore::StoreVersionOfMajor(std::uint32_t major) const {
    const auto found =
        std::ranges::find(m_header.Versions(), major, [](const VersionEntry& entry) { return MajorOf(entry.version); });
    return found != m_header.Versions().end() ? std::optional(*found) : std::nullopt;
}

std::optional<VersionEntry> ChunkStore::StoreVersionRecord(Version version) const {
    const SlotIndex slot = StoreVersionIndex(version);
    return slot != kNoSlot ? std::optional(m_header.entries[slot]) : std::nullopt;
}

std::uint8_t ChunkStore::StoreMarked(Version version) const {
    const SlotIndex slot = StoreVersionIndex(version);
    return slot != kNoSlot ? m_header.entries[slot].mark : 0;
}

std::uint32_t ChunkStore::StoreChunkCount(Version version) const {
    const SlotIndex slot = StoreVersionIndex(version);
    return slot != kNoSlot ? m_header.entries[slot].chunkCount : 0;
}

std::uint64_t ChunkStore::StoreImageSize(Version version) const {
    const SlotIndex slot = StoreVersionIndex(version);
    return slot != kNoSlot ? m_header.entries[slot].size : 0;
}

bool ChunkStore::StoreChunkInfoKnown(Version version) const {
    return FindValidSlot(version) != kNoSlot;
}

bool ChunkStore::StoreComplete(Version version) const {
    const SlotIndex slot = FindValidSlot(version);
    return slot != kNoSlot && m_slots[slot].receivedCount == m_header.entries[slot].chunkCount;
}

bool ChunkStore::StoreAllComplete() const {
    return std::ranges::all_of(m_header.Versions(), [this](const VersionEntry& entry) {
        return MajorOf(entry.version) < m_params.minMajor || StoreComplete(entry.version);
    });
}

bool ChunkStore::StoreVersionTooBig(Version version) const {
    const std::optional<VersionEntry> entry = StoreVersionRecord(version);
    return entry && !Fits(*entry);
}

bool ChunkStore::StoreCheckFits(Version version, std::uint64_t size, std::uint32_t chunkCount) const {
    return m_header.versionCount < kMaxVersions && IsPossibleChunkCount(size, chunkCount) &&
           Fits(PlaceVersion(m_header.Versions().first(CountLowerMajors(version)), version, size, chunkCount));
}

std::uint64_t ChunkStore::FileGetStoredBytes(Version version) const {
    const SlotIndex slot = FindValidSlot(version);
    const auto lock = FileStatusLock();
    return slot != kNoSlot ? m_status.m_rows[slot].stored : 0;
}

bool ChunkStore::FileCreateVersion(Version version, std::uint64_t size, std::uint32_t chunkCount) {
    const SlotIndex slot = CountLowerMajors(version);
    if (slot == kMaxVersions || !IsPossibleChunkCount(size, chunkCount)) {
        return false;
    }
    VersionEntry& entry = m_header.entries[slot];
    const VersionEntry placed = PlaceVersion(m_header.Versions().first(slot), version, size, chunkCount);
    const bool isReplacement = slot < m_header.versionCount;
    const bool isSameImage = isReplacement && entry.version == version && entry.size == size && chunkCount != 0;
    if (isSameImage && entry.chunkCount == chunkCount) {
        entry.mark = 0;
        return true;
    }
    const bool keepsData = isSameImage && placed.dataOffset <= entry.dataOffset;

    RemoveVersionsFrom(slot);
    entry = placed;
    m_header.versionCount = slot + 1;
    m_bHeaderDirty = true;
    ChangeStatus([&](StoreStatus& status) {
        status.m_rows[slot] = {.version = version, .size = size};
        status.m_versionCount = slot + 1;
        status.m_uiUsedEnd = EndOf(placed);
    });
    FileResetVersionTables(slot, chunkCount);
    if (isReplacement && !keepsData && !m_params.noZeroFill && Fits(placed)) {
        m_device.Wipe(placed.dataOffset, size, m_bAborted);
    }
    return true;
}

void ChunkStore::FileTruncateVersions(Version version) {
    const SlotIndex first = StoreVersionIndex(version);
    if (first == kNoSlot) {
        return;
    }
    for (const VersionEntry& entry : m_header.Versions().subspan(first)) {
        if (Fits(entry)) {
            m_device.Wipe(entry.tableOffset, EndOf(entry) - entry.tableOffset, m_bAborted);
        }
    }
    RemoveVersionsFrom(first);
    FileSaveHeader();
}

void ChunkStore::RemoveVersionsFrom(SlotIndex first) {
    const SlotIndex end = std::exchange(m_header.versionCount, first);
    for (SlotIndex slot = first; slot < end; ++slot) {
        FileResetVersionTables(slot, 0);
        m_header.entries[slot] = {};
    }
    ChangeStatus([first](StoreStatus& status) {
        std::fill(status.m_rows.begin() + first, status.m_rows.end(), StoreStatus::VersionRow());
        status.m_versionCount = first;
    });
    DropUnflushed([this](const ChunkImage& image) { return StoreVersionIndex(image.version) == kNoSlot; });
}

void ChunkStore::FileResetVersionTables(SlotIndex slot, std::uint32_t chunkCount) {
    m_slots[slot] = {};
    if (chunkCount != 0) {
        FileGetChunkEntry(slot);
    }
}

/// The tables and data that the header names are on the disk already, since every write waits for it.
void ChunkStore::FileSaveHeader() {
    ++m_header.generation;
    m_header.crc = m_header.ComputeCrc();
    for (std::size_t copy = 0; copy < kHeaderCopies; ++copy) {
        if (!m_device.FileWriteAt(BytesOf(m_header), copy * kHeaderSpacing)) {
            break;
        }
    }
    m_bHeaderDirty = !m_device.IsOpen();
}

}  // namespace kovra
