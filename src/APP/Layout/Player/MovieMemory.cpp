#include "APP/Layout/Player/MovieMemory.h"

#include <sanitizer/asan_interface.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Sys::Flash::MovieMemory {
namespace {

/// Before each block, so that a free knows its size; as large as malloc's alignment keeps the block aligned.
struct alignas(std::max_align_t) Header {
    std::uint32_t sizeClass;
};
constexpr std::size_t kHeader = sizeof(Header);

constexpr std::size_t kStep = 16;  ///< Bytes between the sizes of two lists.
constexpr std::size_t kClasses = 16;
constexpr std::size_t kLargestKept = kStep * kClasses;
constexpr std::uint32_t kLarge = kClasses;  ///< The class of a block that no list keeps.
/// Of each size on each thread: about 2.2 MB for them all at most. A movie's frames drop far fewer, and what a closed
/// movie gives back beyond these goes back to the system.
constexpr std::size_t kMostKept = 1024;

constexpr std::size_t BytesOf(std::size_t sizeClass) {
    return (sizeClass + 1) * kStep;
}

struct FreeBlock {
    FreeBlock* next;
};

struct List {
    FreeBlock* first = nullptr;
    std::size_t count = 0;
};

/// Each thread keeps what it frees, whoever made it: a movie is made on the loader's thread and played on the main
/// thread, and the main thread's lists then serve its frames.
struct Lists {
    std::array<List, kClasses> bySize;

    ~Lists() {
        for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
            List& list = bySize[sizeClass];
            while (FreeBlock* block = list.first) {
                ASAN_UNPOISON_MEMORY_REGION(block, BytesOf(sizeClass));
                list.first = block->next;
                std::free(reinterpret_cast<std::byte*>(block) - kHeader);
            }
        }
    }
};

thread_local Lists t_lists;

void* PayloadOf(Header* header) {
    return reinterpret_cast<std::byte*>(header) + kHeader;
}

Header* HeaderOf(void* block) {
    return reinterpret_cast<Header*>(static_cast<std::byte*>(block) - kHeader);
}

}  // namespace

void* Allocate(std::size_t bytes) {
    if (bytes > kLargestKept) {
        auto* header = static_cast<Header*>(std::malloc(kHeader + bytes));
        if (header == nullptr) {
            return nullptr;
        }
        header->sizeClass = kLarge;
        return PayloadOf(header);
    }
    const std::size_t sizeClass = bytes == 0 ? 0 : (bytes - 1) / kStep;
    List& list = t_lists.bySize[sizeClass];
    if (FreeBlock* block = list.first) {
        ASAN_UNPOISON_MEMORY_REGION(block, BytesOf(sizeClass));
        list.first = block->next;
        --list.count;
        return block;
    }
    auto* header = static_cast<Header*>(std::malloc(kHeader + BytesOf(sizeClass)));
    if (header == nullptr) {
        return nullptr;
    }
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    return PayloadOf(header);
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    Header* const header = HeaderOf(block);
    if (header->sizeClass != kLarge) {
        List& list = t_lists.bySize[header->sizeClass];
        if (list.count < kMostKept) {
            list.first = new (block) FreeBlock{list.first};
            ++list.count;
            // Under the address sanitizer a kept block reads as freed, so that a use after a free is still caught.
            ASAN_POISON_MEMORY_REGION(block, BytesOf(header->sizeClass));
            return;
        }
    }
    std::free(header);
}

}  // namespace Sys::Flash::MovieMemory
