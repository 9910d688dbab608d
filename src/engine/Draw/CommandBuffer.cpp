#include "engine/Draw/CommandBuffer.h"

using namespace QO::Draw;

bool qoDrawCommandBuffer::Create(std::size_t size) {
    Destroy();
    // The frame being recorded, the one waiting, the one being executed, and the one before it, whose end the draw
    // thread may still hold.
    const std::size_t partSize = size / kPartCount / kFrameAlignment * kFrameAlignment;
    if (size <= BumpAllocator::kMaxBlockSize) {
        m_pMemory.reset(
            static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, kFrameAlignment, kPartCount * partSize)));
    }
    if (!m_pMemory) {
        return false;
    }
    m_uiPartSize = partSize;
    Rewind();
    return true;
}

void qoDrawCommandBuffer::Destroy() {
    m_uiPartSize = 0;
    m_uiPart = 0;
    Rewind();
    m_pMemory.reset();
}

void* qoDrawCommandBuffer::Allocate(std::size_t size) {
    const std::size_t rounded = RoundUpToFrameAlignment(size);
    // A piece that would end exactly where the part does is an overflow already.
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
    m_allocator.Reset(m_uiPart * m_uiPartSize, m_uiPartSize);
    const std::lock_guard lock(m_spareMutex);
    m_bOverflowed = false;
    m_spare.clear();
}

void qoDrawCommandBuffer::Swap() {
    m_uiPart = (m_uiPart + 1) % kPartCount;
    Rewind();
}
