// A heap over an address range that it never writes to, such as a device's memory. Not thread-safe.
#pragma once

#include "APP/System/Heap/Heap.h"

namespace VXL {

class RefHeap : public Heap {
public:
    struct Range {
        Heap* descriptorHeap = nullptr;  ///< Where the bookkeeping goes; null means the current heap.
        void* address = nullptr;
        std::uint32_t size = 0;
    };

    ~RefHeap() override { Destroy(); }

    bool Create(const Range& range);  ///< False when already created.
    bool Destroy();

    bool FreeAll() override;
    void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) override;
    bool Free(void* pointer) override;
    bool Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) override;
    void Dump() override;

private:
    struct Descriptor {
        std::uint8_t* start = nullptr;
        std::uint8_t* user = nullptr;  ///< Null in a free block.
        BlockInfo info;                ///< In a free block, the size is the block's length.
        std::uint32_t span = 0;        ///< A used block's length; 0 in a free block.
        Descriptor* previous = nullptr;
        Descriptor* next = nullptr;

        bool IsFree() const { return span == 0; }
    };

    Descriptor* FindFreeBlock(std::size_t payload, std::uint32_t alignment);
    Descriptor* FindLiveBlock(const void* pointer) const;
    void* AllocateDescriptor() const;
    Descriptor& Split(Descriptor& block, std::uint32_t length, void* descriptorMemory);
    void MergeWithNextIfFree(Descriptor& block);
    void MakeOneFreeBlock();

    Range m_range;
    Descriptor m_first;             ///< Built in: the lowest block, which no merge ever removes.
    Descriptor* m_pLast = nullptr;  ///< Null while not created.
};

}  // namespace VXL
