/*
 * Carves page-aligned blocks out of a region by first fit, keeping its records in a map outside
 * the region, under one mutex.
 */
#include "engine/Memory/SecondaryHeap.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/Memory/Align.h"

namespace QO::Memory {

SecondaryHeap::SecondaryHeap(std::span<std::byte> region) : m_region(region), m_freeBytes(region.size()) {}

void* SecondaryHeap::Alloc(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, kPageSize);
    if (size == 0 || size > m_region.size() || !std::has_single_bit(alignment)) {
        return nullptr;
    }
    size = AlignUp(size, kPageSize);
    const auto base = reinterpret_cast<std::uintptr_t>(m_region.data());
    // Aligns the address, not the offset: with the base at 0x1000 and an alignment of 0x4000,
    // offset 0 moves to 0x3000.
    const auto alignedOffset = [&](std::size_t offset) { return AlignUp(base + offset, alignment) - base; };

    const std::scoped_lock lock(m_mutex);
    std::size_t offset = alignedOffset(0);
    for (const auto& [usedOffset, usedSize] : m_used) {
        if (offset + size <= usedOffset) {
            break;
        }
        offset = alignedOffset(usedOffset + usedSize);
    }
    // Reached without a break, the offset lies past the last used block, so the region's tail is
    // checked here.
    if (offset + size > m_region.size()) {
        return nullptr;
    }
    m_used.emplace(offset, size);
    // Gaps skipped for alignment still count as free.
    m_freeBytes -= size;
    return &m_region[offset];
}

void SecondaryHeap::Free(void* block) {
    const std::scoped_lock lock(m_mutex);
    if (const auto node = m_used.extract(static_cast<std::byte*>(block) - m_region.data())) {
        // The stored size is the rounded one that Alloc subtracted.
        m_freeBytes += node.mapped();
    }
}

std::size_t SecondaryHeap::FreeBytes() const {
    const std::scoped_lock lock(m_mutex);
    return m_freeBytes;
}

}  // namespace QO::Memory
