// Makes a heap thread-safe by running each of its operations under a mutex: MtxHeap<MemHeap, Mutex>.
#pragma once

#include "APP/System/Heap/MemHeap.h"
#include "APP/System/Thread/Mutex.h"

namespace VXL {

// The wrapper is a Heap with settings and statistics of its own, beside those of the inner heap
// that does the work. Setters therefore write to both, and Access copies the statistics outwards
// after each operation.
template <class InnerHeap, class MutexType>
class MtxHeap : public Heap {
public:
    MtxHeap() { m_mutex.create(); }
    // Runs before m_heap is destroyed, so the inner heap's own destructor works without the mutex.
    // No other thread may still be using the heap by then.
    ~MtxHeap() override { m_mutex.remove(); }

    bool Create(const typename InnerHeap::Region& region) {
        const Access access(*this);
        return m_heap.Create(region);
    }
    bool Destroy() {
        const Access access(*this);
        return m_heap.Destroy();
    }

    bool FreeAll() override {
        const Access access(*this);
        return m_heap.FreeAll();
    }
    void* AllocArray(std::size_t size, std::size_t count, std::uint32_t alignment) override {
        const Access access(*this);
        return m_heap.AllocArray(size, count, alignment);
    }
    bool Free(void* pointer) override {
        const Access access(*this);
        return m_heap.Free(pointer);
    }
    bool Query(const void* pointer, std::uint32_t* size, std::uint32_t* count, std::uint32_t* alignment) override {
        const Access access(*this);
        return m_heap.Query(pointer, size, count, alignment);
    }
    void SetFitMode(FitMode mode) override {
        const Access access(*this);
        // The qualified name avoids virtual dispatch, which would come back to this override and
        // lock again without end. The other two setters do the same.
        Heap::SetFitMode(mode);
        m_heap.SetFitMode(mode);
    }
    void SetDebugFill(DebugFill mode) override {
        const Access access(*this);
        Heap::SetDebugFill(mode);
        m_heap.SetDebugFill(mode);
    }
    void SetMinSplit(std::uint32_t bytes) override {
        const Access access(*this);
        Heap::SetMinSplit(bytes);
        m_heap.SetMinSplit(bytes);
    }
    void Dump() override {
        const Access access(*this);
        m_heap.Dump();
    }

private:
    /// Holds the mutex, and publishes the inner heap's statistics before letting go.
    class Access {
    public:
        explicit Access(MtxHeap& owner) : m_owner(owner) { m_owner.m_mutex.dolock(); }
        // Runs once the return value has been computed, so the figures include the operation just
        // done. They are copied before the unlock, while no other operation can change them.
        ~Access() {
            m_owner.SetTotalSize(m_owner.m_heap.GetTotalSize());
            m_owner.SetUsedSize(m_owner.m_heap.GetUsedSize());
            m_owner.SetBlockCount(m_owner.m_heap.GetBlockCount());
            m_owner.m_mutex.unlock();
        }

    private:
        MtxHeap& m_owner;
    };

    InnerHeap m_heap;
    MutexType m_mutex;
};

}  // namespace VXL
