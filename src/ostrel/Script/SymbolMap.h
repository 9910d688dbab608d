// The hash table behind properties and instance names.
#pragma once

#include <memory>
#include <span>

#include "ostrel/Script/Symbol.h"

namespace ostrel {

/// Maps symbols to values by open addressing. An empty map owns no memory, and because it hashes symbol ids, not
/// addresses, its order is the same in every run. Pointers to values last until the next insertion or removal.
template <class T>
class SymbolMap {
public:
    struct Slot {
        const Symbol* key = nullptr;  ///< Null in a free slot.
        T value{};
    };

    explicit SymbolMap(const abstract::Alloc& alloc) : m_alloc(&alloc) {}
    SymbolMap(const SymbolMap&) = delete;
    SymbolMap& operator=(const SymbolMap&) = delete;
    ~SymbolMap() { clear(); }

    T* find(const Symbol* key) const {
        if (m_count == 0) {
            return nullptr;
        }
        Slot& slot = probe(key);
        return slot.key != nullptr ? &slot.value : nullptr;
    }

    /// The value under `key`, default-constructed when the key is new.
    T& operator[](const Symbol* key) {
        if (T* value = find(key)) {
            return *value;
        }
        if (m_count >= m_capacity - m_capacity / kFreeFraction) {
            grow();
        }
        Slot& slot = probe(key);
        slot.key = key;
        ++m_count;
        return slot.value;
    }

    bool erase(const Symbol* key) {
        if (find(key) == nullptr) {
            return false;
        }
        Slot& slot = probe(key);
        [[maybe_unused]] const Slot erased = std::exchange(slot, {});
        --m_count;
        // Entries that had to step over the freed slot would now be lost, so the rest of the run is entered again.
        for (ui32 index = next(static_cast<ui32>(&slot - m_slots)); m_slots[index].key != nullptr;
             index = next(index)) {
            enter(std::exchange(m_slots[index], {}));
        }
        return true;
    }

    void clear() {
        const std::span<Slot> old(std::exchange(m_slots, nullptr), std::exchange(m_capacity, 0));
        m_count = 0;
        free_slots(old);
    }

    /// Every slot, the free ones included.
    std::span<const Slot> slots() const { return {m_slots, m_capacity}; }

private:
    static constexpr ui32 kFirstCapacity = 4;
    static constexpr ui32 kFreeFraction = 4;  ///< A quarter of the slots stays free.
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;

    ui32 next(ui32 index) const { return (index + 1) & (m_capacity - 1); }

    /// The slot that holds `key`, or the free one where it belongs.
    Slot& probe(const Symbol* key) const {
        ui32 index = static_cast<ui32>((key->id() * kSpread) >> std::numeric_limits<ui32>::digits) & (m_capacity - 1);
        while (m_slots[index].key != key && m_slots[index].key != nullptr) {
            index = next(index);
        }
        return m_slots[index];
    }

    void enter(Slot&& entry) {
        Slot& slot = probe(entry.key);
        slot = std::move(entry);
    }

    void grow() {
        const std::span<Slot> old(m_slots, m_capacity);
        m_capacity = m_capacity == 0 ? kFirstCapacity : 2 * m_capacity;
        m_slots = static_cast<Slot*>(allocate(*m_alloc, m_capacity * sizeof(Slot)));
        std::uninitialized_value_construct_n(m_slots, m_capacity);
        for (Slot& slot : old) {
            if (slot.key != nullptr) {
                enter(std::move(slot));
            }
        }
        free_slots(old);
    }

    void free_slots(std::span<Slot> slots) {
        if (!slots.empty()) {
            std::destroy(slots.begin(), slots.end());
            m_alloc->free(slots.data());
        }
    }

    const abstract::Alloc* m_alloc;
    Slot* m_slots = nullptr;
    ui32 m_capacity = 0;  ///< 0 or a power of two.
    ui32 m_count = 0;
};

}  // namespace ostrel
