/*
 * Runs a general-purpose heap over one region and finds free blocks through bitmaps. Blocks are
 * linked to their neighbours in memory, and free ones also sit in a list that ClassOf chooses by
 * size. Alloc takes a block from these lists, splits off a rest that is worth keeping and marks
 * the block in use; Free joins it with free neighbours and lists the result. Alloc, Free and
 * FreeBytes lock m_mutex, and the helpers they call rely on that lock.
 */
#include "engine/Memory/MainHeap.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <bit>
#include <new>

#include "engine/Memory/Align.h"

namespace QO::Memory {

namespace {

/// A head and the smallest payload.
constexpr std::size_t kSmallestBlock = 2 * MainHeap::kGranule;
/// The bits of a size, from its highest one down, that choose the column.
constexpr int kColumnBits = 5;

}  // namespace

struct alignas(MainHeap::kGranule) MainHeap::Block {
    // Unlisted is the state between lists, while a block is being split, merged or handed over.
    enum class State : std::uint32_t { Unlisted, Free, InUse };

    Block* next = nullptr;  ///< The neighbours in memory.
    Block* previous = nullptr;
    Block* nextFree = nullptr;
    Block* previousFree = nullptr;
    std::size_t size = 0;  ///< Of the payload.
    State state = State::Unlisted;

    std::byte* Payload() { return reinterpret_cast<std::byte*>(this + 1); }

    /// Keeps `kept` bytes and returns the rest as a new block.
    Block* Split(std::size_t kept) {
        // The new head may fall into memory that an earlier Free poisoned, so it is opened before
        // the write.
        ASAN_UNPOISON_MEMORY_REGION(Payload() + kept, kGranule);
        Block* rest = new (Payload() + kept) Block{.next = next, .previous = this, .size = size - kept - kGranule};
        if (next != nullptr) {
            next->previous = rest;
        }
        // Changed only now, because the new head was built from the old next and size.
        next = rest;
        size = kept;
        return rest;
    }

    // The absorbed head becomes payload too, hence the extra granule. Neither block may be in a
    // free list, since the size decides which list that is.
    void AbsorbNext() {
        size += kGranule + next->size;
        next = next->next;
        if (next != nullptr) {
            next->previous = this;
        }
    }
};

// The region must start on a granule boundary. It begins as one free block, whose null neighbours
// mark the ends.
MainHeap::MainHeap(std::span<std::byte> region) : m_region(region) {
    static_assert(sizeof(Block) == kGranule);
    Insert(new (region.data()) Block{.size = region.size() - kGranule});
}

MainHeap::~MainHeap() {
    ASAN_UNPOISON_MEMORY_REGION(m_region.data(), m_region.size());
}

void* MainHeap::Alloc(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, kGranule);
    if (size == 0 || size > kMaxSize || alignment > kMaxSize || !std::has_single_bit(alignment)) {
        return nullptr;
    }
    const std::size_t rounded = AlignUp(size, alignment);

    const std::scoped_lock lock(m_mutex);
    Block* block = alignment == kGranule ? TakeFree(rounded) : TakeAligned(rounded, alignment);
    if (block == nullptr) {
        return nullptr;
    }
    // A smaller rest stays with the block, so block->size can exceed the rounded request.
    if (block->size >= rounded + kSmallestBlock) {
        Insert(block->Split(rounded));
    }
    block->state = Block::State::InUse;
    ASAN_UNPOISON_MEMORY_REGION(block->Payload(), block->size);
    return block->Payload();
}

void MainHeap::Free(void* payload) {
    const std::scoped_lock lock(m_mutex);
    Block* block = static_cast<Block*>(payload) - 1;
    if (block->state != Block::State::InUse) {
        return;
    }
    block->state = Block::State::Unlisted;
    // Poisoned before merging, while block->size still covers just this payload.
    ASAN_POISON_MEMORY_REGION(payload, block->size);

    if (block->previous != nullptr && block->previous->state == Block::State::Free) {
        block = block->previous;
        // Remove comes before AbsorbNext because it finds the list and corrects m_freeBytes by the
        // size under which the block was inserted.
        Remove(block);
        block->AbsorbNext();
    }
    if (block->next != nullptr && block->next->state == Block::State::Free) {
        Remove(block->next);
        block->AbsorbNext();
    }
    Insert(block);
}

