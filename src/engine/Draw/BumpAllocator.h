// Hands out the pieces of one stretch of a block, in order. Every draw allocates several times, so it takes no lock:
// a piece costs one compare-and-swap.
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
    std::optional<std::size_t> Take(std::size_t size, std::size_t keepFree = 0) {
        std::uint64_t word = m_uiWord.load(std::memory_order_relaxed);
        for (;;) {
            if (IsLocked(word)) {
                word = LoadUnlocked();
            }
            const std::size_t free = EndOf(word) - PositionOf(word);
            if (size > free || keepFree > free - size) {
                return std::nullopt;
            }
            // The position is the low word, and stays below the end: adding the size carries nothing into the end.
            if (m_uiWord.compare_exchange_weak(word, word + size)) {
                return PositionOf(word);
            }
        }
    }

    /// Returns the next free offset, and holds every other call but GetFree up until Unlock names the new one.
    std::size_t Lock();
    void Unlock(std::size_t position);

    std::size_t GetFree() const;

private:
    /// The position in bits 0 to 31, the end in bits 32 to 62, and the lock in bit 63.
    static constexpr int kEndShift = 32;
    static constexpr std::uint64_t kLocked = std::uint64_t{1} << 63;

    static constexpr std::size_t PositionOf(std::uint64_t word) { return word & 0xFFFFFFFF; }
    static constexpr std::size_t EndOf(std::uint64_t word) { return (word & ~kLocked) >> kEndShift; }
    static constexpr bool IsLocked(std::uint64_t word) { return (word & kLocked) != 0; }
    static constexpr std::uint64_t WordOf(std::size_t position, std::size_t end) {
        return std::uint64_t{end} << kEndShift | position;
    }

    std::uint64_t LoadUnlocked() const;

    std::atomic<std::uint64_t> m_uiWord = 0;
};

}  // namespace QO::Draw
