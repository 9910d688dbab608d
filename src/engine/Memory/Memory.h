// The engine's memory: a fixed budget taken from the system once, then handed out in constant time. Any thread.
#pragma once

#include <cstddef>
#include <memory>

/// Sizes in bytes.
struct qoMemoryConfig {
    std::size_t mainSize = 0;        ///< 0 selects 384 MiB. The heap is rounded up to whole MiB.
    std::size_t secondarySize = 0;   ///< 0: there is no secondary heap.
    std::size_t vertexRingSize = 0;  ///< The per-frame vertex memory that qoInit takes; 0 selects 15 MiB.
};

enum class qoMemoryKind {
    Main = 0,       ///< Every block is aligned to 64 bytes at least.
    Secondary = 1,  ///< Whole pages, into which the heap never writes.
    System = 2,     ///< The C library's allocator.
};

/// Creates the heaps, before any other engine call. A second call drops the old heaps with all that is in them. It
/// also has the C library's allocator map each block of 256 KiB or more on its own, whatever blocks were freed before.
void qoMemoryInit(const qoMemoryConfig& config);
void qoMemoryInitSizes(std::size_t mainSize, std::size_t secondarySize);
/// The configuration with its defaults filled in.
const qoMemoryConfig& qoMemoryGetConfig();

/// Does nothing: static objects may still hold blocks, so the heaps live until the process ends.
void qoMemoryTerm();
/// Give a heap's region back to the system. No block of it may be in use.
void qoMemoryMainDestroy();
void qoMemorySubDestroy();

/// Null when the heap is exhausted or was not created. The alignment is 0 or a power of two.
[[nodiscard]] void* qoMemoryAlloc(qoMemoryKind kind, std::size_t alignment, std::size_t size);
/// Takes a block of any kind, or null.
void qoMemoryFree(void* block);
/// The free bytes of a heap; for System, the limit of the address space.
std::size_t qoMemoryGetFree(qoMemoryKind kind);
/// Gives the pages that the C library's allocator holds free back to the system: the free blocks within every heap,
/// the main heap's free end, and the free end of the calling thread's own heap, which no other thread's trim gives
/// back. What a race or a menu frees lies scattered among blocks that live on, and the allocator would otherwise keep
/// it resident for the rest of the day. Any thread. It walks every heap of the allocator in turn, and a thread that
/// allocates from the heap being walked waits for it, for up to a few milliseconds: so call it rarely, where a frame
/// can afford that wait, such as between modes or once a batch of loads is over, and never in a race. The system gives
/// back no page that is locked.
void qoMemoryReturnFree();
/// As qoMemoryReturnFree, and the free pages that qoMemoryLockMapped's lock holds too: the lock is lifted for the trim
/// and laid again after it, over what of its first ranges is still mapped, and not over mappings made since (over all
/// that is mapped where the system's list of mappings cannot be read). Lifting and laying it take some tens of
/// milliseconds, in which every page fault of the process waits: only between modes. Where the system refuses the lock
/// again, it stays lifted, with a warning.
void qoMemoryReturnFreeWithLocked();
/// Locks every page that is mapped now, each once it is first touched, for a thread that must never wait on paging.
/// False where the system refuses. Whole heaps of the allocator are mapped by then, so that what they free stays
/// resident until qoMemoryReturnFreeWithLocked.
bool qoMemoryLockMapped();
/// Lifts that lock from every page.
void qoMemoryUnlockMapped();

struct qoMemoryDeleter {
    void operator()(void* block) const { qoMemoryFree(block); }
};

/// Owns a block from qoMemoryAlloc. It runs no destructor.
template <class T = std::byte>
using qoMemoryPtr = std::unique_ptr<T, qoMemoryDeleter>;
