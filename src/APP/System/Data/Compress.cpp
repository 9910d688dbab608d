/*
 * Compresses and expands whole buffers with zlib, and computes Adler-32 checksums. Both directions
 * take the same path: check the arguments, build a stream, run zlib once with Z_FINISH, then let
 * Conclude turn the status into a result. The heap given to SetCompressHeap provides zlib's
 * working memory; without one, zlib uses its own allocator.
 */
#include "APP/System/Data/Compress.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <climits>

#include "APP/System/Heap/Heap.h"

namespace VXL {
namespace {

constexpr std::uint32_t kZlibAlignment = 16;

Heap* g_pCompressHeap = nullptr;

bool AreUsable(std::span<std::uint8_t> output, const std::size_t* outputLength, std::span<const std::uint8_t> input) {
    // The input must fit zlib's unsigned int count, or the cast in MakeStream would cut it; an
    // oversized output is clamped there instead.
    return outputLength != nullptr && !output.empty() && !input.empty() && input.size() <= UINT_MAX;
}

z_stream MakeStream(std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
    z_stream stream{};
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(output.size(), UINT_MAX));
    if (g_pCompressHeap != nullptr) {
        // The stream carries the heap itself, so zfree returns blocks to the heap they came from
        // even if the global changes meanwhile.
        stream.opaque = g_pCompressHeap;
        stream.zalloc = [](void* heap, uInt count, uInt size) {
            return Alloc(std::size_t{count} * size, kZlibAlignment, static_cast<Heap*>(heap));
        };
        stream.zfree = [](void* heap, void* block) { Free(block, static_cast<Heap*>(heap)); };
    }
    return stream;
}

CompressResult Conclude(int status, const z_stream& stream, std::size_t* outputLength, CompressResult whenFull) {
    // Tested first because an exact fit also leaves avail_out at 0.
    if (status == Z_STREAM_END) {
        *outputLength = stream.total_out;
        return CompressResult::Success;
    }
    if (status == Z_MEM_ERROR) {
        return CompressResult::OutOfMemory;
    }
    // With the output full, zlib needed more room; with room left, as when compressed input is cut
    // short, the call has failed.
    const bool unfinished = status == Z_OK || status == Z_BUF_ERROR;
    return unfinished && stream.avail_out == 0 ? whenFull : CompressResult::Failure;
}

CompressResult Deflate(std::span<std::uint8_t> output, std::size_t* outputLength, std::span<const std::uint8_t> input,
                       int level) {
    if (!AreUsable(output, outputLength, input)) {
        return CompressResult::BadArgument;
    }
    z_stream stream = MakeStream(output, input);
    int status = deflateInit(&stream, level);
    if (status == Z_OK) {
        status = deflate(&stream, Z_FINISH);
        deflateEnd(&stream);
    }
    return Conclude(status, stream, outputLength, CompressResult::CompressOutputTooSmall);
}

}  // namespace

CompressResult Compress(std::span<std::uint8_t> output, std::size_t* outputLength,
                        std::span<const std::uint8_t> input) {
    return Deflate(output, outputLength, input, Z_DEFAULT_COMPRESSION);
}

CompressResult CompressLevel(std::span<std::uint8_t> output, std::size_t* outputLength,
                             std::span<const std::uint8_t> input, unsigned level) {
    // The pointer is checked here as well because it is written before Deflate can check it. As an
    // unsigned level, -1 becomes a huge value and is refused.
    if (outputLength == nullptr || level > Z_BEST_COMPRESSION) {
        return CompressResult::BadArgument;
    }
    *outputLength = 0;
    const std::size_t capacity = std::min(output.size(), GetCompressCapacity(input.size()));
    return Deflate(output.first(capacity), outputLength, input, static_cast<int>(level));
}

CompressResult Uncompress(std::span<std::uint8_t> output, std::size_t* outputLength,
                          std::span<const std::uint8_t> input) {
    if (!AreUsable(output, outputLength, input)) {
        return CompressResult::BadArgument;
    }
    z_stream stream = MakeStream(output, input);
    int status = inflateInit(&stream);
    if (status == Z_OK) {
        status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
    }
    return Conclude(status, stream, outputLength, CompressResult::UncompressOutputTooSmall);
}

// Passing one result as the next start continues the sum over several pieces; an empty piece
// leaves it unchanged.
std::uint32_t Adler32(std::span<const std::uint8_t> data, std::uint32_t start) {
    // zlib takes a null buffer for a request of its own start value.
    return data.empty() ? start : static_cast<std::uint32_t>(adler32_z(start, data.data(), data.size()));
}

void SetCompressHeap(Heap* heap) {
    // Keeps just the pointer, so the heap must outlive its use here.
    g_pCompressHeap = heap;
}

void ClearCompressHeap() {
    g_pCompressHeap = nullptr;
}

}  // namespace VXL
