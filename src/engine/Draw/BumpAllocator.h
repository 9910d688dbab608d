// Hands out the pieces of one stretch of a block, in order. Every draw allocates several times, so it takes no lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace QO::Draw {

/// Of every piece of frame memory, so that two threads seldom write into one cache line.
constexpr std::size_t kFrameAlignment = 128;

constexpr std::size_t RoundUpToFrameAlignment(std::size_t size) {
    return (size + kFrameAlignment - 1) & ~(kFrameAlignment - 1);
}

/// Works on offsets into a block of less than 2 GiB. Any thread.
class BumpAllocator {
public:
    static constexpr std::size_t kMaxBlockSize = 0x7FFFFFFF;

    /// Forgets what was handed out, and goes on with this stretch.
    void Reset(std::size_t start, std::size_t size);

    /// The offset of the piece; none when fewer than `size` plus `keepFree` bytes are left.
    std::optional<std::size_t> Take(std::size_t size, std::size_t keepFree = 0);

    /// Returns the next free offset, and holds every other call but GetFree up until Unlock names the new one.
    std::size_t Lock();
    void Unlock(std::size_t position);

    std::size_t GetFree() const;

private:
    struct alignas(std::uint64_t) Stretch {
        std::uint32_t position = 0;
        std::uint32_t end : 31 = 0;
        std::uint32_t locked : 1 = 0;
    };

    Stretch LoadUnlocked() const;

    std::atomic<Stretch> m_stretch;
};

}  // namespace QO::Draw
