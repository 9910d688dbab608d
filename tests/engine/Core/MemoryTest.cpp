#include <linux/capability.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Core/Print.h"
#include "engine/Memory/BufferHeap.h"
#include "engine/Memory/Memory.h"

#include <gtest/gtest.h>

namespace {

using enum qoMemoryKind;

constexpr std::size_t kMiB = 1 << 20;

bool IsAligned(const void* block, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

/// Allocates and frees at random, and checks that no two live blocks overlap.
template <class Allocate, class Release>
void Churn(unsigned seed, Allocate allocate, Release release) {
    std::mt19937 random(seed);
    std::vector<std::span<char>> blocks(64);
    for (int step = 0; step < 5000; ++step) {
        const std::size_t slot = random() % blocks.size();
        const auto mark = static_cast<char>(slot + seed * 64);
        ASSERT_EQ(std::string_view(blocks[slot].data(), blocks[slot].size()), std::string(blocks[slot].size(), mark));
        release(blocks[slot].data());

        const std::size_t size = 1 + random() % 5000;
        auto* block = static_cast<char*>(allocate(size, std::size_t{1} << random() % 14));
        ASSERT_NE(block, nullptr);
        blocks[slot] = {block, size};
        std::memset(block, mark, size);
    }
    for (const std::span<char> block : blocks) {
        release(block.data());
    }
}

void ChurnHeap(qoMemoryKind kind, unsigned seed) {
    const auto allocate = [&](std::size_t size, std::size_t alignment) {
        void* block = qoMemoryAlloc(kind, alignment, size);
        EXPECT_TRUE(IsAligned(block, std::max<std::size_t>(alignment, kind == Main ? 64 : 4096)));
        return block;
    };
    Churn(seed, allocate, qoMemoryFree);
}

TEST(MainHeap, AccountsForHeadsAndSplitsOnlyUsefulTails) {
    qoMemoryInitSizes(1, 0);
    EXPECT_EQ(qoMemoryGetConfig().vertexRingSize, 0xF00000u);
    EXPECT_EQ(qoMemoryGetFree(Main), kMiB - 64);

    void* hole = qoMemoryAlloc(Main, 0, 256);
    const qoMemoryPtr<void> fence(qoMemoryAlloc(Main, 0, 1));
    EXPECT_EQ(qoMemoryGetFree(Main), kMiB - 64 - 320 - 128);
    qoMemoryFree(hole);
    const std::size_t withHole = qoMemoryGetFree(Main);

    for (const auto& [size, cost] : {std::pair(192, 256), std::pair(128, 192)}) {
        EXPECT_EQ(qoMemoryAlloc(Main, 0, size), hole);
        EXPECT_EQ(qoMemoryGetFree(Main), withHole - cost);
        qoMemoryFree(hole);
        qoMemoryFree(hole);
        EXPECT_EQ(qoMemoryGetFree(Main), withHole);
    }
}

TEST(MainHeap, RefusesWhatItCannotGive) {
    qoMemoryInitSizes(kMiB, 0);
    for (const std::size_t size : {std::size_t{0}, kMiB, std::size_t{0xFFFFFFBD}, std::size_t{0xFFFFFFBE}, SIZE_MAX}) {
        EXPECT_EQ(qoMemoryAlloc(Main, 0, size), nullptr) << size;
    }
    EXPECT_EQ(qoMemoryAlloc(Main, 96, 1), nullptr);
    EXPECT_EQ(qoMemoryAlloc(Main, 2 * kMiB, 1), nullptr);
    EXPECT_EQ(qoMemoryAlloc(Secondary, 0, 1), nullptr);
    EXPECT_EQ(qoMemoryAlloc(qoMemoryKind{3}, 0, 1), nullptr);
    EXPECT_EQ(qoMemoryGetFree(Main), kMiB - 64);

    qoMemoryMainDestroy();
    EXPECT_EQ(qoMemoryAlloc(Main, 0, 1), nullptr);
    const qoMemoryPtr<void> fromSystem(qoMemoryAlloc(System, 256, 1));
    EXPECT_TRUE(fromSystem != nullptr && IsAligned(fromSystem.get(), 256));
}

TEST(Heaps, AreWholeAgainAfterSeveralThreadsHaveChurnedThem) {
    qoMemoryInitSizes(16 * kMiB, 4 * kMiB);
    {
        const std::jthread threads[] = {std::jthread(ChurnHeap, Main, 0), std::jthread(ChurnHeap, Main, 1),
                                        std::jthread(ChurnHeap, Secondary, 2), std::jthread(ChurnHeap, Secondary, 3)};
    }
    EXPECT_EQ(qoMemoryGetFree(Main), 16 * kMiB - 64);
    EXPECT_NE(qoMemoryAlloc(Secondary, 0, 4 * kMiB), nullptr);
    EXPECT_EQ(qoMemoryGetFree(Secondary), 0u);
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The allocator keeps freed blocks that lie between live ones resident; only their return makes a long day level.
TEST(SystemHeap, ReturnsFreedPagesThatLieBetweenLiveBlocks) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator keeps freed pages, whatever the C library's is told";
#endif
    constexpr std::size_t kBlockSize = 64 * 1024;  // below the size that the allocator maps on its own
    constexpr int kBlocks = 1024;
    constexpr int kKeptEvery = 16;
    std::vector<void*> blocks;
    for (int block = 0; block < kBlocks; ++block) {
        blocks.push_back(qoMemoryAlloc(System, 0, kBlockSize));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), block, kBlockSize);
    }
    for (int block = 0; block < kBlocks; ++block) {
        if (block % kKeptEvery != kKeptEvery - 1) {
            qoMemoryFree(std::exchange(blocks[block], nullptr));
        }
    }
    const std::size_t freedBytes = kBlockSize * (kBlocks - kBlocks / kKeptEvery);
    const std::size_t before = ResidentBytes();
    qoMemoryReturnFree();
    const std::size_t after = ResidentBytes();
    EXPECT_GT(before, after + freedBytes / 2)
        << "resident before " << (before >> 10) << " KiB, after " << (after >> 10) << " KiB";
    for (void* block : blocks) {
        qoMemoryFree(block);
    }
}

