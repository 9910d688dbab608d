// A heap inside one region of memory that the caller supplies. Not thread-safe: see MtxHeap.
//
// A used block is an alignment gap, whose last word locates the header, then the payload, then the header.
// A free block begins with its header.
#pragma once

#include "APP/System/Heap/Heap.h"

namespace VXL {

class MemHeap : public Heap {
public:
    struct Region {
        void* address = nullptr;  ///< A multiple of 4.
        std::uint32_t size = 0;   ///< More than one header.
    };

    static constexpr std::uint32_t kHeaderSize = 32;

    /// False when already created or when the region is unusable.
    bool Create(const Region& region);
    /// Forgets the region with all its blocks.
    bool Destroy();

    bool FreeAll() override;
    void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) override;
    bool Free(void* pointer) override;
    bool Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) override;
    void Dump() override;

private:
    struct Header;
    using Offset = std::uint32_t;  ///< From the region's start.

    static constexpr Offset kNoBlock = UINT32_MAX;

    Header* GetHeader(Offset offset) const;
    Offset GetOffset(const void* address) const;
    Header* FindLiveBlock(const void* pointer) const;
    Header& PlaceHeader(Offset offset, Header header);
    void MergeWithNextIfFree(Header& block);
    void MakeOneFreeBlock(std::uint32_t size);

    std::uint8_t* m_pRegion = nullptr;
    std::uint32_t m_uiRegionSize = 0;
    std::uint32_t m_uiTag = 0;  ///< Marks this heap's used blocks.
    Offset m_uiFirst = kNoBlock;
    Offset m_uiLast = kNoBlock;
};

}  // namespace VXL
