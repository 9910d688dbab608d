// Groups loaded resources into 256 banks, so that a whole bank can be counted, listed and released.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#include "engine/Resource/BlockPool.h"

namespace QO {

inline constexpr int kBankCount = 256;

/// `Payload` has at least the fields `data` (the image the resource came from), `index` and `bank`. Every operation
/// locks; the list is itself lockable, for an owner that needs two of them to be one step. A bank number outside 0 to
/// 255 names a bank that is always empty.
template <typename Payload>
class BankList {
public:
    struct Entry : Payload {
        Entry* previous = nullptr;
        Entry* next = nullptr;
    };

    /// `nodes` has room for `capacity` entries.
    void Init(void* nodes, std::size_t capacity) {
        const std::scoped_lock guard(m_mutex);
        m_nodes.Init(sizeof(Entry), capacity, nodes);
        Reset();
    }

    void Reset() {
        const std::scoped_lock guard(m_mutex);
        m_nodes.Reset();
        m_banks.fill({});
        m_sentinel.previous = &m_sentinel;
        m_sentinel.next = &m_sentinel;
        m_uiTotal = 0;
    }

    void Teardown() { Init(nullptr, 0); }

    /// Appends an entry to the bank; false when there is no such bank or no free node.
    bool Add(int bank, const Payload& payload) {
        const std::scoped_lock guard(m_mutex);
        void* node = IsBank(bank) ? m_nodes.Take() : nullptr;
        if (node == nullptr) {
            return false;
        }
        Bank& owner = m_banks[bank];
        Entry* previous = owner.count > 0 ? owner.last : &m_sentinel;
        auto* entry = new (node) Entry{payload, previous, previous->next};
        entry->bank = static_cast<std::uint8_t>(bank);
        entry->next->previous = entry;
        previous->next = entry;
        owner.last = entry;
        ++owner.count;
        ++m_uiTotal;
        return true;
    }

    void Remove(Entry* entry) {
        const std::scoped_lock guard(m_mutex);
        Bank& owner = m_banks[entry->bank];
        if (owner.last == entry) {
            owner.last = entry->previous;
        }
        entry->previous->next = entry->next;
        entry->next->previous = entry->previous;
        --owner.count;
        --m_uiTotal;
        m_nodes.Give(entry);
    }

    int Count(int bank) const {
        const std::scoped_lock guard(m_mutex);
        return IsBank(bank) ? m_banks[bank].count : 0;
    }

    /// Entries in all banks together.
    std::size_t Total() const {
        const std::scoped_lock guard(m_mutex);
        return m_uiTotal;
    }

    /// The n-th entry from the oldest, the newest for any n beyond it, null for an empty bank.
    Entry* Nth(int bank, int n) {
        const std::scoped_lock guard(m_mutex);
        const int count = Count(bank);
        if (count == 0) {
            return nullptr;
        }
        Entry* entry = m_banks[bank].last;
        for (int position = count - 1; position > 0 && position > n; --position) {
            entry = entry->previous;
        }
        return entry;
    }

    Entry* FindByIndex(int bank, std::uint32_t index) {
        return FindOldest(bank, [index](const Entry& entry) { return entry.index == index; });
    }

    Entry* FindByData(int bank, const void* data) {
        return FindOldest(bank, [data](const Entry& entry) { return entry.data == data; });
    }

    /// The head of the list of all entries, or null.
    Entry* First() {
        const std::scoped_lock guard(m_mutex);
        return m_uiTotal > 0 ? m_sentinel.next : nullptr;
    }

    void lock() const { m_mutex.lock(); }
    void unlock() const { m_mutex.unlock(); }

private:
    /// A bank's entries are consecutive in the list of all entries, oldest first.
    struct Bank {
        Entry* last = nullptr;
        int count = 0;
    };

    static bool IsBank(int bank) { return bank >= 0 && bank < kBankCount; }

    template <typename Predicate>
    Entry* FindOldest(int bank, Predicate matches) {
        const std::scoped_lock guard(m_mutex);
        Entry* entry = Nth(bank, 0);
        for (int left = Count(bank); left > 0; --left, entry = entry->next) {
            if (matches(*entry)) {
                return entry;
            }
        }
        return nullptr;
    }

    mutable std::recursive_mutex m_mutex;
    BlockPool m_nodes;
    std::array<Bank, kBankCount> m_banks{};
    Entry m_sentinel{};
    std::size_t m_uiTotal = 0;
};

}  // namespace QO
