/*
 * Hands out vertex and index memory from one block cut into four equal parts, with each allocation
 * taken from the current part. The functions share g_ring: advancing picks the next part, and
 * rewinding resets the allocator to that part's range, so its positions count from the start of
 * the whole block. A part's space comes back as a whole, when it is rewound.
 */
#include "engine/Draw/VertexRing.h"

#include "engine/Draw/BumpAllocator.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Memory/Memory.h"

using namespace QO::Draw;

namespace {

constexpr std::size_t kPartCount = 4;

struct qoDrawVertexRing {
    /// The memory at an offset into the block; its offset into the current part goes where that is wanted.
    void* At(std::size_t position, std::size_t* offsetInPart) const {
        if (offsetInPart != nullptr) {
            *offsetInPart = position - part * partSize;
        }
        return memory + position;
    }

    std::byte* memory = nullptr;
    std::size_t partSize = 0;
    std::size_t part = 0;
    BumpAllocator allocator;
};

qoDrawVertexRing g_ring;

}  // namespace

void* qoDrawVertexAlloc(std::size_t size, qoDrawVertexAddress* address) {
    void* memory = qoDrawVertexRingReserve(RoundUpToFrameAlignment(size));
    if (memory != nullptr && address != nullptr) {
        *address = {.address = memory};
    }
    return memory;
}

void* qoDrawVertexRingReserve(std::size_t size, std::size_t* offset) {
    if (const auto position = g_ring.allocator.Take(size)) {
        return g_ring.At(*position, offset);
    }
    if (offset != nullptr) {
        *offset = 0;
    }
    return nullptr;
}

void* qoDrawVertexRingLock(std::size_t* offset) {
    return g_ring.At(g_ring.allocator.Lock(), offset);
}

void qoDrawVertexRingUnlock(void* end) {
    // Turns the end pointer into a position in the block and rounds it up, so that what follows
    // starts aligned: data ending at byte 300 moves the position to 384.
    g_ring.allocator.Unlock(RoundUpToFrameAlignment(static_cast<std::byte*>(end) - g_ring.memory));
}

std::size_t qoDrawVertexRingGetFree() {
    return g_ring.allocator.GetFree();
}

bool qoVertexRingGetInfo(qoVertexRingInfo* info) {
    if (info != nullptr) {
        *info = {qoDrawVertexRingGetFree(), g_ring.partSize};
    }
    return info != nullptr;
}

bool qoDrawVertexRingCreate(std::size_t size) {
    qoDrawVertexRingDestroy();
    if (size <= BumpAllocator::kMaxBlockSize) {
        g_ring.memory = static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, kFrameAlignment, size));
    }
    if (g_ring.memory == nullptr) {
        return false;
    }
    // Rounding down keeps the start of each part aligned. A size of 1000 gives 250, then 128 bytes
    // per part, and the rest stays unused.
    g_ring.partSize = size / kPartCount / kFrameAlignment * kFrameAlignment;
    qoDrawVertexRingRewind();
    return true;
}

void qoDrawVertexRingDestroy() {
    // With both at zero the rewind leaves the allocator an empty range, so later requests find no
    // room instead of reaching freed memory.
    g_ring.partSize = 0;
    g_ring.part = 0;
    qoDrawVertexRingRewind();
    qoMemoryFree(g_ring.memory);
    g_ring.memory = nullptr;
}

void qoDrawVertexRingAdvance() {
    // After part 3 comes part 0 again. Its old contents get overwritten from here on, so the draw
    // thread must be done with them.
    g_ring.part = (g_ring.part + 1) % kPartCount;
    qoDrawVertexRingRewind();
}

void qoDrawVertexRingRewind() {
    g_ring.allocator.Reset(g_ring.part * g_ring.partSize, g_ring.partSize);
}

bool qoVertexRingReset(std::size_t size) {
    // Recorded commands may point into the ring, so drawing ends and the list goes before the
    // memory does.
    qoDrawWaitIdle();
    qoDrawDropList();
    qoDrawVertexRingDestroy();
    return size == 0 || qoDrawVertexRingCreate(size);
}
