// The interface that all heaps share, the process's current heap, and allocation through either.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace VXL {

/// For an alignment that is a power of two.
constexpr std::uintptr_t AlignUp(std::uintptr_t value, std::uintptr_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}
constexpr bool IsAligned(std::uintptr_t value, std::uintptr_t alignment) {
    return AlignUp(value, alignment) == value;
}

class Heap {
public:
    enum class FitMode {
        Best = 0,  ///< The smallest block that fits; the lower one of two equals.
        FirstFromBottom = 1,
        FirstFromTop = 2,
        TopOnly = 3,  ///< The highest block, or nothing.
    };
    enum class DebugFill { None = 0, OnAlloc = 1, OnFree = 2, Both = 3 };

    static constexpr std::uint8_t kFillByte = 0x55;

    virtual ~Heap() = default;

    virtual bool FreeAll() = 0;

    /// The alignment must be a multiple of 4. Null when there is no room.
    void* Alloc(std::size_t size, std::uint32_t alignment) { return AllocArray(size, 1, alignment); }
    virtual void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) = 0;

    /// Both answer whether the pointer is a live block of this heap. `size` receives element size times count.
    virtual bool Free(void* pointer) = 0;
    virtual bool Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) = 0;

    virtual void SetFitMode(FitMode mode) { m_eFitMode = mode; }
    virtual void SetDebugFill(DebugFill mode) { m_eDebugFill = mode; }
    /// Leftovers of about this many bytes stay inside a block instead of becoming free blocks of their own.
    virtual void SetMinSplit(std::uint32_t bytes) { m_uiMinSplit = bytes; }

    /// Describes the heap and each block to the report hook.
    virtual void Dump() = 0;

    FitMode GetFitMode() const { return m_eFitMode; }
    DebugFill GetDebugFill() const { return m_eDebugFill; }
    std::uint32_t GetMinSplit() const { return m_uiMinSplit; }

    /// The statistics may be read from any thread.
    std::uint32_t GetTotalSize() const { return m_uiTotalSize; }
    std::uint32_t GetUsedSize() const { return m_uiUsedSize; }  ///< With headers and alignment.
    int GetBlockCount() const { return m_niBlockCount; }
    void SetTotalSize(std::uint32_t bytes) { m_uiTotalSize = bytes; }
    void SetUsedSize(std::uint32_t bytes) { m_uiUsedSize = bytes; }

protected:
    static constexpr std::uint32_t kWordSize = 4;

    /// What a caller asked for.
    struct BlockInfo {
        std::uint32_t size = 0;  ///< Element size times count.
        std::uint32_t count = 0;
        std::uint32_t alignment = 0;

        std::size_t GetPayload() const { return AlignUp(size, kWordSize); }
        void CopyTo(std::uint32_t* sizeOut, std::uint32_t* countOut, std::uint32_t* alignmentOut) const;
    };

    /// One block as a dump shows it.
    struct DumpRow {
        const void* header;
        const void* heap;
        const void* start;
        BlockInfo info;
        std::uint32_t span;
        const void* previous;
        const void* next;
    };

    /// Nothing for a bad alignment or a size beyond 32 bits.
    static std::optional<BlockInfo> CheckRequest(std::size_t size, std::size_t count, std::uint32_t alignment);

    /// The bytes from `address` up to the next multiple of the alignment: a whole alignment when it is one already.
    static std::uint32_t GetGapAfter(const void* address, std::uint32_t alignment);

    /// Picks a block by the fit mode. `getLeftover` answers what a block would have to spare, or nothing when it
    /// cannot serve; `getNext` and `getPrevious` walk the blocks in address order.
    template <class Block>
    Block* FindFit(Block* first, Block* last, auto getNext, auto getPrevious, auto getLeftover) const;

    void FillAllocated(void* pointer, const BlockInfo& info) const;
    void FillFreed(void* pointer, const BlockInfo& info) const;
    void DumpHead(const char* kind) const;
    static void DumpBlock(const char* kind, const DumpRow& row);

    void SetBlockCount(int count) { m_niBlockCount = count; }
    void CountAllocated(std::uint32_t span);
    void CountFreed(std::uint32_t span);
    void ResetStatistics(std::uint32_t totalSize);

private:
    std::atomic<std::uint32_t> m_uiTotalSize = 0;
    std::atomic<std::uint32_t> m_uiUsedSize = 0;
    std::uint32_t m_uiMinSplit = 16;
    FitMode m_eFitMode = FitMode::Best;
    DebugFill m_eDebugFill = DebugFill::None;
    std::atomic<int> m_niBlockCount = 0;
};

template <class Block>
Block* Heap::FindFit(Block* first, Block* last, auto getNext, auto getPrevious, auto getLeftover) const {
    const bool downwards = m_eFitMode == FitMode::FirstFromTop || m_eFitMode == FitMode::TopOnly;
    Block* best = nullptr;
    std::size_t bestLeftover = SIZE_MAX;
    for (Block* block = downwards ? last : first; block; block = downwards ? getPrevious(*block) : getNext(*block)) {
        const std::optional<std::size_t> leftover = getLeftover(*block);
        if (leftover && *leftover < bestLeftover) {
            best = block;
            bestLeftover = *leftover;
        }
        if (m_eFitMode == FitMode::TopOnly || (best != nullptr && m_eFitMode != FitMode::Best)) {
            break;
        }
    }
    return best;
}

/// The default heap is a StdHeap. These four belong to start-up and shutdown.
void CreateDefaultHeap();
void DestroyDefaultHeap();
Heap* GetCurrentHeap();            ///< None until SetCurrentHeap has been called.
Heap* SetCurrentHeap(Heap* heap);  ///< Null selects the default heap. Answers the previous one.

/// Each of these works on the current heap when it is given none, and fails when there is none either.
void* Alloc(std::size_t size, std::uint32_t alignment, Heap* heap = nullptr);
void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment, Heap* heap = nullptr);
void Free(void* pointer, Heap* heap = nullptr);

/// Moves the contents to a new block of the same alignment. On failure the old block stays.
void* Realloc(void* pointer, std::size_t size, Heap* heap = nullptr);
void* ReallocArray(void* pointer, std::size_t size, std::size_t count, Heap* heap = nullptr);

/// 0 for a pointer that is no live block.
std::uint32_t GetAllocSize(const void* pointer, Heap* heap = nullptr);
std::uint32_t GetAllocCount(const void* pointer, Heap* heap = nullptr);

}  // namespace VXL
