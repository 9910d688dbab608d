/*
 * Manages an address range through descriptors kept outside it, in a list ordered by address from
 * m_first to m_pLast. AllocArray picks a free block and may split off the alignment gap before the
 * payload and the remainder behind it as free blocks. Free finds the block by its user address and
 * merges it with free neighbours, which returns absorbed descriptors to the descriptor heap. A
 * null m_pLast marks a heap that is not created, and the operations test for it.
 */
#include "APP/System/Heap/RefHeap.h"

#include <algorithm>
#include <new>

namespace VXL {
namespace {

constexpr std::uint32_t kDescriptorAlignment = 16;

}  // namespace

bool RefHeap::Create(const Range& range) {
    if (m_pLast != nullptr) {
        return false;
    }
    m_range = range;
    // Settled once here, so that descriptors go back to the heap they came from even if the
    // current heap changes later.
    if (m_range.descriptorHeap == nullptr) {
        m_range.descriptorHeap = GetCurrentHeap();
    }
    MakeOneFreeBlock();
    return true;
}

bool RefHeap::Destroy() {
    if (!RefHeap::FreeAll()) {
        return false;
    }
    m_range = {};
    m_pLast = nullptr;
    ResetStatistics(0);
    return true;
}

bool RefHeap::FreeAll() {
    if (m_pLast == nullptr) {
        return false;
    }
    while (m_pLast != &m_first) {
        // Read before the descriptor is freed. m_pLast moves back only after a successful Free, so
        // a failure leaves a whole list and a heap that still counts as created.
        Descriptor* const previous = m_pLast->previous;
        if (!m_range.descriptorHeap->Free(m_pLast)) {
            return false;
        }
        m_pLast = previous;
        m_pLast->next = nullptr;
    }
    MakeOneFreeBlock();
    return true;
}

void* RefHeap::AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) {
    const std::optional<BlockInfo> info = CheckRequest(size, count, alignment);
    if (!info || m_pLast == nullptr) {
        return nullptr;
    }
    // Even an empty block needs an address of its own.
    const std::size_t payload = std::max<std::size_t>(info->GetPayload(), kWordSize);
    Descriptor* block = FindFreeBlock(payload, alignment);
    if (block == nullptr) {
        return nullptr;
    }

    // GetGapAfter answers a full alignment for an aligned address, and the modulo makes that 0, as
    // nothing is stored before the payload here. At alignment 16, a start of 40 gives 8 and a
    // start of 48 gives 0.
    const std::uint32_t gap = GetGapAfter(block->start, alignment) % alignment;
    const std::uint32_t remainder = block->info.size - gap - payload;
    const bool splitsGap = gap > GetMinSplit();
    // The test against 0 matters when the minimum split is 0: an exact fit would otherwise leave
    // an empty free block.
    const bool splitsRemainder = remainder > 0 && remainder >= GetMinSplit();
    // Both descriptors are obtained before the list changes, so a failure has only to give them
    // back.
    void* const forGap = splitsGap ? AllocateDescriptor() : nullptr;
    void* const forRemainder = splitsRemainder ? AllocateDescriptor() : nullptr;
    if ((splitsGap && forGap == nullptr) || (splitsRemainder && forRemainder == nullptr)) {
        VXL::Free(forGap, m_range.descriptorHeap);
        VXL::Free(forRemainder, m_range.descriptorHeap);
        return nullptr;
    }

    // Computed while the block still starts at the gap; after a split, block is the part behind
    // it.
    std::uint8_t* const user = block->start + gap;
    if (splitsGap) {
        block = &Split(*block, gap, forGap);
    }
    if (splitsRemainder) {
        // The cut falls at the same place either way. With start 40, size 200, gap 8 and payload
        // 100, the remainder is 92: a split gap leaves 192 - 92 = 100 from 48, an unsplit one 200
        // - 92 = 108 from 40.
        Split(*block, block->info.size - remainder, forRemainder);
    }
    block->user = user;
    // The length moves to span before info is overwritten with the request; Free moves it back.
    block->span = block->info.size;
    block->info = *info;
    CountAllocated(block->span);
    FillAllocated(user, *info);
    return user;
}

