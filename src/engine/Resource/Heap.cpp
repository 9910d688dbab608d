#include "engine/Resource/Heap.h"

#include "engine/Memory/Memory.h"

namespace QO::Resource {

bool Heap::Create(std::size_t size, std::size_t alignment) {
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
    qoBufferInfo info{.size = m_heap.usableSize};
    qoBufferHeapQuery(&m_heap, &info.free, &info.largestFree);
    return info;
}

void* Heap::do_allocate(std::size_t size, std::size_t) {
    void* block = Alloc(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace QO::Resource
