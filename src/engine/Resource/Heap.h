// A manager's data heap: a locked buffer heap over a block of the main heap.
#pragma once

#include <memory_resource>
#include <mutex>

#include "engine/Memory/BufferHeap.h"
#include "engine/Resource/Resource.h"

namespace QO::Resource {

/// As a memory resource it throws std::bad_alloc where `Alloc` answers null.
class Heap final : public std::pmr::memory_resource {
public:
    /// Drops whatever the heap held. False when the main heap has no such block.
    bool Create(std::size_t size, std::size_t alignment);
    void Destroy();

    void* Alloc(std::size_t size);
    void Free(void* block);

    qoBufferInfo Query() const;

private:
    void* do_allocate(std::size_t size, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t, std::size_t) override { Free(block); }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

    mutable std::mutex m_mutex;
    qoBufferHeap m_heap;
};

/// The engine's main heap as a memory resource.
std::pmr::memory_resource& MainHeap();

}  // namespace QO::Resource
