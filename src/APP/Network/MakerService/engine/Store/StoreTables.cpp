// The versions' chunk tables, and which of their chunks are held.

#include "APP/Network/MakerService/engine/Store/ChunkStore.h"

namespace kovra {
namespace {

common::ByteSpan BytesOfTable(std::span<const ChunkRecord> records) {
    return {reinterpret_cast<const std::uint8_t*>(records.data()), records.size_bytes()};
}

bool FitsNeighbours(std::span<const ChunkRecord> records, std::uint32_t index, std::uint64_t imageSize) {
    const std::uint64_t start = index == 0 ? 0 : records[index - 1].End();
    const std::uint64_t end = index + 1 == records.size() ? imageSize : records[index + 1].offset;
    return records[index].offset == start && records[index].End() == end;
}

}  // namespace

std::span<ChunkRecord> ChunkStore::Records(SlotIndex slot) const {
    const Buffer& table = m_slots[slot].table;
    return {reinterpret_cast<ChunkRecord*>(table.Bytes().data()),
            table.IsEmpty() ? 0 : m_header.entries[slot].chunkCount};
}

/// The slot's records, until another slot's are asked for. None when the version is too big or there is no memory.
std::span<ChunkRecord> ChunkStore::FileGetChunkEntry(SlotIndex slot) {
    MakeCurrent(slot);
    const VersionEntry& entry = m_header.entries[slot];
    if (m_slots[slot].table.IsEmpty() && entry.chunkCount != 0 && Fits(entry)) {
        SetTable(slot, Buffer(StoreChunkInfoSize(entry.chunkCount)));
        if (m_slots[slot].isValid && !m_slots[slot].table.IsEmpty() && !ReadTable(slot)) {
            std::ranges::fill(m_slots[slot].table.Bytes(), 0);
            m_slots[slot].isValid = false;
            FileClearReceived(slot);
        }
    }
    return Records(slot);
}

void ChunkStore::MakeCurrent(SlotIndex slot) {
    if (slot == m_current) {
        return;
    }
    m_previous = std::exchange(m_current, slot);
    for (SlotIndex other = 0; other < m_header.versionCount; ++other) {
        if (other != m_current && other != m_previous && !m_slots[other].isDirty) {
            SetTable(other, {});
        }
    }
}

bool ChunkStore::ReadTable(SlotIndex slot) {
    const VersionEntry& entry = m_header.entries[slot];
    const common::ByteSpan bytes = BytesOfTable(Records(slot));
    return m_device.FileReadAt(m_slots[slot].table.Bytes(), entry.tableOffset) &&
           Crc32Update(bytes) == entry.tableCrc && Md5Compute(bytes) == entry.tableMd5 &&
           TilesImage(Records(slot), entry.size);
}

void ChunkStore::SetTable(SlotIndex slot, Buffer table) {
    ChangeStatus([&](StoreStatus& status) { status.m_rows[slot].isTableResident = !table.IsEmpty(); });
    m_slots[slot].table = std::move(table);
}

void ChunkStore::FlushTable(SlotIndex slot) {
    VersionEntry& entry = m_header.entries[slot];
    if (!m_device.FileWriteAt(m_slots[slot].table.Bytes(), entry.tableOffset)) {
        return;
    }
    const Md5 md5 = Md5Compute(BytesOfTable(Records(slot)));
    const std::uint32_t crc = Crc32Update(BytesOfTable(Records(slot)));
    m_bHeaderDirty |= md5 != entry.tableMd5 || crc != entry.tableCrc;
    entry.tableMd5 = md5;
    entry.tableCrc = crc;
    m_slots[slot].isDirty = false;
}

std::optional<ChunkRecord> ChunkStore::FileGetChunkInfo(Version version, std::uint32_t index) {
    const SlotIndex slot = StoreVersionIndex(version);
    const std::span<const ChunkRecord> records = slot != kNoSlot ? FileGetChunkEntry(slot) : std::span<ChunkRecord>();
    return index < records.size() ? std::optional(records[index]) : std::nullopt;
}

bool ChunkStore::FileSetChunkInfo(Version version, std::uint32_t index, const ChunkRecord& record) {
    const std::optional<ChunkRecord> old = FileGetChunkInfo(version, index);
    if (!old) {
        return false;
    }
    const SlotIndex slot = StoreVersionIndex(version);
    const std::span<ChunkRecord> records = Records(slot);
    const bool isChanged = *old != record;
    if (isChanged) {
        records[index] = record;
        m_slots[slot].isDirty = true;
        FileSetReceived(slot, index, old->size, false);
        DropUnflushed([&](const ChunkImage& image) { return image.version == version && image.index == index; });
    }

    // Looking at the neighbours first spares the whole walk for all but the last record of a fresh table.
    const std::uint64_t imageSize = m_header.entries[slot].size;
    const bool isValid = FitsNeighbours(records, index, imageSize) && TilesImage(records, imageSize);
    m_bHeaderDirty |= std::exchange(m_slots[slot].isValid, isValid) != isValid;
    return isChanged;
}

void ChunkStore::FileSetReceived(SlotIndex slotIndex, std::uint32_t index, std::uint32_t size, bool isReceived) {
    Slot& slot = m_slots[slotIndex];
    if (slot.IsReceived(index) == isReceived) {
        return;
    }
    const std::uint32_t chunkCount = m_header.entries[slotIndex].chunkCount;
    slot.receivedCount += isReceived ? 1 : -1;
    if (slot.receivedCount == 0 || slot.receivedCount == chunkCount) {
        slot.received = std::vector<bool>();
    } else {
        slot.received.resize(chunkCount, !isReceived);
        slot.received[index] = isReceived;
    }
    ChangeStatus([&](StoreStatus& status) {
        std::uint64_t& stored = status.m_rows[slotIndex].stored;
        stored = isReceived ? stored + size : stored - size;
    });
}

void ChunkStore::FileClearReceived(SlotIndex slot) {
    m_slots[slot].receivedCount = 0;
    m_slots[slot].received = std::vector<bool>();
    ChangeStatus([slot](StoreStatus& status) { status.m_rows[slot].stored = 0; });
    DropUnflushed([&](const ChunkImage& image) { return image.version == m_header.entries[slot].version; });
}

std::optional<ChunkRun> ChunkStore::StoreNextMissingRun(Version version, std::uint32_t first) const {
    const SlotIndex slot = FindValidSlot(version);
    const std::uint32_t count = slot != kNoSlot ? m_header.entries[slot].chunkCount : 0;
    while (first < count && m_slots[slot].IsReceived(first)) {
        ++first;
    }
    std::uint32_t end = first;
    while (end < count && !m_slots[slot].IsReceived(end)) {
        ++end;
    }
    return end > first ? std::optional(ChunkRun{first, end - 1}) : std::nullopt;
}

std::optional<ReceivedChunks> ChunkStore::FileGetReceivedChunks(Version version, ByteRange range) {
    const SlotIndex slot = FindValidSlot(version);
    if (slot == kNoSlot || range.length == 0) {
        return std::nullopt;
    }
    const std::span<const ChunkRecord> chunks = FileGetChunkEntry(slot);
    const auto isInRange = [&](std::uint32_t index) {
        return index < chunks.size() && chunks[index].offset < range.End();
    };
    auto first = static_cast<std::uint32_t>(std::ranges::upper_bound(chunks, range.offset, {}, &ChunkRecord::End) -
                                            chunks.begin());
    while (isInRange(first) && !m_slots[slot].IsReceived(first)) {
        ++first;
    }
    if (!isInRange(first)) {
        return std::nullopt;
    }
    std::uint32_t last = first;
    while (isInRange(last + 1) && m_slots[slot].IsReceived(last + 1)) {
        ++last;
    }
    const std::uint64_t offset = std::max(range.offset, chunks[first].offset);
    return ReceivedChunks{{first, last}, {offset, std::min(range.End(), chunks[last].End()) - offset}};
}

std::optional<ByteRange> ChunkStore::FileGetReceivedRange(Version version, ByteRange range) {
    const std::optional<ReceivedChunks> chunks = FileGetReceivedChunks(version, range);
    return chunks ? std::optional(chunks->range) : std::nullopt;
}

}  // namespace kovra
