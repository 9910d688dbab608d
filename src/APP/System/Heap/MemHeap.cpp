/*
 * Serves blocks out of one region and keeps the bookkeeping inside it, as a chain in address order
 * linked by 32-bit offsets. AllocArray turns a free block into a used one and leaves a new free
 * block behind it when enough remains. Free reaches the header through the word before the
 * payload, then merges with free neighbours. Both write headers through PlaceHeader, which also
 * updates the neighbours and the chain's ends. Create must succeed before blocks can be had.
 */
#include "APP/System/Heap/MemHeap.h"

#include <cstring>
#include <new>

namespace VXL {
namespace {

/// Every laying-out of a region gets a tag of its own, so that stale headers in the memory are never taken for live.
std::atomic<std::uint32_t> g_lastTag = 0x48454100;

}  // namespace

struct MemHeap::Header {
    std::uint32_t heap = 0;  ///< The owner's tag; 0 in a free block.
    Offset start = 0;        ///< Where a used block's gap begins.
    BlockInfo info;          ///< In a free block, the size is the block's whole length.
    std::uint32_t span = 0;  ///< A used block's whole length; 0 in a free block.
    Offset previous = kNoBlock;
    Offset next = kNoBlock;

    bool IsFree() const { return span == 0; }
};

bool MemHeap::Create(const Region& region) {
    static_assert(sizeof(Header) == kHeaderSize);
    if (m_pRegion != nullptr || region.address == nullptr || region.size <= kHeaderSize ||
        !IsAligned(reinterpret_cast<std::uintptr_t>(region.address), kWordSize)) {
        return false;
    }
    m_pRegion = static_cast<std::uint8_t*>(region.address);
    MakeOneFreeBlock(region.size);
    return true;
}

bool MemHeap::Destroy() {
    if (m_pRegion == nullptr) {
        return false;
    }
    m_pRegion = nullptr;
    m_uiRegionSize = 0;
    m_uiFirst = kNoBlock;
    m_uiLast = kNoBlock;
    ResetStatistics(0);
    return true;
}

bool MemHeap::FreeAll() {
    if (m_pRegion == nullptr) {
        return false;
    }
    MakeOneFreeBlock(m_uiRegionSize);
    return true;
}

void* MemHeap::AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) {
    const std::optional<BlockInfo> info = CheckRequest(size, count, alignment);
    if (!info) {
        return nullptr;
    }
    // Reserves a whole alignment, the most the gap can take, so the fit does not depend on where
    // the block starts. A payload of 64 at alignment 16 asks for 64 + 16 + 32 = 112 bytes.
    const std::size_t needed = info->GetPayload() + alignment + kHeaderSize;
    const Header* const found = FindFit(
        GetHeader(m_uiFirst), GetHeader(m_uiLast), [this](const Header& block) { return GetHeader(block.next); },
        [this](const Header& block) { return GetHeader(block.previous); },
        [needed](const Header& block) {
            return block.IsFree() && block.info.size >= needed ? std::optional(block.info.size - needed) : std::nullopt;
        });
    if (found == nullptr) {
        return nullptr;
    }

    // Copied because the writes below may land on the old header: with a gap of 4 and a payload of
    // 8, the new one begins at start + 12, inside the old 32 bytes.
    const Header free = *found;
    const Offset start = GetOffset(found);
    const Offset user = start + GetGapAfter(found, alignment);
    const Offset header = user + info->GetPayload();
    const Offset end = header + kHeaderSize;
    const std::uint32_t remainder = start + free.info.size - end;
    // A tail too small to stand alone stays in the used block, whose span then covers the whole
    // free block. The sum is widened so that a large minimum cannot wrap.
    const bool splits = remainder > std::size_t{GetMinSplit()} + kHeaderSize;
    const std::uint32_t span = splits ? end - start : free.info.size;

    PlaceHeader(header, {m_uiTag, start, *info, span, free.previous, free.next});
    if (splits) {
        // Comes after the used header, because linking writes into that header's next.
        PlaceHeader(end, {.info = {.size = remainder}, .previous = header, .next = free.next});
    }
    std::memcpy(m_pRegion + user - kWordSize, &header, kWordSize);
    CountAllocated(span);
    FillAllocated(m_pRegion + user, *info);
    return m_pRegion + user;
}

