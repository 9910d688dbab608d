#include "engine/Memory/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Core/Print.h"
#include "engine/Memory/Align.h"
#include "engine/Memory/MainHeap.h"
#include "engine/Memory/SecondaryHeap.h"

namespace {

using QO::Memory::MainHeap;
using QO::Memory::SecondaryHeap;

constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kDefaultMainSize = 384 * kMiB;
constexpr std::size_t kDefaultVertexRingSize = 15 * kMiB;
constexpr std::size_t kMainRegionAlignment = 128;
/// Blocks of the C library's allocator from this size up get mappings of their own. Above the largest block that the
/// software GL driver asks for in a race's frame (some 140 kB), so that no frame maps or unmaps memory for one.
constexpr std::size_t kOwnMappingBytes = 256 * 1024;
/// How much a heap of the allocator may hold free at its end before a free gives it back by itself. A frame's blocks
/// come and go at the end of the draw threads' heaps, more than 4 MiB of them in a race: at the allocator's own 128 KiB
/// each frame would give their pages back and fault them in again (2 ms more of the draw threads' time a picture), and
/// at 4 MiB the draw thread still faulted in up to some 200 pages a picture. A thread's heap is at most 64 MiB, so its
/// free end stays whole until a trim on that thread gives it back (GiveBackOwnHeapEnd).
constexpr std::size_t kFreeEndBytes = 64 * kMiB;
/// What the allocator adds to the main heap as it grows it and to a thread's heap as it makes one, and what a free that
/// trims a heap's end leaves there. A thread's heap that outgrows 64 MiB goes on in a second one, and a free that
/// empties the second unmaps it where the first one's free end, with what the first has yet to grow by, comes to the
/// pad: at the allocator's own, 128 KiB, a draw thread whose frame blocks came and went in a second heap unmapped it
/// and mapped it afresh every picture, and faulted in some 130 to 420 pages a picture. As large as a heap, the pad
/// keeps an empty heap mapped. A thread's heap is mapped whole as it is made, and the main heap grows by 64 MiB more
/// than a block needs, but their pages are touched only where blocks come to lie. The main heap pays for it: where a
/// free trims its end, from the trim threshold, 64 MiB of it stay, resident where blocks lay, until a trim gives them
/// back (qoMemoryReturnFree). A race trims nothing until its mode changes, and in the race bench the main heap held
/// 40 to 41 MiB more through the race, the process 5.6 to 7.3 MiB more at its peak.
constexpr std::size_t kHeapPadBytes = 64 * kMiB;
/// A free looks at the end of its heap, and trims it where that lies free beyond the trim threshold, when the free
/// block that it leaves, joined with those beside it, is 64 KiB or more. A block is carved from the smallest free one
/// that holds it, which may lie below the end, among blocks that live on; freed, a block of twice that size looks at
/// the end wherever it came from.
constexpr std::size_t kEndCheckingBytes = 128 * 1024;
static_assert(kEndCheckingBytes < kOwnMappingBytes, "the block must come from the calling thread's heap");

/// A region from the system and the heap over it. It has no destructor, because static objects free blocks at exit.
template <class Heap>
class Arena {
public:
    void Create(std::size_t size, std::size_t alignment) {
        Destroy();
        if (void* memory = size != 0 ? memalign(alignment, size) : nullptr) {
            m_region = {static_cast<std::byte*>(memory), size};
            m_pHeap = new Heap(m_region);
        }
    }

    void Destroy() {
        delete m_pHeap;
        std::free(m_region.data());
        *this = {};
    }

    bool Contains(const void* block) const {
        const auto offset = reinterpret_cast<std::uintptr_t>(block) - reinterpret_cast<std::uintptr_t>(m_region.data());
        return offset < m_region.size();
    }

    void* Alloc(std::size_t size, std::size_t alignment) {
        return m_pHeap != nullptr ? m_pHeap->Alloc(size, alignment) : nullptr;
    }
    void Free(void* block) { m_pHeap->Free(block); }
    std::size_t FreeBytes() const { return m_pHeap != nullptr ? m_pHeap->FreeBytes() : 0; }

private:
    std::span<std::byte> m_region;
    Heap* m_pHeap = nullptr;
};

constinit Arena<MainHeap> g_main;
constinit Arena<SecondaryHeap> g_secondary;
constinit qoMemoryConfig g_config = {.mainSize = kDefaultMainSize, .vertexRingSize = kDefaultVertexRingSize};

std::size_t AddressSpaceLimit() {
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) == 0 ? limit.rlim_cur : 0;
}

}  // namespace

