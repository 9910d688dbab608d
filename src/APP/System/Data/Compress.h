// zlib compression of whole buffers in one call. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace VXL {

class Heap;

enum class CompressResult {
    Success = 0,
    Failure = -1,      ///< Also corrupt or truncated input.
    BadArgument = -2,  ///< An empty buffer, a null pointer, or a level above 9.
    OutOfMemory = -3,
    CompressOutputTooSmall = -101,
    UncompressOutputTooSmall = -202,
};

/// Each stores the number of bytes that it produced in `outputLength` when it succeeds.
CompressResult Compress(std::span<std::uint8_t> output, std::size_t* outputLength, std::span<const std::uint8_t> input);
CompressResult Uncompress(std::span<std::uint8_t> output, std::size_t* outputLength,
                          std::span<const std::uint8_t> input);

/// With a level of 0 to 9. It uses no more of the output than GetCompressCapacity, and zeroes the length first.
CompressResult CompressLevel(std::span<std::uint8_t> output, std::size_t* outputLength,
                             std::span<const std::uint8_t> input, unsigned level);

/// Room for the compressed form of any input of this length.
constexpr std::size_t GetCompressCapacity(std::size_t inputLength) {
    return static_cast<std::size_t>((inputLength + 12) * 1.001);
}

/// Continues the checksum `start`; a standard Adler-32 starts from 1.
std::uint32_t Adler32(std::span<const std::uint8_t> data, std::uint32_t start);

/// The zlib release whose streams these functions are meant to exchange: 1.2.3.
constexpr int ZlibVersionNumber() {
    return 0x1230;
}

/// Where zlib's working memory comes from; with no heap it allocates by itself. For start-up and shutdown.
void SetCompressHeap(Heap* heap);
void ClearCompressHeap();

}  // namespace VXL
