/*
 * Keeps the free list inside the free blocks themselves, so that giving a block overwrites its
 * first bytes.
 */
#include "engine/Resource/BlockPool.h"

#include <new>

namespace QO {

void BlockPool::Init(std::size_t blockSize, std::size_t count, void* buffer) {
    m_pBuffer = static_cast<std::byte*>(buffer);
    m_uiBlockSize = blockSize;
    m_uiCount = buffer != nullptr ? count : 0;
    Reset();
}

void BlockPool::Reset() {
    m_pFree = nullptr;
    // Runs backwards because the block given last is taken first: of three blocks, number 0 is
    // given last.
    for (std::size_t i = m_uiCount; i > 0; --i) {
        Give(m_pBuffer + (i - 1) * m_uiBlockSize);
    }
}

void* BlockPool::Take() {
    FreeBlock* block = m_pFree;
    if (block != nullptr) {
        m_pFree = block->next;
    }
    return block;
}

void BlockPool::Give(void* block) {
    if (block != nullptr) {
        m_pFree = new (block) FreeBlock{m_pFree};
    }
}

}  // namespace QO
