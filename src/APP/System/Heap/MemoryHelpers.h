// Filling, comparing and copying memory. Source and destination must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "APP/System/Heap/Heap.h"

namespace VXL {

inline void MemSet(void* destination, std::uint8_t value, std::size_t length) {
    std::memset(destination, value, length);
}

/// -1, 0 or 1.
inline int MemCompare(const void* first, const void* second, std::size_t length) {
    // memcmp promises only the sign of its result, so the next line reduces it: 57 gives 1 - 0 =
    // 1, and -3 gives 0 - 1 = -1. Bytes compare as unsigned, so 0x80 ranks above 0x7F.
    const int order = std::memcmp(first, second, length);
    return (order > 0) - (order < 0);
}

inline void MemCopyBytes(void* destination, const void* source, std::size_t length) {
    std::memcpy(destination, source, length);
}

/// These four count elements of their width.
inline void MemCopy16Bit(void* destination, const void* source, std::size_t count) {
    std::memcpy(destination, source, count * sizeof(std::uint16_t));
}
inline void MemCopy32Bit(void* destination, const void* source, std::size_t count) {
    std::memcpy(destination, source, count * sizeof(std::uint32_t));
}
inline void MemCopy64Bit(void* destination, const void* source, std::size_t count) {
    std::memcpy(destination, source, count * sizeof(std::uint64_t));
}
inline void MemCopy128Bit(void* destination, const void* source, std::size_t count) {
    std::memcpy(destination, source, count * sizeof(__uint128_t));
}

/// Copies in whole 16-byte blocks as far as the two addresses allow it.
inline void MemCopy(void* destination, const void* source, std::size_t length) {
    constexpr std::size_t kBlockSize = sizeof(__uint128_t);
    // The OR has its low four bits clear only when both addresses are multiples of 16, so one test
    // covers the two.
    const auto addresses = reinterpret_cast<std::uintptr_t>(destination) | reinterpret_cast<std::uintptr_t>(source);
    // With both aligned, a length of 40 gives 2 blocks, 32 bytes copied and a tail of 8.
    // Otherwise, or below 16 bytes, blocks is 0 and the byte copy does all the work.
    const std::size_t blocks = IsAligned(addresses, kBlockSize) ? length / kBlockSize : 0;
    const std::size_t copied = blocks * kBlockSize;
    MemCopy128Bit(destination, source, blocks);
    MemCopyBytes(static_cast<std::byte*>(destination) + copied, static_cast<const std::byte*>(source) + copied,
                 length - copied);
}

}  // namespace VXL