// Left to itself, the allocator carves every block below the largest one that it had mapped and freed from its heaps,
// where the small blocks that outlive it would keep its pages resident. The blocks of a frame stay in the heaps.
TEST(SystemHeap, MapsLargeBlocksOnTheirOwnWhateverWasFreedBefore) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator maps its blocks as it will, whatever the C library's is told";
#endif
    qoMemoryInitSizes(kMiB, 0);
    // A block that fits in what the heaps hold free comes from there, mapped or not: the large one is larger than that.
    qoMemoryReturnFree();
    constexpr std::size_t kMostFreedSize = 32 * kMiB;  // the allocator raises its size for mapping to no more
    const std::size_t largeSize = std::max(kMiB, mallinfo2().fordblks + kMiB);
    if (largeSize + kMiB > kMostFreedSize) {
        GTEST_SKIP() << "the heaps of this process hold " << (largeSize >> 20) << " MiB free";
    }
    constexpr std::size_t kFrameBlockSize = 160 * 1024;
    qoMemoryFree(qoMemoryAlloc(System, 0, largeSize + kMiB));
    const std::size_t before = mallinfo2().hblkhd;
    void* large = qoMemoryAlloc(System, 0, largeSize);
    void* frameBlock = qoMemoryAlloc(System, 0, kFrameBlockSize);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(frameBlock, nullptr);
    const std::size_t mapped = mallinfo2().hblkhd - before;
    qoMemoryFree(large);
    qoMemoryFree(frameBlock);
    EXPECT_GE(mapped, largeSize) << "the large block has a mapping of its own";
    EXPECT_LT(mapped, largeSize + kFrameBlockSize) << "a frame's block comes from the heaps";
}

