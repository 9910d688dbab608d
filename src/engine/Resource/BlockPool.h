// A free list of equal-sized blocks over memory that the owner supplies. Not locked.
#pragma once

#include <cstddef>

namespace QO {

class BlockPool {
public:
    /// `blockSize` is at least a pointer's size and a multiple of its alignment. A null buffer leaves the pool empty.
    void Init(std::size_t blockSize, std::size_t count, void* buffer);

    /// Frees every block; they are handed out in buffer order again.
    void Reset();

    /// Null when no block is left.
    void* Take();

    /// Null is ignored.
    void Give(void* block);

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    std::byte* m_pBuffer = nullptr;
    FreeBlock* m_pFree = nullptr;
    std::size_t m_uiBlockSize = 0;
    std::size_t m_uiCount = 0;
};

}  // namespace QO
