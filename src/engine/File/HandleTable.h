#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace QO::File {

/// A fixed table of open files or searches. Only the request thread changes it, and so that thread reads it unlocked.
template <class Entry, std::size_t Capacity>
class HandleTable {
public:
    bool IsFull() const {
        return std::ranges::all_of(m_slots, [](const std::optional<Entry>& slot) { return slot.has_value(); });
    }

    /// The table must not be full. Returns the handle.
    template <class... Fields>
    std::int32_t Add(std::int32_t handle, Fields&&... fields) {
        const std::scoped_lock lock(m_mutex);
        std::ranges::find_if(m_slots, [](const std::optional<Entry>& slot) {
            return !slot;
        })->emplace(handle, fields...);
        return handle;
    }

    void Remove(const Entry& entry) {
        const std::scoped_lock lock(m_mutex);
        for (std::optional<Entry>& slot : m_slots) {
            if (slot && &*slot == &entry) {
                slot.reset();
            }
        }
    }

    template <class Predicate>
    Entry* FindIf(Predicate predicate) {
        for (std::optional<Entry>& slot : m_slots) {
            if (slot && predicate(*slot)) {
                return &*slot;
            }
        }
        return nullptr;
    }

    Entry* Find(std::int32_t handle) {
        return FindIf([&](const Entry& entry) { return entry.handle == handle; });
    }

    /// For the other threads: calls `visit` while the entry cannot go away. False when there is no such entry.
    template <class Visitor>
    bool Visit(std::int32_t handle, Visitor visit) {
        const std::scoped_lock lock(m_mutex);
        Entry* entry = Find(handle);
        if (entry != nullptr) {
            visit(*entry);
        }
        return entry != nullptr;
    }

private:
    std::mutex m_mutex;
    std::array<std::optional<Entry>, Capacity> m_slots;
};

/// Handles and request ids run from 1 to the largest 32-bit number, and then begin again.
inline std::int32_t TakeSerial(std::int32_t& next) {
    const std::int32_t serial = next;
    next = serial == INT32_MAX ? 1 : serial + 1;
    return serial;
}

}  // namespace QO::File