// The blocks of a frame come and go at the end of a draw thread's heap: their pages stay there for the next frame,
// where a heap that gave its free end back would fault them in again.
TEST(SystemHeap, AThreadsHeapKeepsTheFreeEndThatAFramesBlocksLeave) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator keeps freed pages, whatever the C library's is told";
#endif
    qoMemoryInitSizes(kMiB, 0);
    constexpr std::size_t kBlockSize = 96 * 1024;  // below the sizes from which the allocator maps a block
    constexpr std::size_t kFrameBytes = 8 * kMiB;
    std::size_t held = 0;
    std::size_t heldAfter = 0;
    std::thread([&] {
        std::vector<void*> blocks(kFrameBytes / kBlockSize);
        for (void*& block : blocks) {
            block = qoMemoryAlloc(System, 0, kBlockSize);
            ASSERT_NE(block, nullptr);
            std::memset(block, 1, kBlockSize);
        }
        held = mallinfo2().arena;
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
            qoMemoryFree(*block);
        }
        heldAfter = mallinfo2().arena;
    }).join();
    EXPECT_EQ(heldAfter, held) << "the heaps gave back " << ((held - heldAfter) >> 10) << " KiB";
}

// A thread's heap that outgrows 64 MiB goes on in a second one. The blocks of a frame that come to lie there, freed,
// leave the second heap mapped, even where the first one's end lies free: the allocator would otherwise unmap it as
// they go and map it afresh for the next frame's, whose pages are then faulted in again, every picture. A trim on the
// thread gives the empty second heap back.
TEST(SystemHeap, AThreadsSecondHeapStaysMappedOverItsFramesBlocks) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator maps its memory in its own way";
#endif
    qoMemoryInitSizes(kMiB, 0);
    constexpr std::size_t kHeapBytes = 64 * kMiB;   // of the allocator's heaps, each aligned to its size
    constexpr std::size_t kLiveSize = 96 * 1024;    // below the sizes from which the allocator maps a block
    constexpr std::size_t kFrameBlockSize = 65552;  // as the software GL driver's scene data
    constexpr int kFrameBlocks = 40;
    constexpr int kFrames = 8;
    const auto HeapOf = [](const void* block) { return reinterpret_cast<std::uintptr_t>(block) / kHeapBytes; };
    std::size_t held = 0;
    std::size_t leastHeld = 0;
    std::size_t untrimmed = 0;
    std::size_t trimmed = 0;
    bool hasSecondHeap = false;
    std::thread([&] {
        // The allocator keeps a thread's freed small blocks, up to 1,032 bytes, in a cache of 7 a size, where they
        // look in use to the blocks beside them. Where the fill leaves so small a rest at the first heap's end, that
        // rest went to the cache and kept the end from lying free, and the heaps kept the second one without the pad
        // (96 of 385 layouts, the fill shifted 256 bytes at a time). With the cache full, it lies among the free ones.
        std::vector<void*> cached;
        for (std::size_t size = 24; size <= 1032; size += 16) {
            for (int i = 0; i < 7; ++i) {
                cached.push_back(qoMemoryAlloc(System, 0, size));
            }
        }
        for (void* block : cached) {
            qoMemoryFree(block);
        }
        // Live blocks fill the thread's heap until one comes to lie in a second heap; the last two below it are freed,
        // so that the first heap ends free.
        std::vector<void*> live;
        live.reserve(2 * kHeapBytes / kLiveSize);
        do {
            live.push_back(qoMemoryAlloc(System, 0, kLiveSize));
            ASSERT_NE(live.back(), nullptr);
        } while (live.size() < live.capacity() && HeapOf(live.back()) == HeapOf(live.front()));
        hasSecondHeap = HeapOf(live.back()) != HeapOf(live.front());
        ASSERT_TRUE(hasSecondHeap);
        void* spill = live.back();
        live.pop_back();
        for (int i = 0; i < 2; ++i) {
            qoMemoryFree(live.back());
            live.pop_back();
        }
        std::array<void*, kFrameBlocks> frame{};
        for (int i = 0; i < kFrames; ++i) {
            for (void*& block : frame) {
                block = qoMemoryAlloc(System, 0, kFrameBlockSize);
                ASSERT_NE(block, nullptr);
            }
            if (i == 0) {
                qoMemoryFree(spill);
                held = leastHeld = mallinfo2().arena;
            }
            for (void* block : frame) {
                qoMemoryFree(block);
            }
            leastHeld = std::min(leastHeld, mallinfo2().arena);
        }
        malloc_trim(0);  // the main heap's free end, which any trim gives back
        untrimmed = mallinfo2().arena;
        qoMemoryReturnFree();
        trimmed = mallinfo2().arena;
        for (void* block : live) {
            qoMemoryFree(block);
        }
    }).join();
    ASSERT_TRUE(hasSecondHeap) << "the live blocks did not fill the thread's heap";
    EXPECT_EQ(leastHeld, held) << "the heaps gave back " << ((held - leastHeld) >> 10) << " KiB over the frames";
    EXPECT_GE(untrimmed, trimmed + kHeapBytes) << "the trim gave back " << ((untrimmed - trimmed) >> 10) << " KiB";
}

