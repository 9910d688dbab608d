// The engine's large buffers, which come from its caller's hooks where there are any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kovra {

inline constexpr std::size_t kPageSize = 4096;

/// For the whole process. Null hooks stand for the system's allocator.
void SetAllocationHooks(void* (*allocate)(std::size_t alignment, std::size_t size), void (*release)(void* memory));

void* KovraAlloc(std::size_t alignment, std::size_t size);  ///< Null when there is no memory.
void KovraFree(void* memory);

/// Zeroed, and aligned to a page.
class Buffer {
public:
    Buffer() = default;
    /// Empty when there is no memory.
    explicit Buffer(std::size_t size);

    bool IsEmpty() const { return m_memory == nullptr; }
    std::span<std::uint8_t> Bytes() const { return {m_memory.get(), IsEmpty() ? 0 : m_uiSize}; }

private:
    struct Release {
        void operator()(std::uint8_t* memory) const { KovraFree(memory); }
    };

    std::unique_ptr<std::uint8_t, Release> m_memory;
    std::size_t m_uiSize = 0;
};

}  // namespace kovra