void qoMemoryInit(const qoMemoryConfig& config) {
    // By itself the allocator raises the size from which it maps a block on its own to that of the largest such block
    // freed, up to 32 MiB: after a race's textures and buffers, every block below that is carved from its heaps, among
    // the small blocks that outlive the race, and what those pin there stays resident, more of it after each play. A
    // block that is mapped on its own goes back to the system whole as it is freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kFreeEndBytes);
    mallopt(M_TOP_PAD, kHeapPadBytes);
    g_config = {
        .mainSize = config.mainSize != 0 ? config.mainSize : kDefaultMainSize,
        .secondarySize = config.secondarySize,
        .vertexRingSize = config.vertexRingSize != 0 ? config.vertexRingSize : kDefaultVertexRingSize,
    };
    constexpr std::size_t kLargestMainSize = MainHeap::kMaxSize / kMiB * kMiB;
    g_main.Create(QO::AlignUp(std::min(g_config.mainSize, kLargestMainSize), kMiB), kMainRegionAlignment);
    g_secondary.Create(g_config.secondarySize, SecondaryHeap::kPageSize);
}

void qoMemoryInitSizes(std::size_t mainSize, std::size_t secondarySize) {
    qoMemoryInit({.mainSize = mainSize, .secondarySize = secondarySize});
}

const qoMemoryConfig& qoMemoryGetConfig() {
    return g_config;
}

void qoMemoryTerm() {}

void qoMemoryMainDestroy() {
    g_main.Destroy();
}

void qoMemorySubDestroy() {
    g_secondary.Destroy();
}

void* qoMemoryAlloc(qoMemoryKind kind, std::size_t alignment, std::size_t size) {
    switch (kind) {
    case qoMemoryKind::Main:
        return g_main.Alloc(size, alignment);
    case qoMemoryKind::Secondary:
        return g_secondary.Alloc(size, alignment);
    case qoMemoryKind::System:
        return alignment != 0 ? memalign(alignment, size) : std::malloc(size);
    }
    return nullptr;
}

void qoMemoryFree(void* block) {
    if (g_main.Contains(block)) {
        g_main.Free(block);
    } else if (g_secondary.Contains(block)) {
        g_secondary.Free(block);
    } else {
        std::free(block);
    }
}

std::size_t qoMemoryGetFree(qoMemoryKind kind) {
    switch (kind) {
    case qoMemoryKind::Main:
        return g_main.FreeBytes();
    case qoMemoryKind::Secondary:
        return g_secondary.FreeBytes();
    case qoMemoryKind::System:
        return AddressSpaceLimit();
    }
    return 0;
}

namespace {

std::mutex g_lockMutex;        ///< Keeps a trim from lifting or laying the lock while the lock's owner changes it.
bool g_bMappedLocked = false;  ///< Whether qoMemoryLockMapped's lock is laid.

/// Address ranges, sorted and apart.
using Ranges = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;
/// What was mapped when the lock was first laid: a lifting lays it again over these alone. Laid again over all that is
/// mapped then, it would take in each heap that the allocator has mapped since, whose free pages no trim without the
/// lifting could give back from then on: the loader's trims after a screen's loads, in the menus and the attract.
std::optional<Ranges> g_lockedRanges;

/// The process's mappings, joined where they touch; none where the system's list of them cannot be read.
std::optional<Ranges> ReadMappings() {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return std::nullopt;
    }
    Ranges ranges;
    char line[512];
    while (std::fgets(line, sizeof(line), maps) != nullptr) {
        unsigned long start = 0;
        unsigned long end = 0;
        // The system's page of fast calls is listed but is no mapping of the process: it cannot be locked.
        if (std::sscanf(line, "%lx-%lx", &start, &end) != 2 || std::strstr(line, "[vsyscall]") != nullptr) {
            continue;
        }
        if (!ranges.empty() && ranges.back().second == start) {
            ranges.back().second = end;
        } else {
            ranges.emplace_back(start, end);
        }
        // A line longer than the buffer goes on in the next read, which holds no range.
        while (std::strchr(line, '\n') == nullptr && std::fgets(line, sizeof(line), maps) != nullptr) {
        }
    }
    const bool whole = std::ferror(maps) == 0;
    std::fclose(maps);
    return whole ? std::optional(std::move(ranges)) : std::nullopt;
}