std::size_t MainHeap::FreeBytes() const {
    const std::scoped_lock lock(m_mutex);
    return m_freeBytes;
}

// The row follows the highest bit, and the column is the top five bits, from 16 to 31. For 3200,
// bit_width is 12, so the row is 7 and the column 3200 >> 7 = 25, which covers sizes up to 3327.
inline MainHeap::SizeClass MainHeap::ClassOf(std::size_t size) {
    // No size is below the granule, so each has the bits that a column needs.
    const auto row = static_cast<unsigned>(std::bit_width(size) - kColumnBits);
    return {row, static_cast<unsigned>(size >> row)};
}

// A request of 3264 falls into that same column 25, where a block of 3200 would be too small, so
// it is rounded up to 3328 and the search starts at column 26.
inline MainHeap::Block* MainHeap::TakeFree(std::size_t size) {
    // From the next class boundary on, every block is large enough, so no list is ever walked.
    auto [row, column] = ClassOf(AlignUp(size, std::size_t{1} << ClassOf(size).row));
    if (row >= kRows) {
        return nullptr;
    }
    std::uint32_t columns = m_columnBits[row] & (~0u << column);
    if (columns == 0) {
        const std::uint32_t higherRows = m_rowBits & (~0u << (row + 1));
        if (higherRows == 0) {
            return nullptr;
        }
        // Any block in a higher row is large enough, so the lowest such row is taken with all its
        // columns.
        row = std::countr_zero(higherRows);
        columns = m_columnBits[row];
    }
    Block* block = m_freeLists[row][std::countr_zero(columns)];
    Remove(block);
    return block;
}

MainHeap::Block* MainHeap::TakeAligned(std::size_t size, std::size_t alignment) {
    // The gap is less than two alignments, so the third search at the latest finds room for it or nothing at all.
    for (std::size_t wanted = size; Block* block = TakeFree(wanted); wanted += alignment) {
        const auto address = reinterpret_cast<std::uintptr_t>(block->Payload());
        if (address % alignment == 0) {
            return block;
        }
        // The gap holds a front block with at least one granule of payload, then the aligned
        // block's head. With an alignment of 4 granules and an address 1 granule past a multiple,
        // the gap is 3: Split keeps 2, the head takes the third, and the payload lands on the
        // boundary.
        const std::size_t gap = AlignUp(address + kSmallestBlock, alignment) - address;
        if (block->size >= gap + size) {
            Block* aligned = block->Split(gap - kGranule);
            Insert(block);
            return aligned;
        }
        // Listed again before the next search, so the block is not lost if that search fails.
        Insert(block);
    }
    return nullptr;
}

inline void MainHeap::Insert(Block* block) {
    const auto [row, column] = ClassOf(block->size);
    Block*& head = m_freeLists[row][column];
    block->state = Block::State::Free;
    block->previousFree = nullptr;
    block->nextFree = head;
    if (head != nullptr) {
        head->previousFree = block;
    }
    head = block;
    m_columnBits[row] |= 1u << column;
    m_rowBits |= 1u << row;
    m_freeBytes += block->size;
}

inline void MainHeap::Remove(Block* block) {
    block->state = Block::State::Unlisted;
    m_freeBytes -= block->size;
    if (block->nextFree != nullptr) {
        block->nextFree->previousFree = block->previousFree;
    }
    if (block->previousFree != nullptr) {
        block->previousFree->nextFree = block->nextFree;
        return;
    }
    const auto [row, column] = ClassOf(block->size);
    m_freeLists[row][column] = block->nextFree;
    if (block->nextFree == nullptr) {
        // A bit is set exactly while its list or row holds a block. TakeFree depends on this, as
        // it uses the list head without a null test.
        m_columnBits[row] &= ~(1u << column);
        if (m_columnBits[row] == 0) {
            m_rowBits &= ~(1u << row);
        }
    }
}

}  // namespace QO::Memory
