// A heap that takes each block from the engine's allocator and remembers it. Thread-safe.
#pragma once

#include "APP/System/Heap/Heap.h"
#include "APP/System/Thread/Mutex.h"

namespace VXL {

/// It has no total size, keeps no block count, and fit mode and minimum split play no part.
class StdHeap : public Heap {
public:
    StdHeap();
    ~StdHeap() override;

    bool FreeAll() override;
    void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) override;
    bool Free(void* pointer) override;
    bool Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) override;
    void Dump() override;

private:
    struct Header;

    Header* FindLiveBlock(const void* pointer) const;
    void Release(Header* block);

    Mutex m_mutex;
    Header* m_pFirst = nullptr;
    Header* m_pLast = nullptr;
};

}  // namespace VXL
