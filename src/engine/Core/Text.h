// Conversions between UTF-8, big-endian UTF-16 and Shift_JIS, and file-name patterns.
//
// Capacities, lengths and results count bytes. A conversion stops at the first character that it cannot convert or
// that does not fit, adds a terminator if there is room for one, and returns the bytes written before it.
#pragma once

#include <cstddef>
#include <string_view>

/// Basic plane only: a four-byte sequence ends the text.
std::size_t qoUtf8ToUtf16BE(void* output, std::size_t capacity, const char* input, std::size_t length);
std::size_t qoUtf16BEToUtf8(char* output, std::size_t capacity, const void* input, std::size_t length);
std::size_t qoUtf16BEToSjis(char* output, std::size_t capacity, const void* input, std::size_t length);
/// Converts at most the first 1024 characters.
std::size_t qoUtf8ToSjis(char* output, std::size_t capacity, const char* input, std::size_t length);

/// Whether the whole text matches, byte by byte: `*` any run, `?` any one, `[a-z]` and `[^a-z]` sets, `\` escapes.
bool qoWildcardMatch(std::string_view text, std::string_view pattern);
