/*
 * Hands out aligned pieces of one memory range by first fit. Blocks tile the range from `first` up
 * to an end marker, and each head stores its own size and that of the block below, so neighbours
 * are found by arithmetic, while two linked lists keep free and used blocks apart. Alloc splits a
 * free block, and Free merges a block with its free neighbours. Setup keeps the alignment that
 * Init stored and finishes through Reset.
 */
#include "engine/Memory/BufferHeap.h"

#include <algorithm>
#include <new>

#include "engine/Memory/Align.h"

/// Packed, because the usable size need not be a multiple of anything and the end marker lies right behind it.
struct [[gnu::packed]] qoBufferHeap::Block {
    Block* next = nullptr;  ///< In the free or the used list.
    Block* previous = nullptr;
    std::uint32_t inUse = false;
    std::uint32_t size = 0;          ///< With this head.
    std::uint32_t previousSize = 0;  ///< Of the block below; 0 for the first.
    std::uint32_t tag = 0;

    Block* At(std::ptrdiff_t offset) { return reinterpret_cast<Block*>(reinterpret_cast<std::byte*>(this) + offset); }
    Block* Above() { return At(size); }
    // Widened before the minus sign, since negating the unsigned 32-bit value would wrap to a
    // large positive offset.
    Block* Below() { return previousSize != 0 ? At(-std::ptrdiff_t{previousSize}) : nullptr; }

    // Keeps both records of the size in step. A head must already stand at the new upper end,
    // because its previousSize is written here.
    void Resize(std::size_t newSize) {
        size = static_cast<std::uint32_t>(newSize);
        Above()->previousSize = size;
    }
};

namespace {

using Block = qoBufferHeap::Block;

constexpr std::size_t kHeadSize = 32;
static_assert(sizeof(Block) == kHeadSize);

/// Puts the block behind `previous`, or at the head of the list when that is null.
void Link(Block*& list, Block* block, Block* previous = nullptr) {
    block->previous = previous;
    block->next = previous != nullptr ? previous->next : list;
    if (block->next != nullptr) {
        block->next->previous = block;
    }
    if (previous != nullptr) {
        previous->next = block;
    } else {
        list = block;
    }
}

// A block without a predecessor is taken for the head of the given list, so the list must be the
// one that holds it.
void Unlink(Block*& list, Block* block) {
    if (block->next != nullptr) {
        block->next->previous = block->previous;
    }
    if (block->previous != nullptr) {
        block->previous->next = block->next;
    } else {
        list = block->next;
    }
}

}  // namespace

void qoBufferHeapInit(qoBufferHeap* heap, std::size_t alignment) {
    *heap = {.alignment = alignment};
}

void qoBufferHeapSetup(qoBufferHeap* heap, void* memory, std::size_t size) {
    const std::size_t alignment = heap->alignment;
    *heap = {.alignment = alignment, .memory = memory};

    const std::uintptr_t earliestPayload = reinterpret_cast<std::uintptr_t>(memory) + kHeadSize;
    // Ranges from 1 to alignment. With alignment 64 and memory on a 64-byte boundary, the earliest
    // payload lies 32 bytes past one, so 32 bytes are skipped and the first payload starts at
    // offset 64.
    const std::size_t adjustment = alignment - earliestPayload % alignment;
    const std::size_t overhead = 2 * kHeadSize + adjustment;
    if (memory == nullptr || size < overhead + alignment + kHeadSize || size > UINT32_MAX) {
        return;
    }
    // Not a rounding down: the remainder is added. The buffers' reported sizes depend on it.
    const std::size_t room = size - overhead;
    // For 1000 such bytes, overhead is 96 and room 904, which gives 904 - 64 + 8 = 848. The
    // remainder is below alignment, so the result stays below room and the end marter fits.
    heap->usableSize = room - alignment + room % alignment;
    heap->first = reinterpret_cast<Block*>(static_cast<std::byte*>(memory) + adjustment);
    qoBufferHeapReset(heap);
}

void qoBufferHeapReset(qoBufferHeap* heap) {
    if (heap->first == nullptr) {
        return;
    }
    Block* whole = new (heap->first) Block;
    // Built before Resize, which writes the block's size into the marker; building it afterwards
    // would set previousSize back to 0.
    new (whole->At(heap->usableSize)) Block{.inUse = true};  // The end marker, which never merges.
    whole->Resize(heap->usableSize);
    heap->freeList = whole;
    heap->usedList = nullptr;
}

void* qoBufferHeapAlloc(qoBufferHeap* heap, std::size_t size, std::uint32_t tag) {
    // Bounding the size first keeps the additions below from overflowing.
    if (size > heap->usableSize) {
        return nullptr;
    }
    // With alignment 64, 100 bytes need 132 with the head and so take 192. Whole multiples keep
    // the payload of the block above aligned too.
    const std::size_t need = QO::AlignUp(size + kHeadSize, heap->alignment);
    Block* block = heap->freeList;
    while (block != nullptr && block->size < need) {
        block = block->next;
    }
    if (block == nullptr) {
        return nullptr;
    }
    if (block->size > need + kHeadSize) {
        Block* rest = new (block->At(need)) Block;
        // The rest is sized first, while block->size still holds the old total: 1024 - 192 leaves
        // 832.
        rest->Resize(block->size - need);
        block->Resize(need);
        // Linked behind the block that is unlinked next, the rest inherits its place in the free
        // list.
        Link(heap->freeList, rest, block);
    }
    Unlink(heap->freeList, block);
    Link(heap->usedList, block);
    block->inUse = true;
    block->tag = tag;
    return block + 1;
}

void qoBufferHeapFree(qoBufferHeap* heap, void* payload) {
    if (payload == nullptr) {
        return;
    }
    Block* block = static_cast<Block*>(payload) - 1;
    Unlink(heap->usedList, block);
    block->inUse = false;
    if (Block* below = block->Below(); below != nullptr && !below->inUse) {
        Unlink(heap->freeList, below);
        below->Resize(below->size + block->size);
        block = below;
    }
    // This needs no null test, as the end marker stands above the last block and counts as in use.
    if (Block* above = block->Above(); !above->inUse) {
        Unlink(heap->freeList, above);
        block->Resize(block->size + above->size);
    }
    Link(heap->freeList, block);
}

void qoBufferHeapQuery(const qoBufferHeap* heap, std::size_t* totalFree, std::size_t* largestFree) {
    std::size_t total = 0;
    std::size_t largest = 0;
    // Since the heads count, a largest block of 1024 serves a request of at most 992 bytes.
    for (const Block* block = heap->freeList; block != nullptr; block = block->next) {
        const std::size_t size = block->size;
        total += size;
        largest = std::max(largest, size);
    }
    if (totalFree != nullptr) {
        *totalFree = total;
    }
    if (largestFree != nullptr) {
        *largestFree = largest;
    }
}
