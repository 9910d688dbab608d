// Ownership of one object that lives in the engine's main heap.
#pragma once

#include <memory>
#include <new>

#include "engine/Memory/Memory.h"

namespace VXL {

struct EngineObjectDeleter {
    template <class T>
    void operator()(T* object) const {
        object->~T();
        qoMemoryFree(object);
    }
};

template <class T>
using EngineObject = std::unique_ptr<T, EngineObjectDeleter>;

/// Null when the heap is exhausted.
template <class T>
EngineObject<T> MakeEngineObject() {
    constexpr std::size_t kAlignment = 16;
    void* const memory = qoMemoryAlloc(qoMemoryKind::Main, kAlignment, sizeof(T));
    return EngineObject<T>(memory != nullptr ? new (memory) T() : nullptr);
}

}  // namespace VXL