// No trim of another thread gives a thread's free heap end back, so each trim gives back its own thread's: the
// loader's after a screen's loads, a draw thread's at the scenes' renewal. The end is kept again after it. As in the
// loader's heap, a block that a load freed lies free among those that live on, below the end.
TEST(SystemHeap, ATrimGivesBackTheFreeEndOfItsOwnThreadsHeap) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator keeps freed pages, whatever the C library's is told";
#endif
    qoMemoryInitSizes(kMiB, 0);
    constexpr std::size_t kBlockSize = 96 * 1024;  // below the sizes from which the allocator maps a block
    constexpr std::size_t kEndBytes = 8 * kMiB;
    constexpr std::size_t kHoleSize = 48 * 1024;  // below the 64 KiB from which a free looks at its heap's end
    const auto LeaveFreeEnd = [] {
        std::vector<void*> blocks(kEndBytes / kBlockSize);
        for (void*& block : blocks) {
            block = qoMemoryAlloc(System, 0, kBlockSize);
            std::memset(block, 1, kBlockSize);
        }
        const std::size_t held = mallinfo2().arena;
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
            qoMemoryFree(*block);
        }
        return held;
    };
    for (void (*trim)() : {qoMemoryReturnFree, qoMemoryReturnFreeWithLocked}) {
        std::size_t held = 0;
        std::size_t trimmed = 0;
        std::size_t heldAgain = 0;
        std::size_t keptAgain = 0;
        std::thread([&] {
            void* hole = qoMemoryAlloc(System, 0, kHoleSize);
            void* live = qoMemoryAlloc(System, 0, kBlockSize);
            qoMemoryFree(hole);
            held = LeaveFreeEnd();
            trim();
            trimmed = mallinfo2().arena;
            heldAgain = LeaveFreeEnd();
            keptAgain = mallinfo2().arena;
            qoMemoryFree(live);
        }).join();
        EXPECT_GE(held, trimmed + kEndBytes / 2) << "the trim gave back " << ((held - trimmed) >> 10) << " KiB";
        EXPECT_EQ(keptAgain, heldAgain) << "the heaps gave back " << ((heldAgain - keptAgain) >> 10) << " KiB";
    }
}

std::size_t LockedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmLck:")) {
            return std::stoul(line.substr(6)) << 10;
        }
    }
    return 0;
}

