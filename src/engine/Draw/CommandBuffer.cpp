#include "engine/Draw/CommandBuffer.h"

using QO::Draw::kFrameAlignment;
using QO::Draw::RoundUpToFrameAlignment;

bool qoDrawCommandBuffer::Create(std::size_t size) {
    const std::lock_guard lock(m_mutex);
    Destroy();
    const std::size_t halfSize = size / 2 / kFrameAlignment * kFrameAlignment;
    m_pMemory.reset(static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, kFrameAlignment, 2 * halfSize)));
    if (!m_pMemory) {
        return false;
    }
    m_uiHalfSize = halfSize;
    return true;
}

void qoDrawCommandBuffer::Destroy() {
    const std::lock_guard lock(m_mutex);
    Rewind();
    m_pMemory.reset();
    m_uiHalfSize = 0;
    m_uiHalf = 0;
}

void* qoDrawCommandBuffer::Allocate(std::size_t size) {
    const std::size_t rounded = RoundUpToFrameAlignment(size);
    const std::lock_guard lock(m_mutex);
    if (rounded >= m_uiHalfSize - m_uiUsed) {
        m_bOverflowed = true;
        return m_spare.emplace_back(std::make_unique_for_overwrite<Unit[]>(rounded / kFrameAlignment)).get();
    }
    void* memory = Half() + m_uiUsed;
    m_uiUsed += rounded;
    return memory;
}

void* qoDrawCommandBuffer::Lock() {
    m_mutex.lock();
    return Half() + m_uiUsed;
}

void qoDrawCommandBuffer::Unlock(void* end) {
    m_uiUsed = RoundUpToFrameAlignment(static_cast<std::byte*>(end) - Half());
    m_mutex.unlock();
}

void qoDrawCommandBuffer::Rewind() {
    const std::lock_guard lock(m_mutex);
    m_uiUsed = 0;
    m_bOverflowed = false;
    m_spare.clear();
}

void qoDrawCommandBuffer::Swap() {
    const std::lock_guard lock(m_mutex);
    m_uiHalf = 1 - m_uiHalf;
    Rewind();
}

std::size_t qoDrawCommandBuffer::GetFree() const {
    const std::lock_guard lock(m_mutex);
    return m_uiHalfSize - m_uiUsed;
}

std::size_t qoDrawCommandBuffer::GetHalfSize() const {
    const std::lock_guard lock(m_mutex);
    return m_uiHalfSize;
}