/// On fault: the engine reserves far more address space than it ever touches.
bool LockAll() {
    return mlockall(MCL_CURRENT | MCL_ONFAULT) == 0;
}

bool LockMapped() {
    if (!LockAll()) {
        return false;
    }
    g_lockedRanges = ReadMappings();
    return true;
}

/// Lays the lock again over what of the first lock's ranges is still mapped, and keeps only that of them: a range
/// unmapped since holds none of what was locked, and a heap or block that the allocator maps there later is new.
bool LockAgainOnce() {
    const std::optional<Ranges> mapped = ReadMappings();
    if (!mapped || !g_lockedRanges) {
        // Without either list, over all that is mapped: more than the first lock covered, but none of that left out.
        return LockAll();
    }
    Ranges still;
    auto locked = g_lockedRanges->begin();
    for (const auto& [start, end] : *mapped) {
        while (locked != g_lockedRanges->end() && locked->second <= start) {
            ++locked;
        }
        for (auto each = locked; each != g_lockedRanges->end() && each->first < end; ++each) {
            const std::uintptr_t from = std::max(start, each->first);
            const std::uintptr_t to = std::min(end, each->second);
            if (mlock2(reinterpret_cast<void*>(from), to - from, MLOCK_ONFAULT) != 0) {
                return false;
            }
            still.emplace_back(from, to);
        }
    }
    g_lockedRanges = std::move(still);
    return true;
}

bool LockAgain() {
    // Another thread may unmap a range between the read of the maps and its lock; the second read no longer has it.
    return LockAgainOnce() || LockAgainOnce();
}

}  // namespace

namespace {

std::mutex g_endMutex;  ///< Keeps two threads' give-backs from lowering and raising the threshold across each other.

/// A trim gives back the free blocks within every heap and the main heap's free end, but not the free end of a thread's
/// heap, which only a free into that heap gives back, and only from the trim threshold. What a thread's blocks left
/// there, such as what the loader's loads for a screen that is over allocated last, stays resident until then: the more
/// of it, the higher the ends stood. So the threshold and the pad drop to nothing for a moment, in which a block of
/// this thread's heap large enough to look at the heap's end is taken and freed: that gives back the heap's free end,
/// and a second heap that lies empty. A thread that frees meanwhile may give its free end or its empty second heap back
/// too, once, and fault them in again; the trims come where a frame can afford that.
void GiveBackOwnHeapEnd() {
    const std::scoped_lock lock(g_endMutex);
    mallopt(M_TRIM_THRESHOLD, 0);
    mallopt(M_TOP_PAD, 0);
    // Through a volatile pointer: the compiler drops a block that is freed unused, and its free with it.
    void* volatile block = std::malloc(kEndCheckingBytes);
    std::free(block);
    mallopt(M_TOP_PAD, kHeapPadBytes);
    mallopt(M_TRIM_THRESHOLD, kFreeEndBytes);
}

}  // namespace

void qoMemoryReturnFree() {
    malloc_trim(0);
    GiveBackOwnHeapEnd();
}

void qoMemoryReturnFreeWithLocked() {
    const std::scoped_lock lock(g_lockMutex);
    if (!g_bMappedLocked) {
        malloc_trim(0);
        GiveBackOwnHeapEnd();
        return;
    }
    // A locked page cannot be given back: the trim would leave every free page of a locked heap resident.
    munlockall();
    malloc_trim(0);
    GiveBackOwnHeapEnd();
    g_bMappedLocked = LockAgain();
    if (!g_bMappedLocked) {
        const int error = errno;
        munlockall();
        // The lock was laid once, so what refuses it now is most likely a limit that the mappings have outgrown since.
        qoLog(qoLogLevel::Warning, "qoMemoryReturnFreeWithLocked(): the memory lock is lifted for good: %s\n",
              std::strerror(error));
    }
}

bool qoMemoryLockMapped() {
    const std::scoped_lock lock(g_lockMutex);
    g_bMappedLocked = LockMapped();
    return g_bMappedLocked;
}

void qoMemoryUnlockMapped() {
    const std::scoped_lock lock(g_lockMutex);
    munlockall();
    g_bMappedLocked = false;
}
