/*
 * Holds what the heaps have in common: checking requests, debug fills, dumps and statistics. It
 * also keeps the default and the current heap, and the free functions that pass calls on to a
 * given heap or else to the current one.
 */
#include "APP/System/Heap/Heap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "APP/System/Heap/StdHeap.h"
#include "APP/System/Thread/Report.h"

namespace VXL {
namespace {

Heap* g_pDefaultHeap = nullptr;
Heap* g_pCurrentHeap = nullptr;

Heap* OrCurrent(Heap* heap) {
    return heap != nullptr ? heap : g_pCurrentHeap;
}

bool QueryBlock(const void* pointer, Heap* heap, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) {
    heap = OrCurrent(heap);
    return heap != nullptr && heap->Query(pointer, size, count, alignment);
}

}  // namespace

void Heap::BlockInfo::CopyTo(std::uint32_t* sizeOut, std::uint32_t* countOut, std::uint32_t* alignmentOut) const {
    if (sizeOut != nullptr) {
        *sizeOut = size;
    }
    if (countOut != nullptr) {
        *countOut = count;
    }
    if (alignmentOut != nullptr) {
        *alignmentOut = alignment;
    }
}

std::optional<Heap::BlockInfo> Heap::CheckRequest(std::size_t size, std::size_t count, std::uint32_t alignment) {
    BlockInfo info{.count = static_cast<std::uint32_t>(count), .alignment = alignment};
    // Comparing the count with its narrowed copy catches one beyond 32 bits: 0x100000001 would
    // otherwise pass as 1. The multiplication reports a product that does not fit the 32-bit size.
    // A count of 0 is accepted.
    if (alignment < kWordSize || alignment % kWordSize != 0 || info.count != count ||
        __builtin_mul_overflow(size, count, &info.size)) {
        return std::nullopt;
    }
    return info;
}

std::uint32_t Heap::GetGapAfter(const void* address, std::uint32_t alignment) {
    // Uses the remainder and not a bit mask, so alignments such as 12 work as well. An alignment
    // of 0 would divide by zero; CheckRequest refuses it. With alignment 16, address 0x1008 gives
    // 8 and 0x1010 gives 16.
    return alignment - reinterpret_cast<std::uintptr_t>(address) % alignment;
}

void Heap::FillAllocated(void* pointer, const BlockInfo& info) const {
    // The test for a count of 0 guards the division below. For 10 elements of 12 bytes, 12 of the
    // 120 bytes are filled.
    if ((m_eDebugFill == DebugFill::OnAlloc || m_eDebugFill == DebugFill::Both) && info.count != 0) {
        // Of an array, only the first element.
        std::memset(pointer, kFillByte, info.size / info.count);
    }
}

void Heap::FillFreed(void* pointer, const BlockInfo& info) const {
    if (m_eDebugFill == DebugFill::OnFree || m_eDebugFill == DebugFill::Both) {
        std::memset(pointer, kFillByte, info.size);
    }
}

void Heap::DumpHead(const char* kind) const {
    Report("%s :: dump( heap = %p size = %d used = %d)\n", kind, static_cast<const void*>(this), GetTotalSize(),
           GetUsedSize());
}

void Heap::DumpBlock(const char* kind, const DumpRow& row) {
    Report("%s::%p : heap(%p) addr(%p) size(%d) algn(%d) used(%d) leng(%d) prev(%p) next(%p)\n", kind, row.header,
           row.heap, row.start, row.info.size, row.info.alignment, row.span, row.info.count, row.previous, row.next);
}

// CountFreed must later be given the same span, or the used size drifts.
void Heap::CountAllocated(std::uint32_t span) {
    m_uiUsedSize += span;
    ++m_niBlockCount;
}

void Heap::CountFreed(std::uint32_t span) {
    m_uiUsedSize -= span;
    --m_niBlockCount;
}

void Heap::ResetStatistics(std::uint32_t totalSize) {
    m_uiTotalSize = totalSize;
    m_uiUsedSize = 0;
    m_niBlockCount = 0;
}

void CreateDefaultHeap() {
    if (g_pDefaultHeap == nullptr) {
        g_pDefaultHeap = new StdHeap;
    }
}

void DestroyDefaultHeap() {
    // Keeps the current heap from pointing at the deleted one. Another heap that was made current
    // stays so.
    if (g_pCurrentHeap == g_pDefaultHeap) {
        g_pCurrentHeap = nullptr;
    }
    delete std::exchange(g_pDefaultHeap, nullptr);
}

Heap* GetCurrentHeap() {
    return g_pCurrentHeap;
}

Heap* SetCurrentHeap(Heap* heap) {
    // Without a default heap, null leaves no current heap at all.
    return std::exchange(g_pCurrentHeap, heap != nullptr ? heap : g_pDefaultHeap);
}

void* Alloc(std::size_t size, std::uint32_t alignment, Heap* heap) {
    return AllocArray(size, 1, alignment, heap);
}

void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment, Heap* heap) {
    heap = OrCurrent(heap);
    return heap != nullptr ? heap->AllocArray(size, count, alignment) : nullptr;
}

void Free(void* pointer, Heap* heap) {
    heap = OrCurrent(heap);
    if (heap != nullptr) {
        heap->Free(pointer);
    }
}

void* Realloc(void* pointer, std::size_t size, Heap* heap) {
    return ReallocArray(pointer, size, 1, heap);
}

void* ReallocArray(void* pointer, std::size_t size, std::size_t count, Heap* heap) {
    std::uint32_t oldSize = 0;
    std::uint32_t alignment = 0;
    // The old block supplies the alignment for the new one, so a pointer that the heap does not
    // know, including one from another heap, ends here with null.
    if (!QueryBlock(pointer, heap, &oldSize, nullptr, &alignment)) {
        return nullptr;
    }
    // The old block is still live at this point, so the heap needs room for both at once, even
    // when the block shrinks.
    void* const moved = AllocArray(size, count, alignment, heap);
    if (moved != nullptr) {
        // Copies the smaller of the two sizes: 16 bytes when growing from 16 to 64, and also when
        // shrinking from 64 to 16. The rest of a grown block is not set here.
        std::memcpy(moved, pointer, std::min<std::size_t>(oldSize, size * count));
        Free(pointer, heap);
    }
    return moved;
}

std::uint32_t GetAllocSize(const void* pointer, Heap* heap) {
    // Stays 0 when there is no heap or the query fails.
    std::uint32_t size = 0;
    QueryBlock(pointer, heap, &size, nullptr, nullptr);
    return size;
}

std::uint32_t GetAllocCount(const void* pointer, Heap* heap) {
    std::uint32_t count = 0;
    QueryBlock(pointer, heap, nullptr, &count, nullptr);
    return count;
}

}  // namespace VXL
