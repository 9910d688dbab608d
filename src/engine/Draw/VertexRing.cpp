#include "engine/Draw/VertexRing.h"

#include <mutex>

#include "engine/Draw/CommandBuffer.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/RequestManager.h"

using QO::Draw::kFrameAlignment;
using QO::Draw::RoundUpToFrameAlignment;

namespace {

constexpr std::size_t kPartCount = 3;

struct qoDrawVertexRing {
    std::byte* Part() const { return memory + part * partSize; }

    /// Hands out the write position, and its offset where that is wanted.
    void* Position(std::size_t* offset) const {
        if (offset != nullptr) {
            *offset = used;
        }
        return Part() + used;
    }

    std::byte* memory = nullptr;
    std::size_t partSize = 0;
    std::size_t part = 0;
    std::size_t used = 0;  ///< Bytes of the current part.
};

std::recursive_mutex g_mutex;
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
    const std::lock_guard lock(g_mutex);
    if (size > g_ring.partSize - g_ring.used) {
        if (offset != nullptr) {
            *offset = 0;
        }
        return nullptr;
    }
    void* memory = g_ring.Position(offset);
    g_ring.used += size;
    return memory;
}

void* qoDrawVertexRingLock(std::size_t* offset) {
    g_mutex.lock();
    return g_ring.Position(offset);
}

void qoDrawVertexRingUnlock(void* end) {
    g_ring.used = RoundUpToFrameAlignment(static_cast<std::byte*>(end) - g_ring.Part());
    g_mutex.unlock();
}

std::size_t qoDrawVertexRingGetFree() {
    const std::lock_guard lock(g_mutex);
    return g_ring.partSize - g_ring.used;
}

bool qoVertexRingGetInfo(qoVertexRingInfo* info) {
    if (info == nullptr) {
        return false;
    }
    const std::lock_guard lock(g_mutex);
    *info = {qoDrawVertexRingGetFree(), g_ring.partSize};
    return true;
}

bool qoDrawVertexRingCreate(std::size_t size) {
    const std::lock_guard lock(g_mutex);
    qoDrawVertexRingDestroy();
    g_ring.memory = static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, kFrameAlignment, size));
    if (g_ring.memory == nullptr) {
        return false;
    }
    g_ring.partSize = size / kPartCount / kFrameAlignment * kFrameAlignment;
    return true;
}

void qoDrawVertexRingDestroy() {
    const std::lock_guard lock(g_mutex);
    qoMemoryFree(g_ring.memory);
    g_ring = {};
}

void qoDrawVertexRingAdvance() {
    const std::lock_guard lock(g_mutex);
    g_ring.part = (g_ring.part + 1) % kPartCount;
    g_ring.used = 0;
}

void qoDrawVertexRingRewind() {
    const std::lock_guard lock(g_mutex);
    g_ring.used = 0;
}

bool qoVertexRingReset(std::size_t size) {
    qoDrawWaitIdle();
    qoDrawDropList();
    qoDrawVertexRingDestroy();
    return size == 0 || qoDrawVertexRingCreate(size);
}
