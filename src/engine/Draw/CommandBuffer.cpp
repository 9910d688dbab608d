#include "engine/Draw/CommandBuffer.h"

using namespace QO::Draw;

bool qoDrawCommandBuffer::Create(std::size_t size) {
    Destroy();
    const std::size_t halfSize = size / 2 / kFrameAlignment * kFrameAlignment;
    if (size <= BumpAllocator::kMaxBlockSize) {
        m_pMemory.reset(static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, kFrameAlignment, 2 * halfSize)));
    }
    if (!m_pMemory) {
        return false;
    }
    m_uiHalfSize = halfSize;
    Rewind();
    return true;
}

void qoDrawCommandBuffer::Destroy() {
    m_uiHalfSize = 0;
    m_uiHalf = 0;
    Rewind();
    m_pMemory.reset();
}

void* qoDrawCommandBuffer::Allocate(std::size_t size) {
    const std::size_t rounded = RoundUpToFrameAlignment(size);
    // A piece that would end exactly where the half does is an overflow already.
    if (const auto offset = m_allocator.Take(rounded, 1)) {
        return m_pMemory.get() + *offset;
    }
    const std::lock_guard lock(m_spareMutex);
    m_bOverflowed = true;
    return m_spare.emplace_back(std::make_unique_for_overwrite<Unit[]>(rounded / kFrameAlignment)).get();
}

void* qoDrawCommandBuffer::Lock() {
    return m_pMemory.get() + m_allocator.Lock();
}

void qoDrawCommandBuffer::Unlock(void* end) {
    m_allocator.Unlock(RoundUpToFrameAlignment(static_cast<std::byte*>(end) - m_pMemory.get()));
}

void qoDrawCommandBuffer::Rewind() {
    m_allocator.Reset(m_uiHalf * m_uiHalfSize, m_uiHalfSize);
    const std::lock_guard lock(m_spareMutex);
    m_bOverflowed = false;
    m_spare.clear();
}

void qoDrawCommandBuffer::Swap() {
    m_uiHalf = 1 - m_uiHalf;
    Rewind();
}
