/*
 * Puts a mutex around a buffer heap that lives in one block of the main heap, and lets standard
 * containers allocate from either heap.
 */
#include "engine/Resource/Heap.h"

#include "engine/Memory/Memory.h"

namespace QO::Resource {
namespace {

// A memory resource must not return null, since containers use the block without a check.
void* OrThrow(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

class MainHeapResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t size, std::size_t alignment) override {
        return OrThrow(qoMemoryAlloc(qoMemoryKind::Main, alignment, size));
    }
    void do_deallocate(void* block, std::size_t, std::size_t) override { qoMemoryFree(block); }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource& MainHeap() {
    static MainHeapResource heap;
    return heap;
}

bool Heap::Create(std::size_t size, std::size_t alignment) {
    // Destroy takes the mutex itself, and the mutex is not recursive, so this must come before the
    // lock below.
    Destroy();
    void* memory = qoMemoryAlloc(qoMemoryKind::Main, 0, size);
    const std::scoped_lock guard(m_mutex);
    qoBufferHeapInit(&m_heap, alignment);
    qoBufferHeapSetup(&m_heap, memory, size);
    return memory != nullptr;
}

void Heap::Destroy() {
    const std::scoped_lock guard(m_mutex);
    qoMemoryFree(m_heap.memory);
    // The present alignment is passed in again, so the reset does not change it.
    qoBufferHeapInit(&m_heap, m_heap.alignment);
}

void* Heap::Alloc(std::size_t size) {
    const std::scoped_lock guard(m_mutex);
    return qoBufferHeapAlloc(&m_heap, size);
}

void Heap::Free(void* block) {
    const std::scoped_lock guard(m_mutex);
    qoBufferHeapFree(&m_heap, block);
}

qoBufferInfo Heap::Query() const {
    const std::scoped_lock guard(m_mutex);
    // One lock covers the size and both free figures, so they describe the same moment.
    qoBufferInfo info{.size = m_heap.usableSize};
    qoBufferHeapQuery(&m_heap, &info.free, &info.largestFree);
    return info;
}

void* Heap::do_allocate(std::size_t size, std::size_t) {
    return OrThrow(Alloc(size));
}

}  // namespace QO::Resource