bool MemHeap::Free(void* pointer) {
    Header* const header = FindLiveBlock(pointer);
    if (header == nullptr) {
        return false;
    }
    const Header used = *header;
    // The old header may stay intact in memory, so its tag is cleared to make a second Free of
    // this pointer fail.
    header->heap = 0;
    // Must precede the new free header, which goes to the block's start and may overlap the
    // payload.
    FillFreed(pointer, used.info);
    CountFreed(used.span);

    Header& free = PlaceHeader(used.start, {.info = {.size = used.span}, .previous = used.previous, .next = used.next});
    // Forward first, then backward: 100 free, 200 just freed and 300 free become 500, then 600. So
    // no two free blocks stay side by side.
    MergeWithNextIfFree(free);
    if (Header* const previous = GetHeader(used.previous); previous != nullptr && previous->IsFree()) {
        MergeWithNextIfFree(*previous);
    }
    return true;
}

bool MemHeap::Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) {
    const Header* const header = FindLiveBlock(pointer);
    if (header != nullptr) {
        header->info.CopyTo(size, count, alignment);
    }
    return header != nullptr;
}

void MemHeap::Dump() {
    DumpHead("MemHeap");
    for (const Header* block = GetHeader(m_uiFirst); block != nullptr; block = GetHeader(block->next)) {
        const bool used = !block->IsFree();
        DumpBlock("MemHeap", {block, used ? this : nullptr, used ? m_pRegion + block->start : nullptr, block->info,
                              block->span, GetHeader(block->previous), GetHeader(block->next)});
    }
}

MemHeap::Header* MemHeap::GetHeader(Offset offset) const {
    return offset != kNoBlock ? reinterpret_cast<Header*>(m_pRegion + offset) : nullptr;
}

MemHeap::Offset MemHeap::GetOffset(const void* address) const {
    return static_cast<Offset>(static_cast<const std::uint8_t*>(address) - m_pRegion);
}

MemHeap::Header* MemHeap::FindLiveBlock(const void* pointer) const {
    // A pointer below the region, null included, wraps to a huge value and fails the upper bound.
    const std::uintptr_t user = reinterpret_cast<std::uintptr_t>(pointer) - reinterpret_cast<std::uintptr_t>(m_pRegion);
    if (user < kWordSize || user >= m_uiRegionSize || !IsAligned(user, kWordSize)) {
        return nullptr;
    }
    Offset offset = 0;
    std::memcpy(&offset, m_pRegion + user - kWordSize, kWordSize);
    if (offset > m_uiRegionSize - kHeaderSize || !IsAligned(offset, kWordSize)) {
        return nullptr;
    }
    Header* const header = GetHeader(offset);
    // The word read may be payload data that merely looks like an offset, so the header must also
    // lead back to this same pointer.
    return header->heap == m_uiTag && user + header->info.GetPayload() == offset ? header : nullptr;
}

/// Writes a header and points its neighbours at it.
MemHeap::Header& MemHeap::PlaceHeader(Offset offset, Header header) {
    (header.previous != kNoBlock ? GetHeader(header.previous)->next : m_uiFirst) = offset;
    (header.next != kNoBlock ? GetHeader(header.next)->previous : m_uiLast) = offset;
    return *new (m_pRegion + offset) Header(header);
}

void MemHeap::MergeWithNextIfFree(Header& block) {
    const Header* const next = GetHeader(block.next);
    if (next != nullptr && next->IsFree()) {
        block.info.size += next->info.size;
        block.next = next->next;
        // Rewriting the block in place points its new next block, or m_uiLast, back at it. The
        // header is passed by value, so overwriting the source is harmless.
        PlaceHeader(GetOffset(&block), block);
    }
}

void MemHeap::MakeOneFreeBlock(std::uint32_t size) {
    m_uiRegionSize = size;
    // Used headers from before keep the old tag, so FreeAll drops them all without visiting them.
    m_uiTag = ++g_lastTag;
    PlaceHeader(0, {.info = {.size = size}});
    ResetStatistics(size);
}

}  // namespace VXL
