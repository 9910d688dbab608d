// A standard allocator over the engine's main heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/Memory/Memory.h"

namespace Sys {

// Holds no state, so any two compare equal and one may free what another allocated.
template <class T>
class Allocator {
public:
    using value_type = T;

    Allocator() = default;
    template <class Other>
    Allocator(const Allocator<Other>&) {}

    T* allocate(std::size_t count) {
        // Checked by division, because the product itself could wrap round and yield a block that
        // is too small. Such a count throws bad_alloc, as a full heap does.
        const bool fits = count <= SIZE_MAX / sizeof(T);
        void* const memory = fits ? qoMemoryAlloc(qoMemoryKind::Main, 0, count * sizeof(T)) : nullptr;
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { qoMemoryFree(memory); }

    bool operator==(const Allocator&) const = default;
};

}  // namespace Sys
