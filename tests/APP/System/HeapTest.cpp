/*
 * Puts the region, range and standard heaps through the same random churn and the same bad
 * requests, then checks what is particular to each: the split rule, the choice of holes, the
 * descriptors, the locking and the global wrappers. MemHeap keeps its headers inside the region
 * that it manages, while RefHeap takes its descriptors from another heap, which must outlive it.
 * Used sizes are compared exactly, so a change to the header or to the split rule shows here.
 */
#include <gmock/gmock.h>

#include <random>
#include <thread>

#include "APP/System/Heap/MemoryHelpers.h"
#include "APP/System/Heap/MtxHeap.h"
#include "APP/System/Heap/RefHeap.h"
#include "APP/System/Heap/StdHeap.h"
#include "APP/System/Thread/Report.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace VXL {
namespace {

class HeapTest : public test::SystemFixture {
protected:
    static constexpr std::uint32_t kSize = 65536;

    /// Allocates and frees at random, and checks that no block is ever written over.
    static void Churn(Heap& heap, unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::span<std::uint8_t>> blocks;
        const auto release = [&](std::size_t index) {
            const std::span<std::uint8_t> block = blocks[index];
            // Each block is filled with the low byte of its own size, so the check needs no other
            // record: 290 bytes each hold 34. Two blocks that overlap show up as a wrong count.
            EXPECT_EQ(std::ranges::count(block, static_cast<std::uint8_t>(block.size())), std::ssize(block));
            EXPECT_TRUE(heap.Free(block.data()));
            blocks.erase(blocks.begin() + index);
        };
        for (int step = 0; step < 3000; ++step) {
            const std::uint32_t size = random() % 300;
            // The % binds before the <<, so the alignments run from 4 to 128.
            const std::uint32_t alignment = 4 << random() % 6;
            // A request that the heap cannot serve is only skipped, so a full heap does not end
            // the churn.
            if (random() % 2 == 0 && !blocks.empty()) {
                release(random() % blocks.size());
            } else if (void* const block = heap.Alloc(size, alignment)) {
                EXPECT_TRUE(IsAligned(reinterpret_cast<std::uintptr_t>(block), alignment));
                MemSet(block, static_cast<std::uint8_t>(size), size);
                blocks.emplace_back(static_cast<std::uint8_t*>(block), size);
            }
        }
        while (!blocks.empty()) {
            release(0);
        }
    }

