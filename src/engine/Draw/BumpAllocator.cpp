/*
 * Keeps position, end and lock in one atomic word, so that they change together. Reset and Lock
 * retry until they have swapped a word that was not locked.
 */
#include "engine/Draw/BumpAllocator.h"

#include <algorithm>

namespace QO::Draw {

void BumpAllocator::Reset(std::size_t start, std::size_t size) {
    const std::uint64_t fresh = WordOf(start, start + size);
    std::uint64_t old = LoadUnlocked();
    while (!m_uiWord.compare_exchange_weak(old, fresh)) {
        old = LoadUnlocked();
    }
}

std::size_t BumpAllocator::Lock() {
    std::uint64_t old = LoadUnlocked();
    while (!m_uiWord.compare_exchange_weak(old, old | kLocked)) {
        old = LoadUnlocked();
    }
    return PositionOf(old);
}

void BumpAllocator::Unlock(std::size_t position) {
    const std::size_t end = EndOf(m_uiWord.load());
    // WordOf leaves the lock bit clear, so this store also unlocks. A position past the end
    // becomes the end, with nothing left free.
    m_uiWord = WordOf(std::min(position, end), end);
    m_uiWord.notify_all();
}

std::size_t BumpAllocator::GetFree() const {
    const std::uint64_t word = m_uiWord;
    return EndOf(word) - PositionOf(word);
}

std::uint64_t BumpAllocator::LoadUnlocked() const {
    std::uint64_t word = m_uiWord;
    while (IsLocked(word)) {
        m_uiWord.wait(word);
        word = m_uiWord;
    }
    return word;
}

}  // namespace QO::Draw
