/*
 * Keeps separate allocation hooks for the library and the mixer, and builds aligned blocks and
 * zeroed buffers on them. An aligned block is cut from a larger one, and a table of 32 entries
 * remembers the pointer the hook returned, which kvusCoreFree needs to release it. Hooks are
 * looked up at each call, so a pair must not change while blocks from it are in use.
 */
#include "sound/Support/Memory.h"

#include <cstdlib>
#include <utility>

namespace {

static_assert(alignof(std::max_align_t) >= 16, "the default hook promises this alignment");

struct Hooks {
    qoSound2MemAllocFunc allocate = std::malloc;
    qoSound2MemFreeFunc release = std::free;
};

/// Written only while the mixer starts and ends; the mixing thread merely looks through them.
struct AlignedBlock {
    void* raw = nullptr;
    // Null marks a free entry.
    void* aligned = nullptr;
};

Hooks g_libraryHooks;
Hooks g_mixerHooks;
std::array<AlignedBlock, 32> g_alignedBlocks;

AlignedBlock* FindAlignedBlock(const void* aligned) {
    for (AlignedBlock& block : g_alignedBlocks) {
        if (block.aligned == aligned) {
            return &block;
        }
    }
    return nullptr;
}

}  // namespace

void qoSound2SetMemAllocFunc(qoSound2MemAllocFunc function) {
    g_libraryHooks.allocate = function;
}

void qoSound2SetMemFreeFunc(qoSound2MemFreeFunc function) {
    g_libraryHooks.release = function;
}

qoSound2MemAllocFunc qoSound2GetMemAllocFunc() {
    return g_libraryHooks.allocate;
}

qoSound2MemFreeFunc qoSound2GetMemFreeFunc() {
    return g_libraryHooks.release;
}

void kvusCoreSetAllocFunc(qoSound2MemAllocFunc function) {
    g_mixerHooks.allocate = function;
}

void kvusCoreSetFreeFunc(qoSound2MemFreeFunc function) {
    g_mixerHooks.release = function;
}

qoSound2MemAllocFunc kvusCoreGetAllocFunc() {
    return g_mixerHooks.allocate;
}

qoSound2MemFreeFunc kvusCoreGetFreeFunc() {
    return kvusCoreFree;
}

void* kvusCoreAllocAligned(size_t alignment, size_t size) {
    // Searching for null finds a free entry. With none left the hook isn't called, so no memory is
    // lost.
    AlignedBlock* block = FindAlignedBlock(nullptr);
    size_t space = alignment + size;
    void* address = block ? g_mixerHooks.allocate(space) : nullptr;
    if (!address) {
        return nullptr;
    }
    // Stored first, because std::align moves `address`. For alignment 16 and size 100, 116 bytes
    // are requested, and an address ending in 8 moves up by 8.
    block->raw = address;
    block->aligned = std::align(alignment, size, address, space);
    return block->aligned;
}

void kvusCoreFree(void* address) {
    // A null would match a free entry in the search below.
    if (!address) {
        return;
    }
    if (AlignedBlock* block = FindAlignedBlock(address)) {
        // Empties the entry for reuse. An address not in the table goes to the hook unchanged.
        address = std::exchange(*block, {}).raw;
    }
    g_mixerHooks.release(address);
}

QO::Sound2::Buffer::Buffer(size_t size)
    : m_pBytes(static_cast<uint8_t*>(size == 0 ? nullptr : g_libraryHooks.allocate(size))), m_size(size) {
    // Without memory Bytes() is an empty span, so nothing is written.
    std::fill(Bytes().begin(), Bytes().end(), 0);
}
