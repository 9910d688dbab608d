#include "APP/Network/MakerService/engine/Base/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace kovra {
namespace {

std::atomic<void* (*)(std::size_t, std::size_t)> g_allocate = nullptr;
std::atomic<void (*)(void*)> g_release = nullptr;

}  // namespace

void SetAllocationHooks(void* (*allocate)(std::size_t, std::size_t), void (*release)(void*)) {
    g_allocate = allocate;
    g_release = release;
}

void* KovraAlloc(std::size_t alignment, std::size_t size) {
    if (const auto allocate = g_allocate.load()) {
        return allocate(alignment, size);
    }
    void* memory = nullptr;
    return posix_memalign(&memory, alignment, size) == 0 ? memory : nullptr;
}

void KovraFree(void* memory) {
    const auto release = g_release.load();
    (release != nullptr ? release : std::free)(memory);
}

Buffer::Buffer(std::size_t size) : m_memory(static_cast<std::uint8_t*>(KovraAlloc(kPageSize, size))), m_uiSize(size) {
    std::ranges::fill(Bytes(), 0);
}

}  // namespace kovra
