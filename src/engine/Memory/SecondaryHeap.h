// The secondary heap: whole pages, for memory into which the processor should not write block heads.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <span>

namespace QO::Memory {

/// First fit over a region that it neither owns nor touches. Any thread.
class SecondaryHeap {
public:
    static constexpr std::size_t kPageSize = 4096;

    /// The region starts on a page.
    explicit SecondaryHeap(std::span<std::byte> region);

    void* Alloc(std::size_t size, std::size_t alignment);
    /// An address that was not handed out is ignored.
    void Free(void* block);
    std::size_t FreeBytes() const;

private:
    const std::span<std::byte> m_region;
    mutable std::mutex m_mutex;
    std::map<std::size_t, std::size_t> m_used;  ///< Sizes by offset. What lies between them is free.
    std::size_t m_freeBytes;
};

}  // namespace QO::Memory
