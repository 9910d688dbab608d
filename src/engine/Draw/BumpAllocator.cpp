#include "engine/Draw/BumpAllocator.h"

#include <algorithm>

namespace QO::Draw {

void BumpAllocator::Reset(std::size_t start, std::size_t size) {
    const Stretch fresh = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + size)};
    Stretch old = LoadUnlocked();
    while (!m_stretch.compare_exchange_weak(old, fresh)) {
        old = LoadUnlocked();
    }
}

std::optional<std::size_t> BumpAllocator::Take(std::size_t size, std::size_t keepFree) {
    for (;;) {
        Stretch old = LoadUnlocked();
        const std::size_t free = old.end - old.position;
        if (size > free || keepFree > free - size) {
            return std::nullopt;
        }
        if (m_stretch.compare_exchange_weak(old, {static_cast<std::uint32_t>(old.position + size), old.end})) {
            return old.position;
        }
    }
}

std::size_t BumpAllocator::Lock() {
    Stretch old = LoadUnlocked();
    while (!m_stretch.compare_exchange_weak(old, {old.position, old.end, 1})) {
        old = LoadUnlocked();
    }
    return old.position;
}

void BumpAllocator::Unlock(std::size_t position) {
    const std::uint32_t end = m_stretch.load().end;
    m_stretch = {static_cast<std::uint32_t>(std::min<std::size_t>(position, end)), end};
    m_stretch.notify_all();
}

std::size_t BumpAllocator::GetFree() const {
    const Stretch stretch = m_stretch;
    return stretch.end - stretch.position;
}

BumpAllocator::Stretch BumpAllocator::LoadUnlocked() const {
    Stretch stretch = m_stretch;
    while (stretch.locked) {
        m_stretch.wait(stretch);
        stretch = m_stretch;
    }
    return stretch;
}

}  // namespace QO::Draw
