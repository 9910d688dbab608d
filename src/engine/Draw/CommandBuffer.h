// The memory of four frames' commands, in four equal parts: one is recorded into while the one before it waits for the
// draw thread, which executes the one before that and may still hold the end of the one before that.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Draw/BumpAllocator.h"
#include "engine/Memory/Memory.h"

/// Any thread may allocate. Creating, destroying, rewinding and swapping belong to the thread that presents.
class qoDrawCommandBuffer {
public:
    bool Create(std::size_t size);
    void Destroy();

    /// Never null. What does not fit makes the frame overflow, and gets spare memory of its own: geometry jobs may be
    /// reading what the frame holds already.
    void* Allocate(std::size_t size);
    bool HasOverflowed() const { return m_bOverflowed; }

    /// For writing in place, up to GetFree bytes: nothing is allocated until Unlock says where the data ended.
    void* Lock();
    void Unlock(void* end);

    /// Starts the same part again, or the next one. Nothing may be using what that part held.
    void Rewind();
    void Swap();

    std::size_t GetFree() const { return m_allocator.GetFree(); }
    std::size_t GetPartSize() const { return m_uiPartSize; }  ///< What one frame may take.

private:
    static constexpr std::size_t kPartCount = 4;

    struct alignas(QO::Draw::kFrameAlignment) Unit {
        std::byte bytes[QO::Draw::kFrameAlignment];
    };

    qoMemoryPtr<> m_pMemory;
    std::size_t m_uiPartSize = 0;
    std::size_t m_uiPart = 0;  ///< Below kPartCount.
    QO::Draw::BumpAllocator m_allocator;
    std::atomic<bool> m_bOverflowed = false;
    std::mutex m_spareMutex;
    std::vector<std::unique_ptr<Unit[]>> m_spare;
};
