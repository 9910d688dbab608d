// A small first-fit heap that the model and shader buffers lay over one block of the main heap.
#pragma once

#include <cstddef>
#include <cstdint>

/// It neither locks nor owns its memory: both are up to the manager that holds it.
struct qoBufferHeap {
    struct Block;

    Block* freeList = nullptr;
    Block* usedList = nullptr;
    Block* first = nullptr;      ///< Null while the heap has no memory.
    std::size_t usableSize = 0;  ///< Bytes, block heads included.
    std::size_t alignment = 64;  ///< Of every payload; a power of two.
    void* memory = nullptr;      ///< As given to qoBufferHeapSetup.
};

/// Makes the heap empty and without memory.
void qoBufferHeapInit(qoBufferHeap* heap, std::size_t alignment);
/// Lays the heap over the memory. Null memory, or too little for one block, leaves it empty.
void qoBufferHeapSetup(qoBufferHeap* heap, void* memory, std::size_t size);
/// Frees every block at once.
void qoBufferHeapReset(qoBufferHeap* heap);

/// Null when no free block is large enough. The tag is kept in the block's head, for whoever reads a memory dump.
[[nodiscard]] void* qoBufferHeapAlloc(qoBufferHeap* heap, std::size_t size, std::uint32_t tag = 0);
/// Null is ignored.
void qoBufferHeapFree(qoBufferHeap* heap, void* payload);

/// The sum and the largest of the free blocks, their 32-byte heads included. Either output may be null.
void qoBufferHeapQuery(const qoBufferHeap* heap, std::size_t* totalFree, std::size_t* largestFree);