// The sound's worker locks every page that is mapped when it starts, and with them heaps of the allocator that were
// mapped by then; the system gives no locked page back, so what those heaps free later would stay resident.
TEST(SystemHeap, ReturnsFreedPagesThatWereLockedAndLocksThemAgain) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator keeps freed pages, whatever the C library's is told";
#endif
    constexpr std::size_t kBlockSize = 64 * 1024;
    constexpr int kBlocks = 1024;
    constexpr int kKeptEvery = 16;
    std::vector<void*> blocks;
    for (int block = 0; block < kBlocks; ++block) {
        blocks.push_back(qoMemoryAlloc(System, 0, kBlockSize));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), block, kBlockSize);
    }
    if (!qoMemoryLockMapped()) {
        for (void* block : blocks) {
            qoMemoryFree(block);
        }
        GTEST_SKIP() << "the system refuses to lock pages here";
    }
    for (int block = 0; block < kBlocks; ++block) {
        if (block % kKeptEvery != kKeptEvery - 1) {
            qoMemoryFree(std::exchange(blocks[block], nullptr));
        }
    }
    const std::size_t freedBytes = kBlockSize * (kBlocks - kBlocks / kKeptEvery);
    const std::size_t before = ResidentBytes();
    qoMemoryReturnFreeWithLocked();
    const std::size_t after = ResidentBytes();
    const std::size_t locked = LockedBytes();
    qoMemoryUnlockMapped();
    EXPECT_GT(before, after + freedBytes / 2)
        << "resident before " << (before >> 10) << " KiB, after " << (after >> 10) << " KiB";
    EXPECT_GT(locked, 0u) << "the lock is laid again after the trim";
    EXPECT_EQ(LockedBytes(), 0u);
    for (void* block : blocks) {
        qoMemoryFree(block);
    }
}

/// The locked resident bytes of the mapping that begins at `start`, from the system's account of this process's maps.
std::size_t LockedBytesOfMapping(const void* start) {
    std::ifstream smaps("/proc/self/smaps");
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0;
        unsigned long to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(' ') > line.find('-')) {
            inMapping = from == reinterpret_cast<unsigned long>(start);
        } else if (inMapping && line.starts_with("Locked:")) {
            return std::stoul(line.substr(7)) << 10;
        }
    }
    return 0;
}

/// Anonymous memory, touched whole, between two inaccessible pages so that the system joins it to no neighbour.
class TouchedMapping {
public:
    static constexpr std::size_t kSize = 8 * kMiB;

    /// Where `at` is given, in the place of the mapping that started there.
    explicit TouchedMapping(std::byte* at = nullptr) : m_page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        const int fixed = at != nullptr ? MAP_FIXED_NOREPLACE : 0;
        void* mapping = mmap(at != nullptr ? at - m_page : nullptr, kSize + 2 * m_page, PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS | fixed, -1, 0);
        m_pMapping = static_cast<std::byte*>(mapping);
        EXPECT_NE(m_pMapping, MAP_FAILED);
        EXPECT_TRUE(at == nullptr || Start() == at);
        EXPECT_EQ(mprotect(Start(), kSize, PROT_READ | PROT_WRITE), 0);
        std::memset(Start(), 1, kSize);
    }
    TouchedMapping(const TouchedMapping&) = delete;
    TouchedMapping& operator=(const TouchedMapping&) = delete;
    ~TouchedMapping() { munmap(m_pMapping, kSize + 2 * m_page); }

    std::byte* Start() const { return m_pMapping + m_page; }
    std::size_t LockedBytes() const { return LockedBytesOfMapping(Start()); }

private:
    std::size_t m_page;
    std::byte* m_pMapping = nullptr;
};

