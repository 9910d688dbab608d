// Case conversion, numbers in any base, wildcard search, and a text file as a list of lines.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VXL {

/// In place, byte by byte.
void ToUpper(std::string& text);
void ToLower(std::string& text);

/// Enough for any value in any base.
inline constexpr std::size_t kIntTextCapacity = 34;

/// Writes the terminated text, with capital letters from the digit 10 on, and answers it. Base 0 means 10.
/// The text is empty for a base outside 2 to 35 and when it does not fit.
char* IntToString(std::span<char> buffer, int value, unsigned base);

/// Pattern bytes that tie a match to the text's start (as the first byte only) and to its end.
inline constexpr char kWildcardStart = '\x02';
inline constexpr char kWildcardEnd = '\x03';

/// The first match in the text, or null. '?' matches any one character. '*' takes at least one, and goes on to the
/// first that equals the pattern's next plain byte, never backtracking; at the pattern's end it takes the rest.
/// `offset` and `length` may be null.
const char* FindWildcard(std::string_view text, std::string_view pattern, std::size_t* offset, std::size_t* length);

/// The same from `start` on. The offset still counts from the text's beginning.
const char* FindWildcardFrom(std::string_view text, std::string_view pattern, std::size_t* offset, std::size_t* length,
                             std::size_t start);

/// Lines without their ends. Paths are the host's.
struct LineList {
    std::vector<std::string> lines;

    /// Appends the file's lines but the empty ones. False when it cannot be opened.
    bool Load(const std::string& path);
    /// Replaces the file. False when it cannot be written.
    bool Save(const std::string& path) const;
};

}  // namespace VXL