    // The alignment fixes the expected addresses, such as m_region + 16, wherever the fixture
    // itself lies.
    alignas(64) std::uint8_t m_region[kSize] = {};
};

TEST_F(HeapTest, EveryKindSurvivesChurnAndMergesBackToOneBlock) {
    StdHeap standard;
    Churn(standard, 1);
    EXPECT_EQ(standard.GetUsedSize(), 0u);

    using enum Heap::FitMode;
    for (const Heap::FitMode mode : {Best, FirstFromBottom, FirstFromTop, TopOnly}) {
        MemHeap region;
        ASSERT_TRUE(region.Create({m_region, kSize}));
        region.SetFitMode(mode);
        region.SetDebugFill(Heap::DebugFill::Both);
        Churn(region, 2);
        EXPECT_EQ(region.GetBlockCount(), 0);
        // Size, alignment and header add up to kSize, so this fits only if the freed blocks have
        // merged into one.
        EXPECT_NE(region.Alloc(kSize - MemHeap::kHeaderSize - 4, 4), nullptr);

        RefHeap range;
        ASSERT_TRUE(range.Create({&standard, m_region, kSize}));
        range.SetFitMode(mode);
        Churn(range, 3);
        // The turns share the standard heap, so this also shows that the range of the turn before
        // gave back the descriptors of its last block when it was destroyed.
        EXPECT_EQ(standard.GetUsedSize(), 0u);
        EXPECT_EQ(range.Alloc(kSize, 16), m_region);
    }
}

TEST_F(HeapTest, EveryKindRefusesBadRequestsAndPointers) {
    StdHeap standard;
    MemHeap region;
    RefHeap range;
    ASSERT_TRUE(region.Create({m_region, kSize / 2}));
    ASSERT_TRUE(range.Create({&standard, m_region + kSize / 2, kSize / 2}));
    for (Heap* heap : std::initializer_list<Heap*>{&region, &range, &standard}) {
        // 2 is below the least alignment and 6 is no power of two. The array's 0x10000 * 0x10000
        // bytes wrap to 0 in 32 bits, and UINT32_MAX leaves no room for a header.
        EXPECT_EQ(heap->Alloc(8, 2), nullptr);
        EXPECT_EQ(heap->Alloc(8, 6), nullptr);
        EXPECT_EQ(heap->AllocArray(0x10000, 0x10000, 4), nullptr);
        EXPECT_EQ(heap->Alloc(UINT32_MAX, 4), nullptr);

        auto* const block = static_cast<std::uint8_t*>(heap->AllocArray(6, 10, 64));
        EXPECT_EQ(GetAllocSize(block, heap), 60u);
        EXPECT_EQ(GetAllocCount(block, heap), 10u);
        EXPECT_FALSE(heap->Free(nullptr));
        // Only the exact address that was handed out is taken back, and only once.
        EXPECT_FALSE(heap->Free(block + 4));
        EXPECT_TRUE(heap->Free(block));
        EXPECT_FALSE(heap->Free(block));

        heap->Free(heap->Alloc(8, 4));
        void* const dropped = heap->Alloc(8, 64);
        EXPECT_TRUE(heap->FreeAll());
        EXPECT_EQ(heap->GetUsedSize(), 0u);
        EXPECT_FALSE(heap->Free(dropped));
    }
}

TEST_F(HeapTest, RegionHeapSplitsOnlyAUsefulRemainder) {
    // A block of 16 bytes aligned to 16 spans 64.
    for (const auto& [regionSize, used] : {std::pair(64u + 48, 64u + 48), {64u + 49, 64u}}) {
        MemHeap heap;
        ASSERT_TRUE(heap.Create({m_region, regionSize}));
        EXPECT_EQ(heap.Alloc(16, 16), m_region + 16);
        // 16 bytes, 16 of alignment and 32 more make the 64. A remainder of 48 stays with the
        // block, so 112 are used; 49 become a free block of their own.
        EXPECT_EQ(heap.GetUsedSize(), used);
    }
    MemHeap heap;
    EXPECT_FALSE(heap.Create({m_region, 32}));
    EXPECT_FALSE(heap.Create({m_region + 1, 64}));
    EXPECT_TRUE(heap.Create({m_region, 33}));
    EXPECT_EQ(heap.Alloc(0, 4), nullptr);
}

TEST_F(HeapTest, FitModesChooseTheirHoles) {
    MemHeap heap;
    ASSERT_TRUE(heap.Create({m_region, kSize}));
    std::vector<void*> holes;
    for (const std::size_t size : {256, 64, 64}) {
        holes.push_back(heap.Alloc(size, 16));
        // These stay allocated, so that the holes cannot merge once they are freed.
        heap.Alloc(16, 16);
    }
    // Taken and freed only to learn where the free space above the last kept block begins.
    void* const top = heap.Alloc(16, 16);
    heap.Free(top);
    std::ranges::for_each(holes, [&](void* hole) { heap.Free(hole); });

    using enum Heap::FitMode;
    for (const auto& [mode, expected] : {std::pair(Best, holes[1]), {FirstFromBottom, holes[0]}, {FirstFromTop, top}}) {
        heap.SetFitMode(mode);
        void* const block = heap.Alloc(64, 16);
        EXPECT_EQ(block, expected);
        heap.Free(block);
    }
    heap.SetFitMode(TopOnly);
    // The holes span 304 + 112 + 112 = 528 bytes. This block spans 48 more than its size, so it
    // leaves 600 - 48 - 528 = 24 at the top: the next request would fit a hole, but this mode does
    // not look there.
    ASSERT_EQ(heap.Alloc(kSize - heap.GetUsedSize() - 600, 16), top);
    EXPECT_EQ(heap.Alloc(64, 16), nullptr);
}

TEST_F(HeapTest, RangeHeapNeverTouchesItsRangeAndFailsCleanlyWithoutDescriptors) {
    MemHeap descriptors;
    ASSERT_TRUE(descriptors.Create({m_region, 128}));
    // Reading or writing here would crash, which proves that the heap only computes with its
    // addresses.
    auto* const unmapped = reinterpret_cast<std::uint8_t*>(0x1010);
    RefHeap heap;
    ASSERT_TRUE(heap.Create({&descriptors, unmapped, 4096}));
    // The first multiple of 256 is 0x1100, so the free part in front needs a descriptor as well,
    // and 128 bytes do not hold them all. Those already taken must be given back.
    EXPECT_EQ(heap.Alloc(16, 256), nullptr);
    EXPECT_EQ(descriptors.GetUsedSize(), 0u);
    EXPECT_EQ(heap.Alloc(16, 16), unmapped);
}

TEST_F(HeapTest, LockedHeapServesSeveralThreads) {
    MtxHeap<MemHeap, Mutex> heap;
    ASSERT_TRUE(heap.Create({m_region, kSize}));
    {
        // The inner scope joins this thread before the counts below are read.
        const std::jthread other([&] { Churn(heap, 4); });
        Churn(heap, 5);
    }
    heap.Alloc(16, 16);
    EXPECT_EQ(heap.GetBlockCount(), 1);
    EXPECT_EQ(heap.GetUsedSize(), 64u);
}

TEST_F(HeapTest, WrappersUseTheCurrentHeapOnceThereIsOne) {
    CreateDefaultHeap();
    EXPECT_EQ(Alloc(8, 4), nullptr);
    // Null selects the default heap; the answer is the heap that was current before, here none.
    EXPECT_EQ(SetCurrentHeap(nullptr), nullptr);

    constexpr char kText[] = "more than sixteen bytes";
    void* const block = Alloc(sizeof kText, 32);
    MemCopy(block, kText, sizeof kText);
    EXPECT_EQ(Realloc(block, SIZE_MAX), nullptr);
    // The failed Realloc above must have left the block valid, since its contents are moved from
    // here.
    const void* const moved = Realloc(block, 100);
    EXPECT_EQ(MemCompare(moved, kText, sizeof kText), 0);
    EXPECT_EQ(GetAllocSize(block), 0u);

    static std::string dump;
    SetReportHook([](const char* text) { dump += text; });
    GetCurrentHeap()->Dump();
    SetReportHook(nullptr);
    // 100 + 32 + 32 = 164 bytes used; the alignment of 32 was carried over by Realloc.
    EXPECT_THAT(dump, testing::HasSubstr("size(100) algn(32) used(164) leng(1)"));

    DestroyDefaultHeap();
    EXPECT_EQ(GetCurrentHeap(), nullptr);
}

}  // namespace
}  // namespace VXL
