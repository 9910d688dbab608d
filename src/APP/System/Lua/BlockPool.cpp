/*
 * Serves a Lua state's small blocks from 64 KiB chunks, and blocks of 4096 bytes or more straight
 * from malloc. Reallocate picks the side by the old and the new size, so callers must pass the
 * true old size. Small sizes round up to a class of 16-byte steps: Take pops that class's free
 * list or cuts from the last chunk, and Give pushes blocks back. Chunks return to the C library
 * only in the destructor.
 */
#include "APP/System/Lua/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sanitizer/asan_interface.h>

namespace Sys::Lua {

BlockPool::BlockPool() {
    m_chunks.reserve(kChunksKnown);
}

BlockPool::~BlockPool() {
    // Large blocks are not in this list; they are freed only through Reallocate.
    for (void* chunk : m_chunks) {
        ASAN_UNPOISON_MEMORY_REGION(chunk, kChunkSize);
        std::free(chunk);
    }
}

void* BlockPool::Reallocate(void* block, std::size_t oldSize, std::size_t newSize) {
    const bool wasLarge = block != nullptr && oldSize >= kLargeBlock;
    if (newSize == 0) {
        if (wasLarge) {
            std::free(block);
        } else if (block != nullptr) {
            Give(block, ClassOf(oldSize));
        }
        return nullptr;
    }
    if (newSize >= kLargeBlock) {
        if (wasLarge) {
            return std::realloc(block, newSize);
        }
        void* const moved = std::malloc(newSize);
        if (moved != nullptr && block != nullptr) {
            std::memcpy(moved, block, oldSize);
            Give(block, ClassOf(oldSize));
        }
        return moved;
    }
    // Growing or shrinking within a class moves nothing: 100 and 112 bytes both fit class 6, while
    // 113 needs class 7.
    if (block != nullptr && !wasLarge && ClassOf(oldSize) == ClassOf(newSize)) {
        Fit(block, newSize);
        return block;
    }
    // Taken before the old block is touched, so that a failure leaves it valid.
    void* const moved = Take(ClassOf(newSize));
    if (moved == nullptr) {
        return nullptr;
    }
    Fit(moved, newSize);
    if (block != nullptr) {
        std::memcpy(moved, block, std::min(oldSize, newSize));
        if (wasLarge) {
            std::free(block);
        } else {
            Give(block, ClassOf(oldSize));
        }
    }
    return moved;
}

void BlockPool::Fit(void* block, std::size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + size, (ClassOf(size) + 1) * kGrain - size);
}

void* BlockPool::Take(std::size_t sizeClass) {
    const std::size_t size = (sizeClass + 1) * kGrain;
    if (FreeBlock* const free = m_freeBlocks[sizeClass]) {
        // The list's link lies in the poisoned block itself, so it can be read only after this.
        ASAN_UNPOISON_MEMORY_REGION(free, size);
        m_freeBlocks[sizeClass] = free->next;
        return free;
    }
    if (m_uiUnused < size) {
        // What is left of the last chunk goes to the lists of the sizes that it fits, from the largest down.
        while (m_uiUnused >= kGrain) {
            // Less than 4096 bytes remain, in a multiple of 16, so one piece takes them all: 48
            // bytes go to class 2.
            const std::size_t piece = std::min(m_uiUnused, kLargeBlock - kGrain) / kGrain * kGrain;
            ASAN_UNPOISON_MEMORY_REGION(m_pUnused, piece);
            Give(m_pUnused, ClassOf(piece));
            m_pUnused += piece;
            m_uiUnused -= piece;
        }
        void* const chunk = std::malloc(kChunkSize);
        if (chunk == nullptr) {
            return nullptr;
        }
        m_chunks.push_back(chunk);
        m_pUnused = static_cast<std::byte*>(chunk);
        m_uiUnused = kChunkSize;
        ASAN_POISON_MEMORY_REGION(chunk, kChunkSize);
    }
    void* const taken = m_pUnused;
    ASAN_UNPOISON_MEMORY_REGION(taken, size);
    m_pUnused += size;
    m_uiUnused -= size;
    return taken;
}

void BlockPool::Give(void* block, std::size_t sizeClass) {
    // Fit may have left fewer bytes open than the link needs, as in a block of 4 bytes.
    ASAN_UNPOISON_MEMORY_REGION(block, (sizeClass + 1) * kGrain);
    auto* const free = static_cast<FreeBlock*>(block);
    free->next = m_freeBlocks[sizeClass];
    m_freeBlocks[sizeClass] = free;
    // A block in a list is freed memory to the sanitizer, so that a use after its release is still caught.
    ASAN_POISON_MEMORY_REGION(free, (sizeClass + 1) * kGrain);
}

}  // namespace Sys::Lua