// The lock laid again after a trim covers what the first lock covered, and no mapping made since: the allocator maps
// new heaps as threads need them, and a locked heap keeps every page that it frees until the next lifting.
TEST(SystemHeap, LaysTheLockAgainOverWhatItFirstCoveredAlone) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the lock would take in a sanitizer's shadow of the whole address space";
#endif
    const TouchedMapping before;
    if (!qoMemoryLockMapped()) {
        GTEST_SKIP() << "the system refuses to lock pages here";
    }
    const TouchedMapping since;
    EXPECT_EQ(before.LockedBytes(), TouchedMapping::kSize);
    EXPECT_EQ(since.LockedBytes(), 0u);
    qoMemoryReturnFreeWithLocked();
    const std::size_t lockedBefore = before.LockedBytes();
    const std::size_t lockedSince = since.LockedBytes();
    qoMemoryUnlockMapped();
    EXPECT_EQ(lockedBefore, TouchedMapping::kSize) << "the lock is laid again over what it covered";
    EXPECT_EQ(lockedSince, 0u) << "and not over a mapping made since";
}

// A range that the first lock covered and that was unmapped since is not locked again when the system maps something
// new there: the allocator's next heap, or a large block, may well land in the place of one that it gave back.
TEST(SystemHeap, LaysTheLockAgainOverNoMappingMadeWhereAnUnmappedOneWas) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the lock would take in a sanitizer's shadow of the whole address space";
#endif
    auto gone = std::make_optional<TouchedMapping>();
    if (!qoMemoryLockMapped()) {
        GTEST_SKIP() << "the system refuses to lock pages here";
    }
    std::byte* const place = gone->Start();
    gone.reset();
    qoMemoryReturnFreeWithLocked();
    const TouchedMapping there(place);
    qoMemoryReturnFreeWithLocked();
    const std::size_t locked = there.LockedBytes();
    qoMemoryUnlockMapped();
    EXPECT_EQ(locked, 0u);
}

// Where the system's list of mappings cannot be read (here for want of a file descriptor), when the lock is first laid
// or when it is laid again, the lock is laid again over all that is mapped, and so over the worker's pages too.
TEST(SystemHeap, LaysTheLockAgainWhereTheListOfMappingsCannotBeRead) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the lock would take in a sanitizer's shadow of the whole address space";
#endif
    rlimit files = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    const auto OpenNoFile = [&](bool none) {
        rlimit limit = files;
        limit.rlim_cur = none ? 0 : files.rlim_cur;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    };
    for (const bool whenFirstLaid : {true, false}) {
        SCOPED_TRACE(whenFirstLaid ? "unread when the lock is first laid" : "unread when it is laid again");
        const TouchedMapping before;
        OpenNoFile(whenFirstLaid);
        const bool locked = qoMemoryLockMapped();
        OpenNoFile(!whenFirstLaid);
        qoMemoryReturnFreeWithLocked();
        OpenNoFile(false);
        const std::size_t lockedBefore = before.LockedBytes();
        qoMemoryUnlockMapped();
        if (!locked) {
            GTEST_SKIP() << "the system refuses to lock pages here";
        }
        EXPECT_EQ(lockedBefore, TouchedMapping::kSize);
    }
}

/// Takes the calling thread's right to lock memory beyond its limit away, or gives it back.
bool SetMayLockBeyondLimit(bool may) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> data = {};
    if (syscall(SYS_capget, &header, data.data()) != 0) {
        return false;
    }
    constexpr unsigned kBit = 1u << CAP_IPC_LOCK;
    data[0].effective = may ? data[0].effective | (data[0].permitted & kBit) : data[0].effective & ~kBit;
    return syscall(SYS_capset, &header, data.data()) == 0;
}

std::vector<std::pair<qoLogLevel, std::string>> g_logged;