bool RefHeap::Free(void* pointer) {
    Descriptor* const block = FindLiveBlock(pointer);
    if (block == nullptr) {
        return false;
    }
    FillFreed(pointer, block->info);
    CountFreed(block->span);
    block->user = nullptr;
    block->info = {.size = block->span};
    block->span = 0;

    MergeWithNextIfFree(*block);
    if (block->previous != nullptr && block->previous->IsFree()) {
        MergeWithNextIfFree(*block->previous);
    }
    return true;
}

bool RefHeap::Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) {
    const Descriptor* const block = FindLiveBlock(pointer);
    if (block != nullptr) {
        block->info.CopyTo(size, count, alignment);
    }
    return block != nullptr;
}

void RefHeap::Dump() {
    DumpHead("RefHeap");
    for (const Descriptor* block = m_pLast != nullptr ? &m_first : nullptr; block != nullptr; block = block->next) {
        DumpBlock("RefHeap",
                  {block, block->start, block->user, block->info, block->span, block->previous, block->next});
    }
}

RefHeap::Descriptor* RefHeap::FindFreeBlock(std::size_t payload, std::uint32_t alignment) {
    return FindFit(
        &m_first, m_pLast, [](const Descriptor& block) { return block.next; },
        [](const Descriptor& block) { return block.previous; },
        [=](const Descriptor& block) {
            const bool aligned = GetGapAfter(block.start, alignment) == alignment;
            // An unaligned block is asked for a whole alignment more, an upper bound on its gap,
            // so the remainder in AllocArray cannot go below zero.
            const std::size_t needed = aligned ? payload : payload + alignment;
            return block.IsFree() && block.info.size >= needed ? std::optional(block.info.size - needed) : std::nullopt;
        });
}

RefHeap::Descriptor* RefHeap::FindLiveBlock(const void* pointer) const {
    Descriptor* block = m_pLast;
    // Free blocks have a null user, so without the IsFree test a null pointer would match one.
    while (block != nullptr && (block->IsFree() || block->user != pointer)) {
        block = block->previous;
    }
    return block;
}

void* RefHeap::AllocateDescriptor() const {
    Heap* const heap = m_range.descriptorHeap;
    return heap != nullptr ? heap->Alloc(sizeof(Descriptor), kDescriptorAlignment) : nullptr;
}

/// Cuts a free block down to `length`, and answers the new free block behind it.
RefHeap::Descriptor& RefHeap::Split(Descriptor& block, std::uint32_t length, void* descriptorMemory) {
    Descriptor& rest = *new (descriptorMemory) Descriptor{
        .start = block.start + length,
        .info = {.size = block.info.size - length},
        .previous = &block,
        .next = block.next,
    };
    (rest.next != nullptr ? rest.next->previous : m_pLast) = &rest;
    // Changed only now, because the new descriptor took its length and its next from the block's
    // old values.
    block.next = &rest;
    block.info.size = length;
    return rest;
}

void RefHeap::MergeWithNextIfFree(Descriptor& block) {
    Descriptor* const next = block.next;
    if (next != nullptr && next->IsFree()) {
        block.info.size += next->info.size;
        block.next = next->next;
        (block.next != nullptr ? block.next->previous : m_pLast) = &block;
        // The absorbed block has a predecessor, so it is not m_first but a descriptor that Split
        // placed in this heap's memory.
        m_range.descriptorHeap->Free(next);
    }
}

// Drops the list without freeing descriptors, so FreeAll releases those behind m_first beforehand.
void RefHeap::MakeOneFreeBlock() {
    m_first = {.start = static_cast<std::uint8_t*>(m_range.address), .info = {.size = m_range.size}};
    m_pLast = &m_first;
    ResetStatistics(m_range.size);
}

}  // namespace VXL
