// The two locked containers that every resource manager is built from: where its objects live, and how they are found.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/Resource/HandleTable.h"
#include "engine/Resource/Resource.h"

namespace QO::Resource {

/// Slots of one size for a manager's objects.
template <std::size_t SlotSize>
class SlotPool {
public:
    static constexpr std::size_t kSlotSize = SlotSize;

    void Init(void* area, std::size_t count) {
        const std::scoped_lock guard(m_mutex);
        m_slots.Init(kSlotSize, count, area);
        m_uiInUse = 0;
    }

    /// Null when the pool is empty.
    void* Take() {
        const std::scoped_lock guard(m_mutex);
        void* slot = m_slots.Take();
        m_uiInUse += slot != nullptr ? 1 : 0;
        return slot;
    }

    void Give(void* slot) {
        const std::scoped_lock guard(m_mutex);
        m_slots.Give(slot);
        m_uiInUse -= slot != nullptr ? 1 : 0;
    }

    /// As `Take` and `Give`, for the kinds that have fixed indices: those objects exist before the pool does.
    void* TakeFor(std::uint32_t index) { return IsFixedIndex(index) ? ::operator new(kSlotSize) : Take(); }

    void GiveFor(std::uint32_t index, void* slot) {
        if (IsFixedIndex(index)) {
            ::operator delete(slot);
        } else {
            Give(slot);
        }
    }

    std::size_t InUse() const {
        const std::scoped_lock guard(m_mutex);
        return m_uiInUse;
    }

private:
    mutable std::mutex m_mutex;
    BlockPool m_slots;
    std::size_t m_uiInUse = 0;
};

/// Counts the changes to every directory, so that a thread may trust the finds that it remembers from before.
inline std::atomic<std::uint64_t> g_uiDirectoryChange = 1;

/// The finds for a frame that a thread remembers, one for each of a few indices.
struct RememberedFind {
    const void* directory = nullptr;
    std::uint64_t change = 0;
    std::uint32_t index = 0;
    void* object = nullptr;
};

inline thread_local std::array<RememberedFind, 16> t_rememberedFinds;

/// Finds resources by global index. The fixed indices take no node and outlive `Init`.
template <typename T>
class Directory {
public:
    static constexpr std::size_t kNodeSize = sizeof(typename HandleTable<T>::Node);

    void Init(void* nodes, std::size_t capacity) {
        const std::scoped_lock guard(m_mutex);
        m_table.Init(capacity, nodes);
        Changed();
    }

    /// Takes no reference.
    T* Find(std::uint32_t index) {
        const std::scoped_lock guard(m_mutex);
        return FindLocked(index);
    }

    /// As `Find`; the object stays valid until the frame being recorded has been drawn, whoever releases it. Draws
    /// call this for each texture and program, so an index that the thread has found before takes no lock.
    T* FindForFrame(std::uint32_t index) {
        RememberedFind& remembered = t_rememberedFinds[index % t_rememberedFinds.size()];
        // No directory has changed since the find: the object is still there. Marking it keeps it for this frame,
        // unless a removal came in between, which the second look at the count sees; the removal's retiring then sees
        // the mark.
        const std::uint64_t change = g_uiDirectoryChange.load();
        if (remembered.directory == this && remembered.index == index && remembered.change == change) {
            T* object = static_cast<T*>(remembered.object);
            object->MarkUsed();
            if (g_uiDirectoryChange.load() == change) {
                return object;
            }
        }
        const std::scoped_lock guard(m_mutex);
        T* object = FindLocked(index);
        if (object != nullptr) {
            object->MarkUsed();
            remembered = {this, g_uiDirectoryChange.load(), index, object};
        }
        return object;
    }

    /// False when the index is taken or no node is left.
    bool Insert(std::uint32_t index, T* object) {
        const std::scoped_lock guard(m_mutex);
        Changed();
        if (!IsFixedIndex(index)) {
            return m_table.Insert(index, object);
        }
        T*& slot = m_fixed[index - kFirstFixedIndex];
        if (slot != nullptr) {
            return false;
        }
        slot = object;
        return true;
    }

    void Remove(std::uint32_t index) {
        const std::scoped_lock guard(m_mutex);
        Changed();
        if (IsFixedIndex(index)) {
            m_fixed[index - kFirstFixedIndex] = nullptr;
        } else {
            m_table.Remove(index);
        }
    }

    /// One of the objects under indices that are not fixed, or null when there is none. Takes no reference.
    T* FindAny() {
        const std::scoped_lock guard(m_mutex);
        return m_table.Any();
    }

    /// Nodes in use.
    std::size_t Count() const {
        const std::scoped_lock guard(m_mutex);
        return m_table.Count();
    }

private:
    /// Under the mutex, before the change: a thread that remembers a find from before sees it when it looks again.
    static void Changed() { g_uiDirectoryChange.fetch_add(1); }

    T* FindLocked(std::uint32_t index) {
        return IsFixedIndex(index) ? m_fixed[index - kFirstFixedIndex] : m_table.Find(index);
    }

    mutable std::mutex m_mutex;
    HandleTable<T> m_table;
    std::array<T*, kFixedCount> m_fixed{};
};

}  // namespace QO::Resource
