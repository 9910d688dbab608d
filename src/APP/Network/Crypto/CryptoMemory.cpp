#include "APP/Network/Crypto/CryptoMemory.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sanitizer/asan_interface.h>

namespace Sys::Net::CryptoMemory {
namespace {

constexpr std::size_t kHeader = 16;     ///< Before each block: its size. Keeps the blocks aligned to 16.
constexpr std::size_t kSmallest = 32;   ///< Block, header included; the classes double from here.
constexpr std::size_t kClassCount = 8;  ///< Up to 4 KiB; larger blocks come from the C library.
constexpr std::size_t kLargest = kSmallest << (kClassCount - 1);
constexpr std::size_t kChunkSize = 64 << 10;          ///< Taken from the C library at once, and kept.
constexpr std::size_t kLarge = ~std::size_t{0};       ///< The class of a block that the C library gave.
constexpr std::size_t kMostBytes = kLarge - kHeader;  ///< Asked for more, no header would fit beside it.

struct Header {
    std::size_t size;       ///< Asked for.
    std::size_t sizeClass;  ///< Or kLarge.
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t ClassOf(std::size_t size) {
    std::size_t sizeClass = 0;
    while ((kSmallest << sizeClass) < size + kHeader) {
        ++sizeClass;
    }
    return sizeClass;
}

class Pool {
public:
    std::byte* Take(std::size_t sizeClass) {
        const std::size_t bytes = kSmallest << sizeClass;
        const std::lock_guard lock(m_mutex);
        if (FreeBlock* const free = m_free[sizeClass]) {
            ASAN_UNPOISON_MEMORY_REGION(free, bytes);
            m_free[sizeClass] = free->next;
            return reinterpret_cast<std::byte*>(free);
        }
        if (m_uiUnused < bytes) {
            // What is left of a chunk is always a whole number of the smallest blocks, since every class is.
            while (m_uiUnused >= kSmallest) {
                std::size_t piece = kLargest;
                while (piece > m_uiUnused) {
                    piece /= 2;
                }
                GiveLocked(m_pUnused, ClassOf(piece - kHeader));
                m_pUnused += piece;
                m_uiUnused -= piece;
            }
            auto* const chunk = static_cast<std::byte*>(std::malloc(kChunkSize));
            if (chunk == nullptr) {
                return nullptr;
            }
            // The chunks are chained through their first bytes, which no block takes and the sanitizer never
            // poisons: a leak checker, which looks for no pointer in poisoned memory, still finds every chunk when
            // all of its blocks lie in the lists.
            *reinterpret_cast<std::byte**>(chunk) = m_pChunks;
            m_pChunks = chunk;
            ASAN_POISON_MEMORY_REGION(chunk + kSmallest, kChunkSize - kSmallest);
            m_pUnused = chunk + kSmallest;
            m_uiUnused = kChunkSize - kSmallest;
        }
        std::byte* const taken = m_pUnused;
        ASAN_UNPOISON_MEMORY_REGION(taken, bytes);
        m_pUnused += bytes;
        m_uiUnused -= bytes;
        return taken;
    }

    void Give(std::byte* block, std::size_t sizeClass) {
        const std::lock_guard lock(m_mutex);
        GiveLocked(block, sizeClass);
    }

private:
    void GiveLocked(std::byte* block, std::size_t sizeClass) {
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
        auto* const free = reinterpret_cast<FreeBlock*>(block);
        free->next = m_free[sizeClass];
        m_free[sizeClass] = free;
        // A block in a list is freed memory to the sanitizer, so that a use after its release is still caught.
        ASAN_POISON_MEMORY_REGION(block, kSmallest << sizeClass);
    }

    std::mutex m_mutex;
    std::array<FreeBlock*, kClassCount> m_free{};
    std::byte* m_pChunks = nullptr;  ///< The last chunk taken, which begins with a pointer to the one before.
    std::byte* m_pUnused = nullptr;  ///< The part of the last chunk that no block has taken yet.
    std::size_t m_uiUnused = 0;
};

/// Never destroyed: the library frees its blocks until the very end of the process.
Pool& ThePool() {
    static Pool* const pool = new Pool;
    return *pool;
}

Header& HeaderOf(void* block) {
    return *reinterpret_cast<Header*>(static_cast<std::byte*>(block) - kHeader);
}

void* LibraryTake(std::size_t size, const char*, int) {
    return Take(size);
}

void* LibraryResize(void* block, std::size_t size, const char*, int) {
    return Resize(block, size);
}

void LibraryGive(void* block, const char*, int) {
    Give(block);
}

}  // namespace

bool Install() {
    return CRYPTO_set_mem_functions(LibraryTake, LibraryResize, LibraryGive) == 1;
}

void* Take(std::size_t size) {
    if (size == 0 || size > kMostBytes) {
        return nullptr;
    }
    const bool isLarge = size > kLargest - kHeader;
    std::byte* const block =
        isLarge ? static_cast<std::byte*>(std::malloc(size + kHeader)) : ThePool().Take(ClassOf(size));
    if (block == nullptr) {
        return nullptr;
    }
    *reinterpret_cast<Header*>(block) = {.size = size, .sizeClass = isLarge ? kLarge : ClassOf(size)};
    return block + kHeader;
}

void* Resize(void* block, std::size_t size) {
    if (block == nullptr) {
        return Take(size);
    }
    if (size == 0) {
        Give(block);
        return nullptr;
    }
    Header& header = HeaderOf(block);
    if (header.sizeClass != kLarge && size <= (kSmallest << header.sizeClass) - kHeader) {
        header.size = size;
        return block;
    }
    void* const moved = Take(size);
    if (moved != nullptr) {
        std::memcpy(moved, block, std::min(header.size, size));
        Give(block);
    }
    return moved;
}

void Give(void* block) {
    if (block == nullptr) {
        return;
    }
    std::byte* const start = static_cast<std::byte*>(block) - kHeader;
    const Header header = HeaderOf(block);
    if (header.sizeClass == kLarge) {
        std::free(start);
    } else {
        ThePool().Give(start, header.sizeClass);
    }
}

}  // namespace Sys::Net::CryptoMemory
