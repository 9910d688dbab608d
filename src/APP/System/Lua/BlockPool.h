// The memory of one Lua state: scripts run in the race's frames, and what they make and drop there is kept for them to
// use again, so that a frame takes nothing from the C library. One thread at a time, as the state itself.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Sys::Lua {

class BlockPool {
public:
    BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    /// As Lua's allocator: `oldSize` is the size that `block` was asked for (0 for none), and a `newSize` of 0 frees
    /// it. Null when there is no memory for it, with `block` left as it was.
    void* Reallocate(void* block, std::size_t oldSize, std::size_t newSize);

    /// Blocks this large and larger come from the C library as they are asked for.
    static constexpr std::size_t kLargeBlock = 4096;

private:
    static constexpr std::size_t kGrain = 16;  ///< Of the block sizes, and their alignment.
    static constexpr std::size_t kClassCount = kLargeBlock / kGrain;
    static constexpr std::size_t kChunkSize = 64 << 10;  ///< Bytes taken from the C library at once.
    static constexpr std::size_t kChunksKnown = 64;      ///< Before the list of chunks must grow.

    struct FreeBlock {
        FreeBlock* next;
    };

    static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

    void* Take(std::size_t sizeClass);
    void Give(void* block, std::size_t sizeClass);
    /// To the address sanitizer, only the first `size` bytes of the block are in use, as of any allocator's block.
    static void Fit(void* block, std::size_t size);

    std::array<FreeBlock*, kClassCount> m_freeBlocks = {};
    std::vector<void*> m_chunks;
    std::byte* m_pUnused = nullptr;  ///< The part of the last chunk that no block has taken yet.
    std::size_t m_uiUnused = 0;
};

}  // namespace Sys::Lua
