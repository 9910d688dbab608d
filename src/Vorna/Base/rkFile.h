// File helpers of the race library. Paths are relative to the working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace rk {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/// Null when the file cannot be opened.
inline FilePtr OpenFile(const char* path, const char* mode) {
    return FilePtr(std::fopen(path, mode));
}
/// Closes a written file; false when any of its data failed to arrive.
bool CloseWritten(FilePtr file);

/// The sum of the bytes, each taken as signed.
std::int32_t ByteSum(const void* bytes, int length);

// As fwrite and fread, adding each byte, unsigned, to a running sum.
std::size_t WriteSummed(const void* data, std::size_t size, std::size_t count, std::FILE* file, std::uint32_t& sum);
std::size_t ReadSummed(void* buffer, std::size_t size, std::size_t count, std::FILE* file, std::uint32_t& sum);
/// Writes the text with its end mark.
bool WriteStringSummed(const char* text, std::FILE* file, std::uint32_t& sum);
/// False at the end of the file and for a text that does not fit. Sums the bytes as signed, as stored files expect.
bool ReadStringSummed(char* buffer, std::size_t capacity, std::FILE* file, std::uint32_t& sum);

bool WriteWholeFile(const char* path, const void* data, std::size_t length);
/// The size of the file; 0 when it is missing or does not fit.
std::size_t ReadWholeFile(void* buffer, std::size_t capacity, const char* path);

}  // namespace rk
