// The main heap: a two-level segregated-fit allocator, which allocates and frees in a bounded number of steps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

namespace QO::Memory {

/// Manages a region that it does not own. Any thread.
class MainHeap {
public:
    /// The size of a block's head, and the unit of every payload's size and address.
    static constexpr std::size_t kGranule = 64;
    /// Sizes are 32-bit: no request and no region may be larger.
    static constexpr std::size_t kMaxSize = 0xFFFFFFBD;

    /// The region's start and size are multiples of the granule.
    explicit MainHeap(std::span<std::byte> region);
    ~MainHeap();

    void* Alloc(std::size_t size, std::size_t alignment);
    /// A block that is not in use is ignored.
    void Free(void* payload);
    std::size_t FreeBytes() const;

private:
    struct Block;

    /// A row for each power of two, divided evenly into columns.
    struct SizeClass {
        unsigned row;
        unsigned column;
    };
    static constexpr unsigned kRows = 28;
    static constexpr unsigned kColumns = 32;

    static SizeClass ClassOf(std::size_t size);

    Block* TakeFree(std::size_t size);
    Block* TakeAligned(std::size_t size, std::size_t alignment);
    void Insert(Block* block);
    void Remove(Block* block);

    const std::span<std::byte> m_region;
    mutable std::mutex m_mutex;
    std::size_t m_freeBytes = 0;
    std::uint32_t m_rowBits = 0;                      ///< Rows with a free block.
    std::array<std::uint32_t, kRows> m_columnBits{};  ///< In each row, the lists that are not empty.
    std::array<std::array<Block*, kColumns>, kRows> m_freeLists{};
};

}  // namespace QO::Memory