// A lock that was laid once may be refused when it is laid again, once the mappings have outgrown the limit: the trim
// still gives back, the lock stays lifted and says so, and without a lock none is laid.
TEST(SystemHeap, ReturnsFreedPagesWithoutALockAndTellsWhenTheLockIsRefusedAgain) {
    g_logged.clear();
    qoSetLogSink([](qoLogLevel level, const char* format, std::va_list arguments) {
        std::array<char, 256> line;
        std::vsnprintf(line.data(), line.size(), format, arguments);
        g_logged.emplace_back(level, line.data());
    });
    qoMemoryReturnFreeWithLocked();
    EXPECT_EQ(LockedBytes(), 0u) << "no lock was laid, so the trim lays none";
    EXPECT_TRUE(g_logged.empty());

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    qoSetLogSink(nullptr);
    GTEST_SKIP() << "the lock would take in a sanitizer's shadow of the whole address space";
#endif
    rlimit limit = {};
    ASSERT_EQ(getrlimit(RLIMIT_MEMLOCK, &limit), 0);
    if (!qoMemoryLockMapped()) {
        qoSetLogSink(nullptr);
        GTEST_SKIP() << "the system refuses to lock pages here";
    }
    ASSERT_TRUE(SetMayLockBeyondLimit(false));
    rlimit lowered = limit;
    lowered.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_MEMLOCK, &lowered), 0);
    qoMemoryReturnFreeWithLocked();
    const std::size_t locked = LockedBytes();
    EXPECT_EQ(setrlimit(RLIMIT_MEMLOCK, &limit), 0);
    EXPECT_TRUE(SetMayLockBeyondLimit(true));
    qoMemoryUnlockMapped();
    qoSetLogSink(nullptr);

    EXPECT_EQ(locked, 0u);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_EQ(g_logged[0].first, qoLogLevel::Warning);
    EXPECT_NE(g_logged[0].second.find("the memory lock is lifted for good"), std::string::npos) << g_logged[0].second;
}

std::pair<std::size_t, std::size_t> TotalAndLargest(const qoBufferHeap& heap) {
    std::pair<std::size_t, std::size_t> sizes;
    qoBufferHeapQuery(&heap, &sizes.first, &sizes.second);
    return sizes;
}

TEST(BufferHeap, LaysItselfOutAndFitsFirst) {
    alignas(64) char memory[4096];
    qoBufferHeap heap;
    qoBufferHeapInit(&heap, 64);
    qoBufferHeapSetup(&heap, memory, sizeof(memory));
    EXPECT_EQ(heap.usableSize, 3968u);

    void* first = qoBufferHeapAlloc(&heap, 100);
    EXPECT_EQ(first, memory + 64);
    EXPECT_EQ(TotalAndLargest(heap), std::pair(3776uL, 3776uL));
    EXPECT_EQ(qoBufferHeapAlloc(&heap, 100), memory + 256);
    qoBufferHeapFree(&heap, first);
    EXPECT_EQ(TotalAndLargest(heap), std::pair(3776uL, 3584uL));
    EXPECT_EQ(qoBufferHeapAlloc(&heap, 3584), nullptr);
    EXPECT_EQ(qoBufferHeapAlloc(&heap, SIZE_MAX), nullptr);
    EXPECT_EQ(qoBufferHeapAlloc(&heap, 1), first);

    qoBufferHeapReset(&heap);
    EXPECT_EQ(TotalAndLargest(heap), std::pair(3968uL, 3968uL));
    qoBufferHeapSetup(&heap, memory, 100);
    EXPECT_EQ(qoBufferHeapAlloc(&heap, 0), nullptr);
}

TEST(BufferHeap, MergesBackIntoOneBlockOfAnOddSize) {
    std::vector<char> memory(kMiB + 13);
    qoBufferHeap heap;
    qoBufferHeapInit(&heap, 128);
    qoBufferHeapSetup(&heap, memory.data(), memory.size());
    Churn(
        0, [&](std::size_t size, std::size_t) { return qoBufferHeapAlloc(&heap, size); },
        [&](void* block) { qoBufferHeapFree(&heap, block); });
    EXPECT_EQ(TotalAndLargest(heap), std::pair(heap.usableSize, heap.usableSize));
}

}  // namespace
