// The allocation hooks of the library and of its mixer, and ownership of what comes from them.
#pragma once

#include <memory>
#include <span>

#include "sound/Api/Library.h"

void kvusCoreSetAllocFunc(qoSound2MemAllocFunc function);
void kvusCoreSetFreeFunc(qoSound2MemFreeFunc function);
qoSound2MemAllocFunc kvusCoreGetAllocFunc();
qoSound2MemFreeFunc kvusCoreGetFreeFunc();  ///< kvusCoreFree, not the hook itself.

/// Null when there is no memory, or 32 such blocks exist already.
void* kvusCoreAllocAligned(size_t alignment, size_t size);

/// Releases a block of kvusCoreAllocAligned or of the mixer's hook.
void kvusCoreFree(void* address);

namespace QO::Sound2 {

struct HookDeleter {
    template <typename T>
    void operator()(T* object) const {
        std::destroy_at(object);
        qoSound2GetMemFreeFunc()(object);
    }
};

template <typename T>
using Owned = std::unique_ptr<T, HookDeleter>;

/// Null when the library's hook has no memory.
template <typename T, typename... Arguments>
Owned<T> MakeOwned(Arguments&&... arguments) {
    void* memory = qoSound2GetMemAllocFunc()(sizeof(T));
    return Owned<T>(memory ? new (memory) T(std::forward<Arguments>(arguments)...) : nullptr);
}

/// Zeroed bytes from the library's hook; empty when it has none.
class Buffer {
public:
    Buffer() = default;
    explicit Buffer(size_t size);

    std::span<uint8_t> Bytes() const { return {m_pBytes.get(), m_pBytes ? m_size : 0}; }

private:
    Owned<uint8_t> m_pBytes;
    size_t m_size = 0;
};

}  // namespace QO::Sound2
