/*
 * Moves data between memory and files, whole or in pieces that add their bytes to a running sum.
 * The sum belongs to the caller: the summed calls only add to it, so it must be set before the
 * first one.
 */
#include "Vorna/Base/rkFile.h"

#include <cstring>
#include <numeric>

namespace rk {
namespace {

std::uint32_t UnsignedSum(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::accumulate(bytes, bytes + length, std::uint32_t{0});
}

}  // namespace

// The error flag is read first because the stream is gone after fclose. fclose flushes the buffer,
// so a full disk may show only there. release() keeps the deleter from closing twice.
bool CloseWritten(FilePtr file) {
    const bool isSound = std::ferror(file.get()) == 0;
    return std::fclose(file.release()) == 0 && isSound;
}

std::int32_t ByteSum(const void* bytes, int length) {
    const auto* first = static_cast<const std::int8_t*>(bytes);
    return length > 0 ? std::accumulate(first, first + length, std::int32_t{0}) : 0;
}

std::size_t WriteSummed(const void* data, std::size_t size, std::size_t count, std::FILE* file, std::uint32_t& sum) {
    sum += UnsignedSum(data, size * count);
    return std::fwrite(data, size, count, file);
}

std::size_t ReadSummed(void* buffer, std::size_t size, std::size_t count, std::FILE* file, std::uint32_t& sum) {
    const std::size_t itemsRead = std::fread(buffer, size, count, file);
    // Only complete items count: with size 4 and 10 bytes left, 2 items are returned and 8 bytes
    // summed.
    sum += UnsignedSum(buffer, size * itemsRead);
    return itemsRead;
}

bool WriteStringSummed(const char* text, std::FILE* file, std::uint32_t& sum) {
    const std::size_t size = std::strlen(text) + 1;
    return WriteSummed(text, 1, size, file, sum) == size;
}

bool ReadStringSummed(char* buffer, std::size_t capacity, std::FILE* file, std::uint32_t& sum) {
    for (std::size_t i = 0; i < capacity; ++i) {
        const int byte = std::fgetc(file);
        if (byte == EOF) {
            buffer[i] = '\0';
            return false;
        }
        buffer[i] = static_cast<char>(byte);
        // Byte 0xE9 counts as -23; the unsigned sum wraps to take it.
        sum += static_cast<std::uint32_t>(static_cast<std::int8_t>(byte));
        if (byte == 0) {
            return true;
        }
    }
    // The end mark replaces the last byte read, which is already in the sum.
    if (capacity > 0) {
        buffer[capacity - 1] = '\0';
    }
    return false;
}

bool WriteWholeFile(const char* path, const void* data, std::size_t length) {
    // Null data is refused before opening, since "wb" would empty an existing file.
    FilePtr file = data != nullptr ? OpenFile(path, "wb") : nullptr;
    if (!file) {
        return false;
    }
    const bool isWritten = std::fwrite(data, 1, length, file.get()) == length;
    return CloseWritten(std::move(file)) && isWritten;
}

std::size_t ReadWholeFile(void* buffer, std::size_t capacity, const char* path) {
    const FilePtr file = buffer != nullptr ? OpenFile(path, "rb") : nullptr;
    if (!file) {
        return 0;
    }
    const std::size_t size = std::fread(buffer, 1, capacity, file.get());
    // One more read tells a file of exactly `capacity` bytes from a longer one.
    const bool isWhole = std::fgetc(file.get()) == EOF && std::ferror(file.get()) == 0;
    return isWhole ? size : 0;
}

}  // namespace rk
