/*
 * Takes each block from the engine's allocator with a header in front, and links the headers in
 * the order they were added. Free and Query accept a pointer only if a walk of that list finds it.
 * Release unlinks a block and returns its memory, and its callers hold m_mutex. The used size
 * counts whole allocations, headers and gaps included.
 */
#include "APP/System/Heap/StdHeap.h"

#include <new>

#include "engine/Memory/Memory.h"

namespace VXL {

/// Opens each allocation; the alignment gap and the payload follow.
struct StdHeap::Header {
    BlockInfo info;
    std::uint32_t span;  ///< The whole allocation.
    Header* previous;
    Header* next;

    void* GetUserPointer() {
        auto* const end = reinterpret_cast<std::uint8_t*>(this + 1);
        // Worked out afresh on each call from the header's address and the alignment, so
        // info.alignment must not change while the block lives.
        return end + GetGapAfter(end, info.alignment);
    }
};

StdHeap::StdHeap() {
    m_mutex.create();
}

StdHeap::~StdHeap() {
    // Comes before the mutex is removed, because FreeAll locks it.
    StdHeap::FreeAll();
    m_mutex.remove();
}

bool StdHeap::FreeAll() {
    const ScopedLock lock(m_mutex);
    while (m_pFirst != nullptr) {
        // Moves m_pFirst on to the next block, which is what ends the loop.
        Release(m_pFirst);
    }
    return true;
}

void* StdHeap::AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) {
    const std::optional<BlockInfo> info = CheckRequest(size, count, alignment);
    if (!info) {
        return nullptr;
    }
    const std::size_t span = info->GetPayload() + alignment + sizeof(Header);
    // The header stores the span in 32 bits, so a sum above UINT32_MAX is refused and not cut
    // short.
    void* const memory = span <= UINT32_MAX ? qoMemoryAlloc(qoMemoryKind::Main, 0, span) : nullptr;
    if (memory == nullptr) {
        return nullptr;
    }

    // Locked only from here on: until it is linked, the new memory is known to this call alone.
    const ScopedLock lock(m_mutex);
    Header* const block = new (memory) Header{*info, static_cast<std::uint32_t>(span), m_pLast, nullptr};
    (m_pLast != nullptr ? m_pLast->next : m_pFirst) = block;
    m_pLast = block;
    SetUsedSize(GetUsedSize() + block->span);
    FillAllocated(block->GetUserPointer(), *info);
    return block->GetUserPointer();
}

bool StdHeap::Free(void* pointer) {
    const ScopedLock lock(m_mutex);
    Header* const block = FindLiveBlock(pointer);
    if (block == nullptr) {
        return false;
    }
    Release(block);
    return true;
}

bool StdHeap::Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) {
    const ScopedLock lock(m_mutex);
    const Header* const block = FindLiveBlock(pointer);
    if (block != nullptr) {
        block->info.CopyTo(size, count, alignment);
    }
    return block != nullptr;
}

void StdHeap::Dump() {
    const ScopedLock lock(m_mutex);
    DumpHead("StdHeap");
    for (const Header* block = m_pFirst; block != nullptr; block = block->next) {
        DumpBlock("StdHeap", {block, this, block, block->info, block->span, block->previous, block->next});
    }
}

/// Searches the list, newest first: the memory around a foreign or freed pointer is not ours to read.
StdHeap::Header* StdHeap::FindLiveBlock(const void* pointer) const {
    Header* block = m_pLast;
    while (block != nullptr && block->GetUserPointer() != pointer) {
        block = block->previous;
    }
    return block;
}

void StdHeap::Release(Header* block) {
    FillFreed(block->GetUserPointer(), block->info);
    SetUsedSize(GetUsedSize() - block->span);
    (block->previous != nullptr ? block->previous->next : m_pFirst) = block->next;
    (block->next != nullptr ? block->next->previous : m_pLast) = block->previous;
    // Comes last, since the steps above still read the header inside this memory.
    qoMemoryFree(block);
}

}  // namespace VXL
