// The memory of two frames' commands: one half is recorded into while the draw thread executes the other. Any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Memory/Memory.h"

namespace QO::Draw {

/// Of every piece of frame memory, so that two threads seldom write into one cache line.
constexpr std::size_t kFrameAlignment = 128;

constexpr std::size_t RoundUpToFrameAlignment(std::size_t size) {
    return (size + kFrameAlignment - 1) & ~(kFrameAlignment - 1);
}

}  // namespace QO::Draw

class qoDrawCommandBuffer {
public:
    bool Create(std::size_t size);
    void Destroy();

    /// Never null. What does not fit makes the frame overflow, and gets spare memory of its own: geometry jobs may be
    /// reading what the frame holds already.
    void* Allocate(std::size_t size);
    bool HasOverflowed() const { return m_bOverflowed; }

    /// For writing in place, up to GetFree bytes: no other thread allocates until Unlock says where the data ended.
    void* Lock();
    void Unlock(void* end);

    /// Starts the same half again, or the other one. Nothing may be using what that half held.
    void Rewind();
    void Swap();

    std::size_t GetFree() const;
    std::size_t GetHalfSize() const;

private:
    struct alignas(QO::Draw::kFrameAlignment) Unit {
        std::byte bytes[QO::Draw::kFrameAlignment];
    };

    std::byte* Half() const { return m_pMemory.get() + m_uiHalf * m_uiHalfSize; }

    mutable std::recursive_mutex m_mutex;
    qoMemoryPtr<> m_pMemory;
    std::size_t m_uiHalfSize = 0;
    std::size_t m_uiHalf = 0;  ///< 0 or 1.
    std::size_t m_uiUsed = 0;  ///< Bytes of that half.
    std::atomic<bool> m_bOverflowed = false;
    std::vector<std::unique_ptr<Unit[]>> m_spare;
};
